/*
 * Checks how the language is chosen, saved and announced. Start loads a scene with one
 * LanguageHandler, hooks a listener to its change event and runs one frame, in which the handler
 * settles on a language. The tests then compare the current language, the number in the protected
 * store and the recorded changes, which have to agree. A saved number wins over the scene's
 * default, and numbers that are no language are replaced or refused with a log line. One test runs
 * the shipped core instead of the small scene.
 */
#include "text/LanguageHandler.h"

#include <gtest/gtest.h>

#include <vector>

#include "TestWorld.h"
#include "core/SavedKeys.h"
#include "text/LanguageTools.h"
#include "text/TextComponents.h"

namespace {

using Language = LanguageHandler::Language;

class LanguageHandlerTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterTextComponents(engine::ComponentRegistry::Global()); }

    // A scene with one handler whose scene-set default is `sceneDefault`; records every change.
    LanguageHandler& Start(const nlohmann::json& sceneDefault) {
        const nlohmann::json scene = {
            {"objects",
             {{{"name", "Language"},
               {"components",
                {{{"type", "LanguageHandler"}, {"CurrentLanguage", sceneDefault}}}}}}}};
        // EXPECT and not ASSERT, since ASSERT returns without a value and this function has to
        // return a reference.
        EXPECT_TRUE(w.LoadJson(scene));
        LanguageHandler* handler = w.Get<LanguageHandler>("Language");
        EXPECT_NE(handler, nullptr);
        EXPECT_EQ(LanguageHandler::Instance(), handler);
        // Hooked after the load but before the first frame, because the handler raises its first
        // change in Start and a later listener would miss it.
        handler->OnChangeLanguage.Add([this](Language l) { changes.push_back(l); });
        w.Frames(1);  // Start
        return *handler;
    }

    // The fallback -100 is no language, so a value that was never written cannot pass for a saved
    // one.
    int Saved() { return w.protectedStore.GetInt(SavedKeys::Languege, -100); }

    TestWorld w;
    std::vector<Language> changes;
};

TEST_F(LanguageHandlerTest, FirstRunSavesTheSceneDefaultAndRaisesOnce) {
    LanguageHandler& h = Start("English");
    EXPECT_TRUE(h.FirstTimeInitLanguage);
    EXPECT_EQ(h.CurrentLanguage, Language::English);
    EXPECT_EQ(Saved(), 1);
    EXPECT_EQ(changes, std::vector<Language>{Language::English});
}

TEST_F(LanguageHandlerTest, SavedLanguageDecidesTheLayoutFlags) {
    struct {
        int saved;
        bool persian;
    } const cases[] = {{1, false}, {0, true}, {4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        w.protectedStore.SetInt(SavedKeys::Languege, c.saved);
        changes.clear();
        // German is the default in each round, yet the saved number decides. Loading again
        // replaces the scene, so each round gets a new handler that reads the store afresh.
        LanguageHandler& h = Start("German");
        EXPECT_FALSE(h.FirstTimeInitLanguage);
        EXPECT_EQ(h.CurrentLanguage, static_cast<Language>(c.saved));
        EXPECT_EQ(changes, std::vector<Language>{static_cast<Language>(c.saved)});
        const LanguageHandler::TranslatedText t = h.GetTranslatedText("Salam");
        // Of the three saved languages only 0, Persian, is laid out from right to left and aligned
        // right.
        EXPECT_EQ(t.IsAlignRight, c.persian);
        EXPECT_EQ(t.RTLRequired, c.persian);
    }
}

TEST_F(LanguageHandlerTest, TheKeyComesBackUnchangedInEveryLanguage) {
    LanguageHandler& h = Start("Persian");
    const std::string key = "\u0633\u0644\u0627\u0645 12";
    for (int l = 0; l < LanguageHandler::kLanguageCount; ++l) {
        h.ChangeLangauge(static_cast<Language>(l));
        EXPECT_EQ(h.GetTranslatedText(key).Text, key) << l;
        EXPECT_EQ(Saved(), l);
    }
    // One change from Start and one per call in the loop. The first call sets Persian, which is
    // already current, and is still announced.
    EXPECT_EQ(changes.size(), 1u + LanguageHandler::kLanguageCount);
}

TEST_F(LanguageHandlerTest, AStoredValueThatIsNoLanguageFallsBackToTheDefault) {
    for (int stored : {9, -7}) {
        SCOPED_TRACE(stored);
        w.protectedStore.SetInt(SavedKeys::Languege, stored);
        // Drops the lines of the previous round, so that the count of 1 below is for this value
        // alone.
        engine::Log::ClearCaptured();
        changes.clear();
        LanguageHandler& h = Start("English");
        EXPECT_EQ(h.CurrentLanguage, Language::English);
        EXPECT_EQ(w.Count("Languege: saved value " + std::to_string(stored)), 1);
        EXPECT_EQ(Saved(), 1);  // mended in the store
        EXPECT_EQ(changes, std::vector<Language>{Language::English});
    }
}

TEST_F(LanguageHandlerTest, ASceneDefaultThatIsNoLanguageGivesPersianWithOneErrorLine) {
    LanguageHandler& h = Start(9);
    EXPECT_EQ(h.CurrentLanguage, Language::Persian);
    EXPECT_EQ(Saved(), 0);
    EXPECT_EQ(changes, std::vector<Language>{Language::Persian});
    // The bad default is reported once, even though Persian is then saved and announced like a
    // normal first choice.
    EXPECT_EQ(w.ErrorLines(), 1);
    EXPECT_TRUE(w.Logged("LanguageHandler: the scene's default 9 is no language; using Persian"));
}

TEST_F(LanguageHandlerTest, TheShippedCoreKeepsTheLanguageForTheWholeRun) {
    ASSERT_TRUE(w.LoadScene("Core"));
    // On the core object: it outlives the change to the menu.
    ASSERT_TRUE(w.StepUntil([&] { return w.world().GetScene("Menu") != nullptr; }));
    LanguageHandler* h = LanguageHandler::Instance();
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->FirstTimeInitLanguage);
    EXPECT_EQ(h->CurrentLanguage, Language::Persian);
    EXPECT_EQ(Saved(), 0) << "saved on the first run";
    const auto* system = w.world().FindObjectOfType<LanguageTools::LanguageSystem>();
    ASSERT_NE(system, nullptr);
    ASSERT_NE(system->MyStringTable, nullptr);
    EXPECT_FALSE(system->MyStringTable->MyLanguage.empty());
    EXPECT_EQ(w.ErrorLines(), 0);
}

TEST_F(LanguageHandlerTest, ChangingToANumberThatIsNoLanguageKeepsTheCurrentOne) {
    LanguageHandler& h = Start("Persian");
    h.ChangeLangauge(static_cast<Language>(5));
    EXPECT_EQ(h.CurrentLanguage, Language::Persian);
    EXPECT_EQ(Saved(), 0);
    // Only the change from Start is recorded: a refused number is neither saved nor announced.
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_TRUE(w.Logged("ChangeLangauge: 5 is no language"));
}

}  // namespace
