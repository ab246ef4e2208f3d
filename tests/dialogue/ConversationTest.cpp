// The conversation player, its panels and portraits on the dialogue overlay of
// content/prefabs/Dialogue.json, in a scene of its own (tests/fixtures/scenes/Conversation.json).

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "dialogue/ConversationAvatar.h"
#include "dialogue/ConversationSystem.h"
#include "dialogue/ConversationVision.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/UiLayout.h"
#include "text/LanguageHandler.h"
#include "text/PersianLang.h"

namespace {

using Conversation::ConversationAvatar;
using Conversation::ConversationData;
using Conversation::ConversationSystem;
using Conversation::ConversationVision;
using Conversation::VisionAlign;

constexpr const char* kYoungMan = "prefabs/portraits/YoungMan.json";
constexpr const char* kShopkeeper = "prefabs/portraits/Shopkeeper.json";

// The text goes straight in as the DialogueID, so tests write the spoken line itself. A line
// without a clip is typed by letter time, and FaceModeAnim stays at its default unless a test sets
// it afterwards.
ConversationData::Dialogue Line(int avatar, VisionAlign side, std::string text,
                                std::string clip = "") {
    ConversationData::Dialogue d;
    d.AvatarIndex = avatar;
    d.Vision = side;
    d.DialogueID = std::move(text);
    d.AudioClip = std::move(clip);
    return d;
}

// Each test gets a fresh world holding only the manager and the dialogue overlay. The three raw
// pointers aim at components owned by that world, so they must not be used beyond it.
class ConversationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(w.LoadJson({{"objects",
                                 {{{"name", "Core"}, {"components", {{{"type", "MainManager"}}}}},
                                  {{"prefab", "prefabs/Dialogue.json"}, {"name", "Dialogue"}}}}}));
        // One frame runs before the system and its panels are looked up. A fatal failure here ends
        // SetUp and GoogleTest skips the test body, so no test goes on with null panels.
        w.Frames(1);
        system = ConversationSystem::Instance();
        ASSERT_NE(system, nullptr);
        right = system->RightVision.Get();
        left = system->LeftVision.Get();
    }

    // A press and a release of the pointer anywhere, one frame each.
    void TapScreen() {
        // A tap costs two world frames, so whatever a test reads after it is already one frame
        // past the release. Short lines can finish typing in that time.
        engine::Input::BeginFrame();
        engine::Input::SetPointerHeld(true);
        w.Frames(1);
        engine::Input::BeginFrame();
        engine::Input::SetPointerHeld(false);
        w.Frames(1);
        engine::Input::BeginFrame();
    }

    // Gives true once the system waits for a tap, and false when the time runs out first, as it
    // does once the conversation is over.
    bool WaitForTap(float seconds = 20) {
        return w.StepUntil([&] { return system->WaitsForPlayer(); }, seconds);
    }

    // Index 0 is the young man and index 1 the shopkeeper. Any other AvatarIndex is out of range
    // for these conversations.
    ConversationData Data(std::vector<ConversationData::Dialogue> lines) {
        ConversationData data;
        data.Avatars = {kYoungMan, kShopkeeper};
        data.Dialogues = std::move(lines);
        return data;
    }

    // Plays `data` to its end by taps; the number of taps it took.
    int PlayThrough(int most = 40) {
        // The result of the wait is ignored because a finished conversation never asks for a tap;
        // IsPlaying tells the end apart. For one line: the first pass waits and taps, the second
        // finds nothing playing and returns 1. An exact count therefore also shows that no line
        // needed an extra tap.
        for (int taps = 0; taps < most; ++taps) {
            WaitForTap();
            if (!system->IsPlaying) return taps;
            TapScreen();
        }
        // Still not seen to end after `most` taps; -1 can't be mistaken for a count.
        return -1;
    }

    TestWorld w;
    ConversationSystem* system = nullptr;
    ConversationVision* right = nullptr;
    ConversationVision* left = nullptr;
};

// The limit is what a row may hold before it is broken at a space. With limit 6, "aaaa bbbb" would
// need 9 characters, so each word gets its own row. Empty text still gives one empty row, and a
// limit of 0 leaves the text whole. Counted in bytes, the four letters of "سلام" would be 8 and
// would already pass the limit of 5.
TEST(ConversationVisionTest, GetLinesBreaksAtSpaces) {
    struct Case {
        std::string text;
        int limit;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"aaaa bbbb cccc", 6, {"aaaa", "bbbb", "cccc"}},
        {"abc", 6, {"abc"}},
        {"", 6, {""}},
        // The counter restarts at the break, so the carried word makes a longer row.
        {"aa bbbbbbbb", 6, {"aa", "bbbbbbbb"}},
        // No space at all: cut every `limit` characters.
        {"xxxxxxxxxxxxxxx", 6, {"xxxxxx", "xxxxxx", "xxx"}},
        // Characters, not bytes; only U+0020 breaks (not the half-space).
        {"سلام دنیا", 5, {"سلام", "دنیا"}},
        {"می‌خوام بیام", 8, {"می‌خوام", "بیام"}},
        {"a b", 0, {"a b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ConversationVision::GetLines(c.text, c.limit), c.lines);
    }
    // The rows are joined with line breaks between them and none after the last, the same form
    // that currentSplitedText holds while a panel types.
    EXPECT_EQ(ConversationVision::GetLiensAsString({"a", "b", "c"}), "a\nb\nc");
}

TEST_F(ConversationTest, TypingTakesTheClipLengthOrTheLetterTime) {
    // The parentheses matter: they make forty letters, while braces would make a string of two
    // characters. Forty letters give a typing time of 40 times EachLetterTypeTime.
    const std::string forty(40, 'a');
    // Only this clip is given a length. The missing one has none, so its line must fall back to
    // the letter time, just like a line with no clip.
    engine::AudioClips::SetLength("audio/voice/test4s.ogg", 4);
    struct Case {
        std::string clip;
        float seconds;
    };
    const Case cases[] = {{"audio/voice/test4s.ogg", 4},
                          {"", 40 * right->EachLetterTypeTime},
                          {"audio/voice/missing.ogg", 40 * right->EachLetterTypeTime}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        ASSERT_TRUE(system->PlayConversation(Data({Line(0, VisionAlign::Right, forty, c.clip)})));
        ASSERT_TRUE(w.StepUntil([&] { return right->isTyping; }, 2));
        EXPECT_NEAR(right->typingD, c.seconds, 1e-4);
        // The clock is read in the first frame where typing is seen, and again in the frame where
        // the wait ends. Both readings can be late by a frame, hence the tolerance of two frames
        // below.
        const double start = w.world().clock().time;
        ASSERT_TRUE(WaitForTap());
        EXPECT_NEAR(w.world().clock().time - start, c.seconds, 2 * TestWorld::kFrame);
        EXPECT_EQ(right->isAudible, c.clip == "audio/voice/test4s.ogg");
        // The conversation has to be finished before the next case, because a new one is refused
        // while another plays.
        PlayThrough();
    }
    // A missing clip is reported once for its line and doesn't stop the line from being typed, as
    // the loop has checked.
    EXPECT_EQ(w.Count("no voice clip \"audio/voice/missing.ogg\""), 1);
}

// A line passes through three states: the show animation with both flags down, isTyping, then
// messageShowEnd. What a tap does depends on the state it lands in, so the test taps once in each
// and once more after the end.
TEST_F(ConversationTest, FirstTapCompletesSecondDismissesThirdDoesNothing) {
    int calls = 0;
    bool result = false;
    ASSERT_TRUE(system->PlayConversation(
        Data({Line(0, VisionAlign::Right, "سلام خاله ملوک، نون تازه دارین؟")}), [&](bool done) {
            ++calls;
            result = done;
        }));
    // During the show animation a tap does nothing.
    TapScreen();
    // With both flags down the panel is still opening: the tap neither started the typing nor
    // skipped to the finished line.
    EXPECT_FALSE(right->isTyping || right->messageShowEnd);
    ASSERT_TRUE(w.StepUntil([&] { return right->isTyping; }, 2));
    // Some frames of typing go by first, so the tap comes after the typing has begun and not in
    // the frame that starts it.
    w.Frames(3);
    TapScreen();
    EXPECT_FALSE(right->isTyping);
    EXPECT_TRUE(right->messageShowEnd);
    // `text` keeps the line as written, while Shown() gives the shaped form that is drawn. A tap
    // that cuts the typing short must leave both complete.
    EXPECT_EQ(right->MyText->text, "سلام خاله ملوک، نون تازه دارین؟");
    EXPECT_EQ(right->MyText->Shown(),
              PersianLang::GetText(std::string_view("سلام خاله ملوک، نون تازه دارین؟")));
    TapScreen();
    EXPECT_FALSE(right->messageShowEnd);
    // The second tap only starts the hiding. The conversation counts as playing until that is
    // done, so the callback and the overlay are checked after this wait.
    ASSERT_TRUE(w.StepUntil([&] { return !system->IsPlaying; }, 2));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(result);
    EXPECT_FALSE(system->Overlay->activeSelf());
    // A late tap and a second of waiting must not reach the finished conversation: its callback
    // runs once and no more.
    TapScreen();
    w.Seconds(1);
    EXPECT_EQ(calls, 1);
}

// Typing that ends by itself and a tap can fall in the same frame. If the tap were judged after
// the flags had changed, it would count as the dismissing tap, and the line would vanish in the
// very frame it became complete.
TEST_F(ConversationTest, ATapInTheFrameTypingRunsOutDoesNotDismiss) {
    ASSERT_TRUE(system->PlayConversation(Data({Line(0, VisionAlign::Right, "abcd")})));
    ASSERT_TRUE(w.StepUntil([&] { return right->isTyping; }, 2));
    // The pointer goes down in the very frame whose Update ends the typing.
    right->typingT = right->typingD;
    engine::Input::BeginFrame();
    engine::Input::SetPointerHeld(true);
    w.Frames(1);
    EXPECT_TRUE(right->messageShowEnd);
    engine::Input::BeginFrame();
    engine::Input::SetPointerHeld(false);
    // The release gets a frame of its own, so the line must survive both halves of the tap.
    w.Frames(1);
    EXPECT_TRUE(right->messageShowEnd);
    EXPECT_TRUE(system->IsPlaying);
}

// The panel picks its font size, spacing and row length from the screen shape, the language and
// whether there is a portrait. The wide English and French cases share the same source text and a
// row length of 10, so the step from 23 to 21 and from 0.9 to 0.7 comes from the language.
TEST_F(ConversationTest, LayoutFollowsTheScreenShapeAndLanguage) {
    auto& handlerObject = w.world().CreateObject("Language");
    auto& handler = handlerObject.AddComponent<LanguageHandler>();
    struct Case {
        int width, height;
        LanguageHandler::Language language;
        bool withAvatar;
        int fontSize;
        float spacing;
        int lineLength;
    };
    // Line lengths passed: 10 with a portrait, 20 without, 30 and 40 on narrow screens.
    const Case cases[] = {
        {2000, 1000, LanguageHandler::Language::Persian, true, 26, 1.2f, 10},
        {2000, 1000, LanguageHandler::Language::Persian, false, 26, 1.2f, 20},
        {2000, 1000, LanguageHandler::Language::English, true, 23, 0.9f, 10},
        {1024, 768, LanguageHandler::Language::Persian, true, 21, 1.2f, 30},
        {1024, 768, LanguageHandler::Language::English, false, 18, 0.9f, 40},
        // A French line of four rows on a wide screen is set smaller and tighter.
        {2000, 1000, LanguageHandler::Language::French, true, 21, 0.7f, 10},
        {1024, 768, LanguageHandler::Language::French, true, 18, 0.9f, 30},
    };
    const std::string text = "Bonjour madame, je voudrais du pain frais pour maman";
    // A bare component on an empty object, without picture or faces, is enough to stand for a
    // speaker here.
    ConversationAvatar* avatar =
        &w.world().CreateObject("Speaker").AddComponent<ConversationAvatar>();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " language " +
                     std::to_string(static_cast<int>(c.language)));
        engine::Screen::SetSize(c.width, c.height);
        handler.CurrentLanguage = c.language;
        const auto tt = handler.GetTranslatedText(text);
        // The panel is closed before each opening, so every case is laid out anew instead of going
        // on from the case before it.
        right->Deactive();
        // The last four numbers are row lengths: 10 for a wide screen with a portrait, 20 for wide
        // without, 30 for narrow with, 40 for narrow without. They all differ, so LineLength shows
        // which one was picked.
        right->Active(nullptr, "", tt, "", {}, 10, 20, 30, 40);
        if (c.withAvatar) {
            // The layout reads only whether a portrait is given.
            right->Deactive();
            right->Active(avatar, "", tt, "", {}, 10, 20, 30, 40);
        }
        EXPECT_EQ(right->FontSize, c.fontSize);
        EXPECT_FLOAT_EQ(right->LineSpacing, c.spacing);
        EXPECT_EQ(right->LineLength, c.lineLength);
        // FontSize is the size chosen by the layout; the text component gets it scaled and rounded
        // to the nearest whole number. With a scale of 1.5, for example, 21 would become 31.5 and
        // then 32.
        EXPECT_EQ(right->MyText->fontSize,
                  static_cast<int>(std::lround(c.fontSize * right->FontScale)));
        EXPECT_FLOAT_EQ(right->MyText->lineSpacing, c.spacing);
        EXPECT_EQ(right->MyText->alignment, tt.IsAlignRight ? engine::Text::Alignment::UpperRight
                                                            : engine::Text::Alignment::UpperLeft);
        // Right-aligned rows are already broken and shaped into the order they are drawn in. If
        // the text component wrapped such a row again, the start of the sentence would land on the
        // lower row.
        EXPECT_EQ(right->MyText->wrap, !tt.IsAlignRight);
    }
}

TEST_F(ConversationTest, PartialPersianRowsAreShapedOnTheirOwn) {
    // Two rows: "سلام" and "دنیا"; each frame's text is every shown row shaped alone.
    system->PersianTextLineSize = 5;
    ASSERT_TRUE(system->PlayConversation(Data({Line(0, VisionAlign::Right, "سلام دنیا")})));
    ASSERT_TRUE(w.StepUntil([&] { return right->isTyping; }, 2));
    // With a row length of 5, the four letters of the first word fit and the second word doesn't,
    // so the only space becomes the line break.
    ASSERT_EQ(right->currentSplitedText, "سلام\nدنیا");
    // One element per character, so cutting after k elements never splits a letter, as cutting the
    // UTF-8 bytes could.
    const std::u32string all = U"سلام\nدنیا";
    std::vector<std::string> seen;
    // Several frames can show the same letters, so only changes are kept. The text is read after
    // each step, and that includes the step that ends the typing, so the last entry is the
    // finished line.
    while (right->isTyping) {
        w.Frames(1);
        if (seen.empty() || seen.back() != right->MyText->Shown())
            seen.push_back(right->MyText->Shown());
    }
    // Every prefix that showed was shaped row by row.
    std::string rows, scratch;
    // `all` has 9 characters and so 10 prefixes, from empty to whole. They are shaped in order and
    // matched against what was seen, also in order. A frame may skip letters, so unmatched
    // prefixes are fine, but a shown text that equals no prefix stops `found` and leaves it short.
    std::size_t found = 0;
    for (std::size_t k = 0; k <= all.size() && found < seen.size(); ++k) {
        std::string prefix;
        for (std::size_t i = 0; i < k; ++i) engine::TextLayout::Append(prefix, all[i]);
        ConversationVision::ShapeRows(prefix, rows, scratch);
        if (rows == seen[found]) ++found;
    }
    EXPECT_EQ(found, seen.size());
    // "سل" shows the lam in its final form, joined back to the seen but open forward.
    const std::string lamOpen = "\uFEDE\uFEB3";
    // Three letters typed, "سلا", give two glyphs: the lam and alef merge into one ligature, so
    // the lam drawn a moment before is replaced, not just followed. The seen stands last in the
    // string because shaped rows are stored from left to right.
    const std::string lamAlef = "\uFEFC\uFEB3";
    bool sawOpen = false, sawLigature = false;
    for (const std::string& s : seen) {
        sawOpen = sawOpen || s == lamOpen;
        sawLigature = sawLigature || s == lamAlef;
    }
    EXPECT_TRUE(sawOpen);
    EXPECT_TRUE(sawLigature);
    // Each row is shaped alone and the rows keep their order from top to bottom, with the first
    // word on the first row.
    EXPECT_EQ(seen.back(), PersianLang::GetText(std::string_view("سلام")) + "\n" +
                               PersianLang::GetText(std::string_view("دنیا")));
}

TEST_F(ConversationTest, FacesAreMatchedWithoutCaseOrSpaces) {
    ConversationAvatar* avatar = system->AvatarTemplate(kYoungMan);
    ASSERT_NE(avatar, nullptr);
    ConversationAvatar::FaceClass loud{Conversation::FaceMode::Angry, "angry", false};
    // The added entry carries the name "angry" again but doesn't loop, so the `false` in the table
    // below can only come from this later entry. It changes the template, which lives only as long
    // as this test's world.
    avatar->Faces.push_back(loud);  // the last match wins
    struct Case {
        std::string asked;
        std::string anim;
        bool loop;
    };
    // Case and outer spaces are ignored when a face is looked up. An unknown name and an empty one
    // both fall back to the looping "talk".
    const Case cases[] = {{"Smile ", "smile", true},
                          {" SAD", "sad", true},
                          {"angry", "angry", false},
                          {"dance", "talk", true},
                          {"", "talk", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        const auto& face = avatar->FaceFor(c.asked);
        EXPECT_EQ(face.AnimName, c.anim);
        EXPECT_EQ(face.IsLoop, c.loop);
    }
    // FaceFor always gives some face, so it can't tell whether a name was really known; NamesFace
    // answers that, with the same tolerance for case and spaces.
    EXPECT_TRUE(avatar->NamesFace(" Fear"));
    EXPECT_FALSE(avatar->NamesFace("dance"));
}

TEST_F(ConversationTest, AFaceThePortraitDoesNotHaveIsToldOnce) {
    ConversationAvatar* avatar = system->AvatarTemplate(kYoungMan);
    ASSERT_NE(avatar, nullptr);
    for (const char* face : {"dance", "dance", "Smile", ""}) avatar->SetMode(face);
    EXPECT_EQ(w.Count("has no face \"dance\"; it shows its normal face"), 1);
    // The shorter text also counts complaints about other names, so this shows that "Smile" and
    // the empty name were accepted silently and that the second "dance" added nothing.
    EXPECT_EQ(w.Count("has no face"), 1);
}

// Conversation files that load but cannot be what their author meant say so, naming the file.
TEST(ConversationDataTest, AConversationWithoutLinesOrNamingItselfAsAPortraitIsTold) {
    // The folder is cleared before use as well as after, because a run that was cut short may have
    // left its files behind.
    const auto root = std::filesystem::path(testing::TempDir()) / "koocheh_conversation_data";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "data/Conversations");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // on disk before anything loads it.
    auto write = [&](const char* name, const char* json) {
        std::ofstream(root / "data/Conversations" / name) << json;
    };
    write("Empty.json", R"({"Avatars": [], "Dialogues": []})");
    write("NoLines.json", R"({"Avatars": []})");
    write("Self.json", R"({"Avatars": ["data/Conversations/Self.json"],
                           "Dialogues": [{"AvatarIndex": 0, "DialogueID": "سلام"}]})");
    // Capturing is switched on for the whole process, so it starts from an empty record here and
    // is switched off and emptied again at the end, or later tests would see these lines.
    engine::Log::SetCapture(true);
    engine::Log::ClearCaptured();
    {
        // The world takes the temporary folder as its content root, which is how the short paths
        // below are found. The block ends the world before the folder is removed.
        engine::World world(root);
        EXPECT_NE(ConversationData::Load("data/Conversations/Empty.json"), nullptr);
        EXPECT_NE(ConversationData::Load("data/Conversations/NoLines.json"), nullptr);
        // An empty list of lines and no list at all are treated alike: both files load and each is
        // reported once, which makes two.
        EXPECT_EQ(engine::Log::Count("it has no lines"), 2);
        // Unlike the files without lines, this one is refused: Load gives null, and the message
        // points to the entry in Avatars that names the file itself.
        EXPECT_EQ(ConversationData::Load("data/Conversations/Self.json"), nullptr);
        EXPECT_TRUE(
            engine::Log::Contains("data/Conversations/Self.json at /Avatars/0: the conversation "
                                  "names itself as a portrait"));
    }
    engine::Log::SetCapture(false);
    engine::Log::ClearCaptured();
    std::filesystem::remove_all(root);
}

TEST_F(ConversationTest, PortraitPartsPlayTheFace) {
    auto data = Data({Line(0, VisionAlign::Right, "سلام")});
    // The trailing space is deliberate: the name must be matched loosely on the way from the
    // conversation data to the portrait too.
    data.Dialogues[0].FaceModeAnim = "Smile ";
    ASSERT_TRUE(system->PlayConversation(data));
    w.Frames(2);
    ConversationAvatar* shown = right->CurrentAvatar();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Graphic->CurrentAnimation(), "smile");
    // The face is played by each part separately, so a part left behind in another state would mix
    // two expressions. The path in the message tells which one it was.
    for (const auto& part : shown->Graphic->Parts) {
        ASSERT_TRUE(part);
        EXPECT_EQ(part->CurrentState(), "smile") << part->gameObject().Path();
    }
    // Only the smiling mouth shows.
    const auto* mouth =
        shown->gameObject().Find("Head/MouthSmile")->GetComponent<engine::Animator>();
    const auto* closed = shown->gameObject().Find("Head/Mouth")->GetComponent<engine::Animator>();
    // Both mouths exist at the same time and the face chooses between them by their alpha, 1 for
    // the smiling one and 0 for the other.
    EXPECT_EQ(mouth->Property("alpha"), 1.0f);
    EXPECT_EQ(closed->Property("alpha"), 0.0f);
    // The portrait is a copy: the template keeps its own state.
    EXPECT_NE(shown, system->AvatarTemplate(kYoungMan));
}

// The four lines cover the three kinds of change: same speaker and side, new speaker on the same
// side, and same speaker on the other side. Only the first keeps the panel open.
TEST_F(ConversationTest, SameSpeakerGoesOnWithoutHiding) {
    ASSERT_TRUE(system->PlayConversation(
        Data({Line(0, VisionAlign::Right, "یک"), Line(0, VisionAlign::Right, "دو"),
              Line(1, VisionAlign::Right, "سه"), Line(1, VisionAlign::Left, "چهار")})));
    ASSERT_TRUE(WaitForTap());
    // Kept only to be compared later; the portrait behind it may be gone once another speaker
    // takes the panel.
    ConversationAvatar* first = right->CurrentAvatar();
    EXPECT_TRUE(right->Tail->activeSelf());
    TapScreen();
    // The same speaker on the same side: the next line types at once in the panel that stays.
    EXPECT_EQ(system->CurrentLine(), 1);
    EXPECT_TRUE(right->gameObject().activeSelf());
    // Either flag will do, because "دو" has just two letters and may be typed in full within the
    // frames of the tap.
    EXPECT_TRUE(right->isTyping || right->messageShowEnd);
    EXPECT_NE(right->BaseAnimator->CurrentState(), "Hide");
    // The portrait is the same object as before, not a new copy of the same character.
    EXPECT_EQ(right->CurrentAvatar(), first);
    ASSERT_TRUE(WaitForTap());
    TapScreen();
    // Another speaker on the same side: the panel hides before the line shows.
    EXPECT_EQ(right->BaseAnimator->CurrentState(), "Hide");
    EXPECT_FALSE(right->isTyping);
    ASSERT_TRUE(WaitForTap());
    EXPECT_EQ(system->CurrentVision(), right);
    EXPECT_NE(right->CurrentAvatar(), first);
    TapScreen();
    // The same speaker switching sides hides too, and the other panel takes the line.
    ASSERT_TRUE(WaitForTap());
    EXPECT_EQ(system->CurrentVision(), left);
    EXPECT_FALSE(right->gameObject().activeSelf());
    // Only the last line is left on screen, so one tap ends the conversation.
    EXPECT_EQ(PlayThrough(), 1);
}

TEST_F(ConversationTest, StartAndEndEventsCarsAndCallbacks) {
    std::vector<std::string> names;
    int ends = 0;
    system->OnStartConversationEvent.Add([&](const std::vector<std::string>& n) { names = n; });
    system->OnEndConversationEvent.Add([&] { ++ends; });
    int second = 0;
    // The callback starts another conversation, which works only if the finished one no longer
    // counts as playing when its callback runs; otherwise the inner call would be refused.
    ASSERT_TRUE(system->PlayConversation(Data({Line(1, VisionAlign::Left, "اولی")}), [&](bool) {
        // A caller may start its next conversation from inside the callback.
        EXPECT_TRUE(system->PlayConversation(
            Data({Line(0, VisionAlign::Right, "دومی"), Line(1, VisionAlign::Left, "سومی")}),
            [&](bool done) { second += done ? 1 : 100; }));
    }));
    // Both names arrive although only the second character speaks: they follow the order of
    // Avatars and not the lines.
    EXPECT_EQ(names, (std::vector<std::string>{"امید", "خاله ملوک"}));
    float car = 0;
    ASSERT_TRUE(engine::AudioMixer::GetFloat("Car", car));
    EXPECT_EQ(car, -80);
    // A conversation asked for while one plays is refused.
    EXPECT_FALSE(system->PlayConversation(Data({Line(0, VisionAlign::Right, "نه")})));
    // One tap for the first conversation and two for the one started by its callback. PlayThrough
    // sees no gap between them, because the second is already playing when it next looks.
    EXPECT_EQ(PlayThrough(), 3);
    // A callback given `false` would add 100, so exactly 1 means it ran once and with `true`.
    EXPECT_EQ(second, 1);
    EXPECT_EQ(ends, 2);
    ASSERT_TRUE(engine::AudioMixer::GetFloat("Car", car));
    EXPECT_EQ(car, 0);
}

TEST_F(ConversationTest, BadLinesAndEmptyConversations) {
    int calls = 0;
    // With no lines there is nothing to wait for: the call still succeeds and runs the callback
    // with `true` before it returns, so the result is checked without stepping a frame.
    ASSERT_TRUE(system->PlayConversation(Data({}), [&](bool done) { calls += done; }));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(system->IsPlaying);

    // An AvatarIndex out of range shows the line without a portrait and says so once.
    ASSERT_TRUE(system->PlayConversation(Data({Line(7, VisionAlign::Right, "کسی نیست؟")})));
    ASSERT_TRUE(WaitForTap());
    EXPECT_EQ(right->CurrentAvatar(), nullptr);
    EXPECT_FALSE(right->Tail->activeSelf());  // the box points at no portrait
    // The line is still played and waits for a tap as usual. The message gives the index asked for
    // and the number of portraits, here 7 of 2.
    EXPECT_EQ(
        w.Count("Conversation (unnamed): line 0 names avatar 7 of 2; shown without a portrait"), 1);
    EXPECT_EQ(PlayThrough(), 1);
}

TEST_F(ConversationTest, AStartSoundDelaysTheFirstLine) {
    engine::AudioClips::SetLength("audio/voice/start.ogg", 2.5f);
    auto data = Data({Line(0, VisionAlign::Right, "سلام")});
    data.IsStartWithCustomSound = true;
    data.StartSound = "audio/voice/start.ogg";
    const double start = w.world().clock().time;
    ASSERT_TRUE(system->PlayConversation(data));
    // The wait is for the panel to be switched on, not for the typing, which starts only after the
    // show animation and would add to the measured 2.5 seconds.
    ASSERT_TRUE(w.StepUntil([&] { return right->gameObject().activeSelf(); }, 5));
    EXPECT_NEAR(w.world().clock().time - start, 2.5, 2 * TestWorld::kFrame);
    // The opening sound plays on the system's own source, since no panel is open yet.
    EXPECT_EQ(system->AudioSource->clip, "audio/voice/start.ogg");
}

// Both panels and the system have a source of their own, and all three must feed the same group
// for one volume setting to reach every dialogue sound.
TEST_F(ConversationTest, VoiceGoesThroughTheDialogueGroup) {
    EXPECT_EQ(right->AudioPlayer->output, "Dialogue");
    EXPECT_EQ(left->AudioPlayer->output, "Dialogue");
    EXPECT_EQ(system->AudioSource->output, "Dialogue");
}

}  // namespace

#include "core/Scenes.h"
#include "street/Story_GamePlay.h"
#include "street/Story_Input.h"

namespace {

// On the street (the core's dialogue overlay over tests/fixtures/Street.json): a conversation
// pushes one freeze and pops it, inside a freeze of its caller, and hides the controls until
// the last freeze is undone.
// While the street is loaded, every portrait a conversation names waits read and copied,
// switched off, in the right panel's portrait place (so its pictures are made while the street
// loads), and a conversation shows copies of its own; without the street they go.
TEST(ConversationStreetTest, EveryConversationsPortraitWaitsHiddenWhileTheStreetIsLoaded) {
    TestWorld w;
    ASSERT_TRUE(w.LoadScene("Core"));
    // The core scene goes on to the menu by itself, so the test waits for that before loading
    // anything over it.
    ASSERT_TRUE(w.StepUntil([] { return Scenes::CurrentScene() == SceneEnum::Menu; }));
    ConversationSystem* system = ConversationSystem::Instance();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->ReadyPortraits(), nullptr);

    // A set, because several conversations may name the same portrait, and each portrait should
    // wait only once.
    std::set<std::string> named;
    for (const auto& entry :
         std::filesystem::directory_iterator(w.world().contentRoot() / "data" / "Conversations")) {
        const auto data =
            ConversationData::Load("data/Conversations/" + entry.path().filename().string());
        ASSERT_TRUE(data) << entry.path();
        named.insert(data->Avatars.begin(), data->Avatars.end());
    }
    ASSERT_TRUE(w.LoadFixture("Street"));
    w.Frames(2);
    const engine::GameObject* ready = system->ReadyPortraits();
    ASSERT_NE(ready, nullptr);
    EXPECT_FALSE(ready->activeInHierarchy());
    ConversationVision* right = system->RightVision.Get();
    // The waiting copies must have exactly the size of the place they will be shown in, or the
    // pictures made ahead would not fit the portrait that is shown.
    const engine::Rect place = engine::UiLayout::RectOf(right->AvatarPlaceRect->gameObject());
    std::set<std::string> waiting;
    for (const auto& copy : ready->Children()) {
        const auto* avatar = copy->GetComponent<ConversationAvatar>();
        ASSERT_NE(avatar, nullptr);
        waiting.insert(avatar->CharacterName);
        const engine::Rect rect = engine::UiLayout::RectOf(*copy);
        EXPECT_EQ(rect.width, place.width);
        EXPECT_EQ(rect.height, place.height);
    }
    // One waiting copy for each distinct portrait path, however many conversations name it.
    EXPECT_EQ(ready->Children().size(), named.size());
    EXPECT_EQ(waiting.count(system->AvatarTemplate(kShopkeeper)->CharacterName), 1u);

    ConversationData data;
    data.Avatars = {kYoungMan, kShopkeeper};
    data.Dialogues = {Line(1, VisionAlign::Right, "سلام")};
    ASSERT_TRUE(system->PlayConversation(data));
    ASSERT_TRUE(w.StepUntil([&] { return system->WaitsForPlayer(); }));
    const ConversationAvatar* shown = right->CurrentAvatar();
    ASSERT_NE(shown, nullptr);
    // The portrait on screen is a further copy under another parent, and the number waiting stays
    // the same, so the next conversation finds the full set again.
    EXPECT_NE(shown->gameObject().Parent(), ready);
    EXPECT_EQ(ready->Children().size(), named.size());

    // An empty scene takes the place of the street. The dialogue system lives on, so the same
    // pointer shows that its waiting portraits are gone.
    ASSERT_TRUE(w.LoadJson({{"objects", nlohmann::json::array()}}));
    w.Frames(2);
    EXPECT_EQ(system->ReadyPortraits(), nullptr);
}

TEST(ConversationStreetTest, FreezesNestInsideTheStreetsStack) {
    TestWorld w;
    ASSERT_TRUE(w.LoadScene("Core"));
    ASSERT_TRUE(w.StepUntil([] { return Scenes::CurrentScene() == SceneEnum::Menu; }));
    ASSERT_TRUE(w.LoadFixture("Street"));
    w.Frames(2);
    Story_GamePlay* street = Story_GamePlay::Instance();
    ConversationSystem* system = ConversationSystem::Instance();
    ASSERT_TRUE(street && system);
    using State = Story_GamePlay::CharacterState;

    // The depth of the stack tells who is holding the freeze: 1 after this call, 2 while the
    // conversation plays, 1 again when it ends. Only the UnFreeze at the bottom sets the character
    // free.
    street->FreezeCharacter();  // the point whose job the conversation is
    ConversationData data;
    data.Avatars = {kYoungMan};
    data.Dialogues = {Line(0, VisionAlign::Right, "سلام")};
    bool ended = false;
    ASSERT_TRUE(system->PlayConversation(data, [&](bool done) { ended = done; }));
    // The conversation's freeze is pushed within PlayConversation itself, so it is seen before any
    // frame runs.
    EXPECT_EQ(street->lastCharacterState.size(), 2u);
    EXPECT_EQ(street->CurrentChracterState, State::Freeze);

    // One line needs one tap; the limit of three keeps a conversation that doesn't end from
    // looping forever and leaves the failure to the check that follows.
    for (int i = 0; i < 3 && system->IsPlaying; ++i) {
        w.StepUntil([&] { return system->WaitsForPlayer(); });
        if (!system->IsPlaying) break;
        engine::Input::BeginFrame();
        engine::Input::SetPointerHeld(true);
        w.Frames(1);
        engine::Input::BeginFrame();
        engine::Input::SetPointerHeld(false);
        w.Frames(1);
    }
    ASSERT_TRUE(w.StepUntil([&] { return !system->IsPlaying; }, 2));
    EXPECT_TRUE(ended);
    // As frozen as before the conversation, the controls still hidden.
    EXPECT_EQ(street->lastCharacterState.size(), 1u);
    EXPECT_EQ(street->CurrentChracterState, State::Freeze);
    EXPECT_TRUE(street->_input->IsHide);
    street->UnFreeze();
    EXPECT_EQ(street->CurrentChracterState, State::Free);
    EXPECT_FALSE(street->_input->IsHide);
}

}  // namespace
