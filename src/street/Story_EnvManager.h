#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Registered.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"

#include "menus/MarketButton.h"
#include "street/Story_Env.h"
#include "street/Story_EnvBlock.h"

// The street's environments, exactly one shown at a time, and the blocking objects that are
// enabled. Switching places the character at the spawn point that leads from the environment
// it comes from and snaps the camera.
class Story_EnvManager : public engine::Component, public Registered<Story_EnvManager> {
public:
    struct Env {
        struct SpawnPoint {
            std::int32_t EnvIndex = 0;
            engine::Vec2 Pos{};
            static void Describe(engine::Fields<SpawnPoint>& f) {
                f.Field("EnvIndex", &SpawnPoint::EnvIndex).Field("Pos", &SpawnPoint::Pos);
            }
        };
        std::string Name;
        engine::Ref<engine::GameObject> Obj;
        engine::Ref<Story_Env> Limit;
        engine::Vec2 DefaultPos{};
        std::int32_t AvatarIndex = 0;
        std::vector<SpawnPoint> Points;
        static void Describe(engine::Fields<Env>& f) {
            f.Field("Name", &Env::Name)
                .Field("Obj", &Env::Obj)
                .Field("Limit", &Env::Limit)
                .Field("DefaultPos", &Env::DefaultPos)
                .Field("AvatarIndex", &Env::AvatarIndex)
                .Field("Points", &Env::Points);
        }
    };

    std::vector<Env> Envs;
    std::int32_t CurrentEnv = 0;
    std::int32_t LastEnv = -1;
    engine::Ref<MarketButton> Button;

    void Awake() override;
    void OnDestroy() override;

    // The limits of the current environment; nullptr when the street has none.
    Story_Env* GetEnv() const;
    float GetLimitedLeft(float left) const;
    float GetLimitedRight(float right) const;
    void SetEnv(std::int32_t n);
    void SetCurrent() { SetEnv(CurrentEnv); }
    void RefreshBlocks();

    void Register(Story_EnvBlock& block);
    void Unregister(Story_EnvBlock& block);
    std::size_t BlockCount() const { return Blocks.size(); }

    static void Describe(engine::Fields<Story_EnvManager>& f) {
        f.Field("Envs", &Story_EnvManager::Envs)
            .Field("CurrentEnv", &Story_EnvManager::CurrentEnv)
            .Field("Button", &Story_EnvManager::Button)
            .Action("SetEnv", &Story_EnvManager::SetEnv)
            .Action("SetCurrent", &Story_EnvManager::SetCurrent)
            .Order(-40);
    }

private:
    // An index the table holds: out-of-range ones are told and brought to the nearest.
    std::int32_t ValidIndex(std::int32_t n) const;

    std::vector<engine::Ref<Story_EnvBlock>> Blocks;  // enabled blocks, in order of registration
};
