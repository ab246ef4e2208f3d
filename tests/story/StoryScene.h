/*
 * Builds story scenes and recorded-event assets as JSON and gives tests a throwaway place to load
 * them. The builders nest: recorded checkpoints go into an asset, the asset or its path into an
 * episode, and the episodes into a scene for ScratchWorld to load. Log capture, preferences,
 * analytics and StoryData are reached through static calls, so ScratchWorld sets them up when
 * built and resets them when destroyed. Two such worlds must therefore not be alive at once.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameComponents.h"
#include "core/SavedKeys.h"
#include "core/UserData.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/World.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/Preferences.h"
#include "story/StoryData.h"

namespace storytest {

using nlohmann::json;

// The recorded events of one checkpoint of an asset.
struct Recorded {
    std::int32_t checkpoint;
    std::vector<std::string> events;
};

// Entries keep the order and any duplicates of `datas`. For name "Ep", checkpoint 3 becomes an
// entry named "Ep_C_3".
inline json CheckPointAsset(const std::string& name, const std::vector<Recorded>& datas,
                            bool recording = false) {
    // Starts as an array because a default json is null; with no checkpoints the asset still has
    // "Datas": [].
    json list = json::array();
    for (const Recorded& r : datas) {
        list.push_back({{"Name", name + "_C_" + std::to_string(r.checkpoint)},
                        {"CheckPointIndex", r.checkpoint},
                        {"Events", r.events}});
    }
    return {{"Name", name}, {"Recording", recording}, {"Datas", list}};
}

// An episode of `checkpoints` checkpoints; `data` is the asset inline or its asset path.
inline json EpisodeEntry(const std::string& name, int checkpoints, json data) {
    json cps = json::array();
    // The fields vary with the index: i = 1 gives "<name>-1", a custom spawn at x 10 and
    // environment 1, while i = 2 gives x 20 with the custom spawn off.
    for (int i = 0; i < checkpoints; ++i) {
        cps.push_back({{"Name", name + "-" + std::to_string(i)},
                       {"InGameTask", "task " + std::to_string(i)},
                       {"SpawnCustomPos", i % 2 == 1},
                       {"CustomX", 10.0 * i},
                       {"EnvironmentIndex", i}});
    }
    return {{"Name", name}, {"CheckPoints", cps}, {"Data", std::move(data)}};
}

// A root object "Story" with the event manager and the story data, then `more` objects.
inline json StoryScene(json episodes, std::vector<json> more = {}) {
    json objects = json::array();
    objects.push_back({{"name", "Story"},
                       {"components",
                        {{{"type", "EventManager"}},
                         {{"type", "StoryData"}, {"SaveName", "Main"}, {"Episodes", episodes}}}}});
    for (json& o : more) objects.push_back(std::move(o));
    return {{"objects", objects}};
}

// The keys use "Main", the same SaveName that StoryScene writes; change both together or the scene
// looks under other keys.
inline void SavePosition(std::int32_t episode, std::int32_t checkpoint) {
    UserData::SetInt(SavedKeys::StoryEpisodeKey("Main"), episode);
    UserData::SetInt(SavedKeys::StoryCheckPointKey("Main"), checkpoint);
}

inline std::pair<std::int32_t, std::int32_t> SavedPosition() {
    // The fallback -99 keeps a missing value apart from a saved 0.
    return {UserData::GetInt(SavedKeys::StoryEpisodeKey("Main"), -99),
            UserData::GetInt(SavedKeys::StoryCheckPointKey("Main"), -99)};
}

inline std::string ReadFile(const std::filesystem::path& file) {
    // Binary mode leaves line endings alone, so texts can be compared byte for byte. A file that
    // can't be opened reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A content folder of its own in a fresh temporary directory, removed afterwards.
class ScratchContent {
public:
    ScratchContent() {
        std::random_device rd;
        root_ = std::filesystem::temp_directory_path() /
                ("koocheh-story-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(root_ / "data");
    }
    ~ScratchContent() {
        // The error_code overload reports a failed removal without throwing, since an exception
        // leaving a destructor would end the test program.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    // A copy would share the folder, and the first of the two destroyed would delete it under the
    // other.
    ScratchContent(const ScratchContent&) = delete;
    ScratchContent& operator=(const ScratchContent&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path Write(const std::string& assetPath, const std::string& text) const {
        // `assetPath` must be relative: joining an absolute path would replace the root and write
        // outside the folder.
        const auto file = root_ / assetPath;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the path is returned. An existing file is replaced.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    std::string Read(const std::string& assetPath) const { return ReadFile(root_ / assetPath); }
    // Every file under the folder, for checking that nothing stray was left.
    std::vector<std::string> Files() const {
        std::vector<std::string> out;
        // The iteration order is unspecified; sort the result before comparing it with a list.
        for (const auto& e : std::filesystem::recursive_directory_iterator(root_)) {
            if (e.is_regular_file()) out.push_back(e.path().lexically_relative(root_).string());
        }
        return out;
    }

private:
    std::filesystem::path root_;
};

// A headless world on a scratch content folder (the shared test world reads the game's own
// content, which recording must never touch), with in-memory stores and captured log lines.
class ScratchWorld {
public:
    explicit ScratchWorld(const std::filesystem::path& contentRoot) {
        engine::Log::SetCapture(true);
        engine::Log::ClearCaptured();
        // Hands over the addresses of the two members, which is why the destructor installs null
        // before they go away.
        store::Preferences::Install(&plain, &protectedStore);
        services::Analytics::Reset();
        StoryData::Reset();
        RegisterGameComponents();
        world_ = std::make_unique<engine::World>(contentRoot);
    }
    ~ScratchWorld() {
        // The world goes first, while the stores its components may use are still installed.
        world_.reset();
        StoryData::Reset();
        services::Analytics::Reset();
        store::Preferences::Install(nullptr, nullptr);
        engine::Log::SetCapture(false);
        engine::Log::ClearCaptured();
    }
    ScratchWorld(const ScratchWorld&) = delete;
    ScratchWorld& operator=(const ScratchWorld&) = delete;

    engine::World& world() { return *world_; }
    bool LoadJson(const json& scene, const std::string& name = "Street") {
        auto built = world_->loader().Build(scene, name + ".json", name);
        // A null build result stops here and returns false, so only a built scene is adopted.
        return built && world_->AdoptScene(std::move(built), engine::LoadSceneMode::Single);
    }
    void Frames(int n) {
        // Thirty steps make one second of world time.
        for (int i = 0; i < n; ++i) world_->Step(1.0f / 30.0f);
    }

    store::MemoryStore plain;
    store::MemoryStore protectedStore;

private:
    std::unique_ptr<engine::World> world_;
};

inline std::vector<std::string> ErrorLines() {
    std::vector<std::string> out;
    for (const engine::LogLine& l : engine::Log::Captured()) {
        if (l.level == engine::LogLevel::Error) out.push_back(l.text);
    }
    return out;
}

}  // namespace storytest
