/*
 * Checks the one message box shared by the whole game: its line layout, its buttons, and which
 * callback runs when. A test opens the box with ShowMessage or AskMeessage and answers through the
 * bound buttons, or calls the click handlers directly to imitate a click that should not count.
 * The box holds a single callback, so opening it again replaces the one before. It hides itself
 * before it runs that callback, which leaves the callback free to open it anew.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "core/Scenes.h"
#include "menus/MessageBox.h"
#include "platform/engine/World.h"
#include "platform/ui/Text.h"

namespace {

constexpr const char* kWindow = "Core/MessageBox/Window";

// The real core scene, with the box as the game ships it.
class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(w.LoadScene("Core"));
        w.Frames(1);
        box = MessageBox::Instance();
        ASSERT_NE(box, nullptr);
    }

    std::string Line(const char* name) {
        return w.Get<engine::Text>(std::string(kWindow) + "/Panel/" + name)->text;
    }
    // Looks at the whole parent chain, so a button also counts as hidden while the window above it
    // is off.
    bool Shown(const std::string& path) { return w.Find(path)->activeInHierarchy(); }
    bool ButtonShown(const char* name) { return Shown(std::string(kWindow) + "/Panel/" + name); }
    // Through the buttons' bound actions, as a click does.
    bool Press(const char* button) { return w.Tap(std::string(kWindow) + "/Panel/" + button); }

    TestWorld w;
    MessageBox* box = nullptr;
};

TEST_F(MessageBoxTest, StartsHiddenAndLaysOutOneOrTwoLines) {
    EXPECT_FALSE(box->IsShowing());

    // An empty second line puts the text in Center; two filled lines go to Up and Down. The labels
    // not in use must be empty.
    box->ShowMessage("one", "");
    EXPECT_TRUE(box->IsShowing());
    EXPECT_EQ(Line("Center"), "one");
    EXPECT_EQ(Line("Up"), "");
    EXPECT_EQ(Line("Down"), "");
    EXPECT_TRUE(ButtonShown("Ok"));
    EXPECT_FALSE(ButtonShown("Yes"));
    EXPECT_FALSE(ButtonShown("No"));

    box->AskMeessage("first", "second", nullptr);
    EXPECT_EQ(Line("Up"), "first");
    EXPECT_EQ(Line("Down"), "second");
    EXPECT_EQ(Line("Center"), "");
    EXPECT_FALSE(ButtonShown("Ok"));
    EXPECT_TRUE(ButtonShown("Yes"));
    EXPECT_TRUE(ButtonShown("No"));

    // A one-line message after the two-line question: the question's lines must not stay.
    box->ShowMessage("alone", "");
    EXPECT_EQ(Line("Center"), "alone");
    EXPECT_EQ(Line("Up"), "");
    EXPECT_EQ(Line("Down"), "");
    EXPECT_TRUE(ButtonShown("Ok"));
    EXPECT_FALSE(ButtonShown("Yes"));
    EXPECT_FALSE(ButtonShown("No"));
}

TEST_F(MessageBoxTest, EachAnswerRunsTheQuestionsCallbackOnceAfterHidingTheBox) {
    for (const bool yes : {true, false}) {
        std::vector<bool> answers;
        bool shownDuringCallback = true;
        box->AskMeessage("q", "", [&](bool a) {
            answers.push_back(a);
            // Read inside the callback, because afterwards the box would be hidden in either
            // order.
            shownDuringCallback = box->IsShowing();
        });
        ASSERT_TRUE(Press(yes ? "Yes" : "No"));
        EXPECT_EQ(answers, std::vector<bool>{yes});
        EXPECT_FALSE(shownDuringCallback);
        EXPECT_FALSE(box->IsShowing());
        // These bypass the hidden buttons and reach the handlers directly; the callback has been
        // used up, so neither may answer again.
        box->OnYesClick();
        box->OnNoClick();
        EXPECT_EQ(answers.size(), 1u) << "no second answer from a box that is not on show";
    }
}

TEST_F(MessageBoxTest, AMessageOverAQuestionReplacesItAndTheQuestionNeverAnswers) {
    int asked = 0;
    int told = 0;
    box->AskMeessage("q", "", [&](bool) { ++asked; });
    box->ShowMessage("m", "", [&] { ++told; });
    EXPECT_EQ(Line("Center"), "m");
    EXPECT_FALSE(w.Tap(std::string(kWindow) + "/Panel/Yes")) << "yes and no are hidden";
    // Yes does nothing while a plain message is on show, so Ok must still find the message open.
    // The later No arrives when the box is already hidden.
    box->OnYesClick();
    ASSERT_TRUE(Press("Ok"));
    box->OnNoClick();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(asked, 0);

    int first = 0;
    int second = 0;
    box->ShowMessage("a", "", [&] { ++first; });
    box->ShowMessage("b", "", [&] { ++second; });
    ASSERT_TRUE(Press("Ok"));
    EXPECT_EQ(first, 0) << "a replaced callback never runs";
    EXPECT_EQ(second, 1);
}

TEST_F(MessageBoxTest, ACallbackMayOpenTheBoxAgain) {
    // The chained message replaces the callback that is running; its captures must survive.
    const std::string next = std::string(40, 'x');
    int chainedRan = 0;
    box->ShowMessage("first", "", [&, next] {
        box->ShowMessage(next, "", [&] { ++chainedRan; });
        // `next` is the closure's own copy, read after ShowMessage has replaced the stored
        // callback. This works only if the box keeps the running callback alive until it returns.
        EXPECT_EQ(next.size(), 40u);
    });
    ASSERT_TRUE(Press("Ok"));
    EXPECT_TRUE(box->IsShowing());
    EXPECT_EQ(Line("Center"), next);
    ASSERT_TRUE(Press("Ok"));
    EXPECT_EQ(chainedRan, 1);
    EXPECT_FALSE(box->IsShowing());
}

TEST_F(MessageBoxTest, OkWithoutCallbackOnlyHidesAndAGoneOwnersCallbackIsDropped) {
    box->ShowMessage("plain", "");
    ASSERT_TRUE(Press("Ok"));
    EXPECT_FALSE(box->IsShowing());
    EXPECT_EQ(w.ErrorLines(), 0);

    // The last argument of AskMeessage ties the callback to a component. Once that component is
    // gone, Yes still closes the box but the callback is skipped, as its captures may no longer be
    // valid.
    engine::GameObject& asker = w.world().CreateObject("Asker");
    engine::Text& owner = asker.AddComponent<engine::Text>();
    bool ran = false;
    box->AskMeessage(
        "q", "", [&](bool) { ran = true; }, &owner);
    w.world().Destroy(asker);
    // A frame passes so that the destruction has taken effect before the answer comes.
    w.Frames(1);
    ASSERT_TRUE(Press("Yes"));
    EXPECT_FALSE(ran);
    EXPECT_FALSE(box->IsShowing());
}

TEST_F(MessageBoxTest, TheBoxOutlivesSceneChanges) {
    ASSERT_TRUE(w.StepUntil([] { return Scenes::CurrentScene() == SceneEnum::Menu; }));
    // The same pointer as in SetUp, so the menu neither replaced the box nor made a second one.
    EXPECT_EQ(MessageBox::Instance(), box);
    int told = 0;
    box->ShowMessage("still here", "", [&] { ++told; });
    ASSERT_TRUE(Press("Ok"));
    EXPECT_EQ(told, 1);
}

}  // namespace
