#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Registered.h"
#include "core/SceneEnum.h"
#include "core/StorySceneTable.h"
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"
#include "story/DataAsset.h"

// The scenes to load for the story, one per story entry; lives with the core objects so that
// every scene that enters the story reaches it.
class Story_Database : public engine::Component,
                       public StorySceneTable,
                       public Registered<Story_Database> {
public:
    using Registered<Story_Database>::Instance;
    struct Episode {
        std::string Name;
        SceneEnum Scene = SceneEnum::Story_City;

        static void Describe(engine::Fields<Episode>& f);
    };

    std::vector<Episode> Episodes;

    void Awake() override;
    void OnDestroy() override;

    std::optional<SceneEnum> StoryScene(std::int32_t episode) const override;

    static void Describe(engine::Fields<Story_Database>& f);
};

// An entry without its scene would send the story to the core scene.
template <>
struct engine::FieldCodec<Story_Database::Episode>
    : story::RequiredRecordCodec<Story_Database::Episode> {};
template <>
struct engine::FieldCodec<std::vector<Story_Database::Episode>>
    : story::TableCodec<Story_Database::Episode> {};

// Described after the codecs above, which their fields use.
inline void Story_Database::Episode::Describe(engine::Fields<Story_Database::Episode>& f) {
    f.Field("Name", &Episode::Name).Field("Scene", &Episode::Scene);
}

inline void Story_Database::Describe(engine::Fields<Story_Database>& f) {
    f.Field("Episodes", &Story_Database::Episodes);
}
