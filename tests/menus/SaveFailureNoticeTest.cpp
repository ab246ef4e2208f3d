/*
 * Checks how a failed save is told to the player through the shared message box. Each test makes
 * the protected store refuse writes, saves through UserData, and steps frames so the notice can
 * react. The notice is given once in a run and waits while another box is on show.
 */
#include "menus/SaveFailureNotice.h"

#include <gtest/gtest.h>

#include <string>

#include "TestWorld.h"
#include "core/UserData.h"
#include "menus/MessageBox.h"
#include "platform/ui/Text.h"

namespace {

constexpr const char* kPanel = "Core/MessageBox/Window/Panel/";

// The core scene as the game ships it, on a store whose disk fills up.
class SaveFailureNoticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(w.LoadScene("Core"));
        w.Frames(2);
        box = MessageBox::Instance();
        ASSERT_NE(box, nullptr);
    }
    std::string Line(const char* name) {
        return w.Get<engine::Text>(std::string(kPanel) + name)->text;
    }

    TestWorld w;
    MessageBox* box = nullptr;
};

TEST_F(SaveFailureNoticeTest, TheFirstFailedSaveIsToldOnceInPersian) {
    // A successful save comes first, to show that saving alone does not raise the notice.
    ASSERT_TRUE(UserData::SetInt("Coin", 5));
    w.Frames(2);
    EXPECT_FALSE(box->IsShowing());

    w.protectedStore.FailWrites(true, "database or disk is full");
    EXPECT_FALSE(UserData::SetInt("Coin", 6));
    w.Frames(1);
    ASSERT_TRUE(box->IsShowing());
    EXPECT_EQ(Line("Up"), SaveFailureNotice::kLine1);
    EXPECT_EQ(Line("Down"), SaveFailureNotice::kLine2);
    // Count matches part of a log line, and the reason passed to FailWrites must appear in it.
    EXPECT_EQ(w.Count("progress is not being kept (database or disk is full)"), 1);
    ASSERT_TRUE(w.Tap(std::string(kPanel) + "Ok"));
    EXPECT_FALSE(box->IsShowing());

    // Later failures of the same run are not told again.
    EXPECT_FALSE(UserData::SetInt("Coin", 7));
    w.Frames(3);
    EXPECT_FALSE(box->IsShowing());
    EXPECT_EQ(w.Count("progress is not being kept"), 1);
}

// The failure happens while a question is open. Replacing the question would drop its callback, so
// the notice has to be held back over these three frames.
TEST_F(SaveFailureNoticeTest, ABoxAlreadyOnShowIsNotReplaced) {
    bool answered = false;
    box->AskMeessage("first", "second", [&](bool) { answered = true; });
    w.protectedStore.FailWrites(true);
    EXPECT_FALSE(UserData::SetBool("TelegramEarned", true));
    w.Frames(3);
    EXPECT_EQ(Line("Up"), "first");
    ASSERT_TRUE(w.Tap(std::string(kPanel) + "Yes"));
    EXPECT_TRUE(answered);
    // One frame after the question closes, the notice that was waiting takes the free box.
    w.Frames(1);
    ASSERT_TRUE(box->IsShowing());
    EXPECT_EQ(Line("Up"), SaveFailureNotice::kLine1);
}

}  // namespace
