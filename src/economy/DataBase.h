#pragma once

#include <memory>
#include <string>

#include "platform/engine/Assets.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/World.h"

// A data asset named by its resource path, read on first use and kept in `slot`. A file that
// cannot be read leaves an empty table (its error line names the file), so the game goes on.
template <class T>
T& LoadDataBase(std::unique_ptr<T>& slot, const std::string& resourcePath) {
    if (slot) return *slot;
    slot = std::make_unique<T>();
    engine::World* world = engine::World::TryCurrent();
    if (!world) {
        engine::Log::Error("Reading file error: " + resourcePath + " (no world to read it)");
        return *slot;
    }
    if (!world->loader().ReadData(engine::ResourceAssetPath(resourcePath), *slot)) {
        engine::Log::Error("Reading file error: " + resourcePath);
        *slot = T{};
    }
    return *slot;
}
