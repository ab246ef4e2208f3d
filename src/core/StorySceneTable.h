#pragma once

#include <cstdint>
#include <optional>

#include "core/Registered.h"
#include "core/SceneEnum.h"

// The story's table of scenes, one per story entry, as the main manager needs it to enter
// the story. The story's database registers itself here while it lives, so the core does not
// reach into the story folder.
class StorySceneTable : public Registered<const StorySceneTable> {
public:
    virtual ~StorySceneTable() = default;
    // The scene of entry `episode`; nullopt when the table has no such entry.
    virtual std::optional<SceneEnum> StoryScene(std::int32_t episode) const = 0;
};
