// Every scene under content/scenes must build: known component types and fields, values of the
// right type, links that resolve. A broken scene would otherwise show up only when played.

#include <filesystem>

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/engine/SceneLoader.h"

namespace {

// Loads the .json files that lie directly in the scenes folder; subfolders are not entered. A
// broken scene does not stop the loop, so one run reports them all.
TEST(ContentTest, EverySceneBuilds) {
    TestWorld w;
    const std::filesystem::path scenes = std::filesystem::path(KOOCHEH_CONTENT_DIR) / "scenes";
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(scenes)) {
        if (entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().filename().string());
        // Cleared for each file, so the last log line shown on failure belongs to this scene and
        // not to an earlier one.
        engine::Log::ClearCaptured();
        // The scene is named after its file without the extension, so Menu.json loads as "Menu".
        auto scene = w.world().loader().LoadFile(entry.path(), entry.path().stem().string());
        // The empty check is needed because back() on an empty list is undefined.
        EXPECT_NE(scene, nullptr) << (engine::Log::Captured().empty()
                                          ? std::string()
                                          : engine::Log::Captured().back().text);
        ++checked;
    }
    // Without this, an empty folder would pass.
    EXPECT_GT(checked, 0);
}

}  // namespace

#include <SDL_ttf.h>

#include "dialogue/ConversationCheck.h"
#include "dialogue/ConversationData.h"
#include "platform/backend/sdl/SdlRenderer.h"

namespace {

// Every conversation under content/data/Conversations passes the conversation check, with
// the fonts the game draws its labels in.
TEST(ContentTest, EveryConversationIsSound) {
    TestWorld w;
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    TTF_Font* persian = TTF_OpenFont(engine::SdlRenderer::DefaultFontFile(), 24);
    TTF_Font* fallback = TTF_OpenFont(engine::SdlRenderer::FallbackFontFile(), 24);
    ASSERT_TRUE(persian && fallback) << TTF_GetError();
    auto covered = [&](char32_t c) {
        return TTF_GlyphIsProvided32(persian, c) || TTF_GlyphIsProvided32(fallback, c);
    };

    const std::filesystem::path content(KOOCHEH_CONTENT_DIR);
    int checked = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(content / "data" / "Conversations")) {
        if (entry.path().extension() != ".json") continue;
        const std::string asset = std::filesystem::relative(entry.path(), content).generic_string();
        for (const std::string& problem :
             Conversation::CheckConversation(w.world(), asset, covered))
            ADD_FAILURE() << problem;
        ++checked;
    }
    EXPECT_GT(checked, 0);
    TTF_CloseFont(persian);
    TTF_CloseFont(fallback);
    TTF_Quit();
}

// The check finds each kind of fault it looks for in a conversation written to show them.
TEST(ContentTest, ConversationCheckNamesEachFault) {
    TestWorld w;
    const engine::Json json = engine::Json::parse(R"({
        "Avatars": ["prefabs/portraits/YoungMan.json", "prefabs/NoSuch.json"],
        "Dialogues": [
          {"AvatarIndex": 3, "DialogueID": "سلام"},
          {"AvatarIndex": 0, "FaceModeAnim": "dance", "DialogueID": "سلام"},
          {"AvatarIndex": 0, "AudioClip": "audio/voice/none.ogg", "DialogueID": "سلام"},
          {"AvatarIndex": 0, "DialogueID": "علي و كتاب"},
          {"AvatarIndex": 0, "DialogueID": "سلام ☃"}]})");
    Conversation::ConversationData data;
    engine::LoadContext c = w.world().loader().NewContext("Bad.json");
    engine::FieldCodec<Conversation::ConversationData>::Read(json, data, c, "");
    // The data must read without error, so that the problems below come from the check and not
    // from the reader.
    ASSERT_TRUE(c.ok());
    // Stands in for the fonts and lacks just the snowman, so this test needs no SDL_ttf.
    const auto problems = Conversation::CheckConversation(w.world(), "Bad.json", data,
                                                          [](char32_t ch) { return ch != U'☃'; });
    auto has = [&](const std::string& text) {
        for (const std::string& p : problems) {
            if (p.find(text) != std::string::npos) return true;
        }
        return false;
    };
    EXPECT_TRUE(has("avatar 1: prefabs/NoSuch.json is no portrait prefab"));
    EXPECT_TRUE(has("line 0: AvatarIndex 3 is out of range"));
    EXPECT_TRUE(has("line 1: the face \"dance\""));
    EXPECT_TRUE(has("line 2: the clip audio/voice/none.ogg is missing"));
    EXPECT_TRUE(has("line 3: Arabic U+064A"));
    EXPECT_TRUE(has("line 3: Arabic U+0643"));
    EXPECT_TRUE(has("line 4: no shipped font draws U+2603"));
    EXPECT_EQ(problems.size(), 7u);
}

}  // namespace

#include <fstream>

#include "text/PersianLang.h"

namespace {

// Every string of `json` that is stored shaped, as "pointer: text".
void CollectShaped(const engine::Json& json, const std::string& pointer,
                   std::vector<std::string>& found) {
    if (json.is_string()) {
        if (PersianLang::IsShaped(json.get_ref<const std::string&>()))
            found.push_back(pointer + ": " + json.get<std::string>());
    } else if (json.is_object()) {
        for (const auto& [key, value] : json.items())
            CollectShaped(value, pointer + "/" + key, found);
    } else if (json.is_array()) {
        for (std::size_t i = 0; i < json.size(); ++i)
            CollectShaped(json[i], pointer + "/" + std::to_string(i), found);
    }
}

// Persian in content is stored in reading order, as a person types it; the game shapes it.
// A string in presentation forms was pasted from a shaped display and no author can edit it.
TEST(ContentTest, PersianIsStoredInReadingOrder) {
    const std::filesystem::path content(KOOCHEH_CONTENT_DIR);
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(content)) {
        if (entry.path().extension() != ".json") continue;
        const std::string file = std::filesystem::relative(entry.path(), content).generic_string();
        std::ifstream in(entry.path());
        const engine::Json json = engine::Json::parse(in, nullptr, false);
        ASSERT_FALSE(json.is_discarded()) << file << " is not JSON";
        std::vector<std::string> shaped;
        CollectShaped(json, "", shaped);
        for (const std::string& s : shaped)
            ADD_FAILURE() << file << " " << s << " is stored shaped (run tools/reading-order)";
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

}  // namespace

#include "platform/backend/sdl/SdlAssets.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"

namespace {

// Every checkpoint's task fits the street's task board, in the fonts the board draws it in
// and at a size it allows; a task three times as long as the longest does not.
TEST(ContentTest, EveryCheckpointsTaskFitsTheTaskBoard) {
    TestWorld w;
    ASSERT_TRUE(w.LoadScene("Story_City"));
    auto* label = w.Get<engine::Text>("Story_City/StoryInteraction/TaskBoard/Board/Text");
    ASSERT_NE(label, nullptr);
    const engine::Rect rect = engine::UiLayout::RectOf(label->gameObject());
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    {
        engine::SurfacePtr target(
            SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888));
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target.get());
        ASSERT_NE(sdl, nullptr) << SDL_GetError();
        {
            engine::SdlRenderer renderer(sdl, KOOCHEH_CONTENT_DIR);
            const auto fit = [&](const std::string& task) {
                label->SetText(task);
                return renderer.FitLabel(*label, {rect.width, rect.height});
            };
            std::ifstream file(std::filesystem::path(KOOCHEH_CONTENT_DIR) / "data" / "Story" /
                               "StoryEpisodes.json");
            const engine::Json episodes = engine::Json::parse(file);
            std::string longest;
            for (const engine::Json& episode : episodes) {
                for (const engine::Json& checkpoint : episode.at("CheckPoints")) {
                    const std::string task = checkpoint.at("InGameTask").get<std::string>();
                    EXPECT_TRUE(fit(task).fits)
                        << checkpoint.at("Name").get<std::string>() << ": " << task;
                    if (task.size() > longest.size()) longest = task;
                }
            }
            ASSERT_FALSE(longest.empty());
            EXPECT_FALSE(fit(longest + " " + longest + " " + longest).fits);
        }
        SDL_DestroyRenderer(sdl);
    }
    TTF_Quit();
}

}  // namespace
