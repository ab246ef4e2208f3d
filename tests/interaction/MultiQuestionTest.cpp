// The question menu: staggered buttons, one answer conversation per topic, used marks saved
// per player, the menu coming back until every topic is used or the close button is taken.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StreetFake.h"
#include "TestWorld.h"
#include "core/UserData.h"
#include "interaction/MultiQuestionSystem.h"

namespace {

using MultiQuestion::MultiQuestionData;
using MultiQuestion::MultiQuestionSystem;

// Fixture over the real menu prefab with a fake conversation player. An ending is recorded twice:
// `ends` takes the flag given to the callback of one PlayMultiQuestion call, `endEvents` counts
// the menu's own event, so a test can tell a missing ending from a doubled one.
class MultiQuestionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Held conversations stay in `pending` until Answer() ends them. Without this the fake
        // would end each one inside the call that starts it.
        talk.hold = true;
        talk.Install();
        ASSERT_TRUE(w.LoadJson(
            {{"objects",
              {{{"prefab", "prefabs/MultiQuestion.json"}, {"name", "MultiQuestion"}}}}}));
        w.Frames(1);
        menu = MultiQuestionSystem::Instance();
        ASSERT_NE(menu, nullptr);
        menu->OnEndMultiQuestion.Add([this] { ++endEvents; });
    }

    std::shared_ptr<MultiQuestionData> Set(bool withClose) {
        auto data = std::make_shared<MultiQuestionData>();
        data->ID = "Ask";
        data->WithCloseQuestions = withClose;
        for (const char* topic : {"Well", "Key", "Letter"}) {
            MultiQuestionData::Question q;
            q.QuestionTitleCode = std::string("درباره ") + topic;
            // The conversation is named after the topic, and that name is what turns up in
            // `talk.played`.
            q.Data.value = {{"Name", topic}};
            data->Questions.push_back(q);
        }
        return data;
    }
    void Open(bool withClose = true) {
        ASSERT_TRUE(
            menu->PlayMultiQuestion(Set(withClose), [this](bool all) { ends.push_back(all); }));
    }
    std::string State(int i) {
        // Buttons 0 to 2 are the topics in the order Set() adds them; with a close button in the
        // set, it is number 3.
        return menu->Buttons[static_cast<std::size_t>(i)]->MyAnimator->CurrentState();
    }
    bool Enabled(int i) { return menu->Buttons[static_cast<std::size_t>(i)]->IsEnabled; }
    bool Tap(int i) { return w.Tap("MultiQuestion/Panel/Buttons/Q" + std::to_string(i)); }
    void Choose(int i) {
        ASSERT_TRUE(Tap(i));
        w.Frames(1);
    }
    void Answer() {
        talk.EndNext();
        w.Frames(1);
    }

    TestWorld w;
    interactiontest::ConversationFake talk;
    MultiQuestionSystem* menu = nullptr;
    std::vector<bool> ends;
    int endEvents = 0;
};

TEST_F(MultiQuestionTest, ButtonsShowOneAfterAnotherWithTheCloseButtonLast) {
    Open();
    ASSERT_EQ(menu->Buttons.size(), 4u);
    EXPECT_TRUE(w.Find("MultiQuestion/Panel")->activeSelf());
    EXPECT_EQ(menu->Buttons[3]->MyText->text, "...");
    std::vector<float> shown(4, -1);
    for (float t = 0; t < 1; t += 1.0f / 30) {
        for (int i = 0; i < 4; ++i) {
            // Only the first frame in which a button has left "Hidden" counts; the test for a
            // negative value keeps later frames from overwriting it.
            if (shown[static_cast<std::size_t>(i)] < 0 && State(i) != "Hidden")
                shown[static_cast<std::size_t>(i)] = t;
        }
        w.Frames(1);
    }
    // The buttons are due at 0, 0.2, 0.4 and 0.6 seconds. The tolerance of 0.05 covers the frame
    // step of about 0.033.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(shown[static_cast<std::size_t>(i)], 0.2f * i, 0.05f) << i;
}

TEST_F(MultiQuestionTest, AnsweredTopicsStayDisabledUntilTheLastOneClosesTheMenuWithTrue) {
    Open();
    w.Seconds(1);
    Choose(1);
    EXPECT_EQ(State(1), "Chosen");
    EXPECT_EQ(State(0), "Gone");
    ASSERT_EQ(talk.played, std::vector<std::string>{"Key"});
    Answer();
    // The saved key is built from the set's ID and the question's index, so "Key", at index 1, is
    // marked under "Ask-1-Used".
    EXPECT_TRUE(UserData::GetBool("Ask-1-Used", false));
    EXPECT_FALSE(Enabled(1));
    EXPECT_TRUE(Enabled(0));
    EXPECT_TRUE(ends.empty());
    w.Seconds(1);
    EXPECT_FALSE(Tap(1));  // used
    EXPECT_EQ(talk.played.size(), 1u);

    // The answer to the last open topic ends the menu by itself, though this set has a close
    // button too.
    for (int i : {0, 2}) {
        Choose(i);
        Answer();
        w.Seconds(1);
    }
    EXPECT_EQ(ends, std::vector<bool>{true});
    EXPECT_EQ(endEvents, 1);
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_FALSE(w.Find("MultiQuestion/Panel")->activeSelf());
}

TEST_F(MultiQuestionTest, TheCloseButtonEndsTheMenuOnceWithWhetherEverythingWasAsked) {
    struct Case {
        bool allAnsweredBefore;
        bool expected;
    };
    // Both cases run in one world and SetUp runs only once, so the records and the saved marks are
    // set again by hand for each pass.
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        ends.clear();
        endEvents = 0;
        for (int i = 0; i < 3; ++i)
            UserData::SetBool("Ask-" + std::to_string(i) + "-Used", c.allAnsweredBefore);
        Open();
        w.Seconds(1);
        EXPECT_EQ(Enabled(0), !c.allAnsweredBefore);
        Choose(3);
        w.Frames(2);
        EXPECT_EQ(ends, std::vector<bool>{c.expected});
        EXPECT_EQ(endEvents, 1);
        EXPECT_TRUE(talk.played.empty());
        w.Frames(1);
        // The old buttons must be gone before the second pass, which looks its own up under the
        // same names.
        EXPECT_EQ(w.Find("MultiQuestion/Panel/Buttons/Q0"), nullptr);
    }
}

TEST_F(MultiQuestionTest, ARefusedAnswerLeavesTheTopicOpenAndASecondMenuIsRefused) {
    talk.refused = {"Well"};
    Open(false);
    // The refused call's callback writes to the same `ends`, so the check for emptiness at the end
    // also shows that it was not called.
    EXPECT_FALSE(menu->PlayMultiQuestion(Set(true), [this](bool all) { ends.push_back(all); }));
    w.Seconds(1);
    // The fake refuses by calling back with false at once and adds nothing to `pending`, so no
    // Answer() may follow here.
    Choose(0);
    w.Seconds(1);
    EXPECT_TRUE(Enabled(0));
    EXPECT_FALSE(UserData::GetBool("Ask-0-Used", false));
    EXPECT_EQ(State(0), "Shown");
    EXPECT_TRUE(ends.empty());
}

TEST_F(MultiQuestionTest, ASetWithoutACloseButtonAndNothingLeftClosesAtOnce) {
    for (int i = 0; i < 3; ++i) UserData::SetBool("Ask-" + std::to_string(i) + "-Used", true);
    // No frame runs between opening and the checks: the ending has to arrive inside
    // PlayMultiQuestion itself.
    Open(false);
    EXPECT_EQ(ends, std::vector<bool>{true});
    EXPECT_FALSE(menu->IsOpen());
}

}  // namespace
