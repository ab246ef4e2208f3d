/*
 * Covers gifts in two layers: the parser that turns a reply body into gift slots, and the window
 * that posts a code, shows a page for the answer and hands out what is collected. Parser tests
 * pass text in directly. Window tests load the phone prefab, script the network's answer before
 * activating the window, then run frames so the answer can arrive. A listener on OnCollected
 * records the grants, which lets a test tell showing a gift from granting it.
 */
#include "online/Gifts.h"

#include <gtest/gtest.h>

#include "FakeHttp.h"
#include "TestWorld.h"
#include "platform/services/GameBackend.h"

namespace {

using NorvaGames::GiftSlots;
using NorvaGames::ParseGiftReply;

// Numbers the items from 1, so a test can see which records were kept and in what order.
// Records(2) gives "done", then category -1 with item 1, then category -1 with item 2, each closed
// by its --- line.
std::string Records(int count) {
    std::string body = "done\n";
    for (int i = 1; i <= count; ++i)
        body += "-1\n" + std::to_string(i) + "\nreason " + std::to_string(i) + "\n---\n";
    return body;
}

TEST(GiftReply, ReadsUpToTenRecordsInReplyOrder) {
    struct Case {
        const char* name;
        std::string body;
        bool accepted;
        int gifts;
    };
    // Acceptance depends on the first line and not on the gifts: "done" alone is accepted with
    // none. A record counts once its --- line is reached, and one with a bad number is skipped
    // without stopping the next, so that case yields 1.
    const Case cases[] = {
        {"not done", "error\n-1\n500\n---\n", false, 0},
        {"done alone", "done", true, 0},
        {"done in any case, with spaces", "  DONE \r\n702\n0\n---\r\n", true, 1},
        {"ten", Records(10), true, 10},
        {"eleven: the last is dropped", Records(11), true, 10},
        {"a record cut short before its ---", "done\n-1\n500\nreason\n", true, 0},
        {"numbers that are not numbers", "done\nabc\n500\n---\n-1\n20\n---\n", true, 1},
        {"empty", "", false, 0},
    };
    for (const Case& c : cases) {
        TestWorld w;
        GiftSlots gifts{};
        EXPECT_EQ(ParseGiftReply(c.body, gifts), c.accepted) << c.name;
        int full = 0;
        for (const auto& g : gifts) full += g.isFull;
        EXPECT_EQ(full, c.gifts) << c.name;
    }
    // The count alone would not show which of the eleven was dropped; items 1 and 10 in the first
    // and last slots prove it was the eleventh.
    GiftSlots gifts{};
    ParseGiftReply(Records(11), gifts);
    EXPECT_EQ(gifts[0].ItemID, 1);
    EXPECT_EQ(gifts[9].ItemID, 10);
}

TEST(GiftReply, ReasonLinesJoinWithLineBreaks) {
    GiftSlots gifts{};
    ASSERT_TRUE(ParseGiftReply("done\n-1\n500\nfirst\nsecond\n---\n", gifts));
    EXPECT_EQ(gifts[0].CategoryID, -1);
    EXPECT_EQ(gifts[0].Reason, "first\nsecond");
}

class GiftsWindowTest : public ::testing::Test {
protected:
    GiftsWindowTest() : backend("http://backend.test") {
        services::GameBackend::Install(&backend);
        EXPECT_TRUE(
            w.LoadJson({{"objects", {{{"prefab", "prefabs/Phone.json"}, {"name", "Phone"}}}}}));
        window = w.Get<NorvaGames::GiftsWindow>("Phone/Gifts");
        // Stores category and item in the order granted, so tests can check when a grant happens
        // as well as what it holds.
        NorvaGames::FetchGifts::OnCollected.Add(
            *window, [this](int c, int i) { granted.emplace_back(c, i); });
    }
    bool Showing(const std::string& page) {
        return w.Find("Phone/Gifts/Window/Panel/" + page)->activeSelf();
    }
    std::string ErrorText() {
        return w.Get<engine::Text>("Phone/Gifts/Window/Panel/Error/Text")->text;
    }

    TestWorld w;
    FakeHttp http;
    services::GameBackend backend;
    NorvaGames::GiftsWindow* window = nullptr;
    std::vector<std::pair<int, int>> granted;
};

TEST_F(GiftsWindowTest, GiftsAreGrantedWhenCollectedOneAfterAnother) {
    http.Reply("POST", "/_webservices/gift.php", 200, "done\n-1\n500\nfor you\n---\n999\n3\n---\n");
    window->Activate("*1#");
    EXPECT_TRUE(Showing("Waiting"));
    w.Frames(2);
    ASSERT_TRUE(Showing("Card"));
    // The code is form-encoded: * becomes %2A and # becomes %23, so *1# is sent as %2A1%23.
    EXPECT_EQ(http.sent.back().body, "email=%2A1%23");
    EXPECT_TRUE(granted.empty()) << "nothing is granted on show";
    EXPECT_TRUE(w.Tap("Phone/Gifts/Window/Panel/Card/Collect"));
    EXPECT_TRUE(Showing("Card")) << "the next gift, a category with no entry, still shows";
    EXPECT_TRUE(w.Tap("Phone/Gifts/Window/Panel/Card/Collect"));
    EXPECT_FALSE(w.Find("Phone/Gifts/Window")->activeSelf()) << "the last gift closes the window";
    EXPECT_EQ(granted, (std::vector<std::pair<int, int>>{{-1, 500}, {999, 3}}));
}

TEST_F(GiftsWindowTest, TransportErrorsAreToldByKindAndARetryPostsTheSameCode) {
    struct Case {
        std::string error;
        std::string text;
    };
    // The expected texts are read from the loaded component, so rewording them in the prefab does
    // not break this test.
    auto* fetch = w.Get<NorvaGames::FetchGifts>("Phone");
    // The first two messages are told apart by their wording; the timeout matches neither kind and
    // gets the general text.
    const Case cases[] = {
        {"Could not resolve host: x", fetch->noInternetErrorMessage},
        {"Failed to connect: Couldn't connect to server", fetch->serverNotAvailableErrorMessage},
        {"Operation timed out after 15000 milliseconds", fetch->generalErrorMessage}};
    for (const Case& c : cases) {
        http.Fail("POST", "/gift.php", c.error);
        window->Activate("*2#");
        w.Frames(2);
        EXPECT_TRUE(Showing("Error")) << c.error;
        EXPECT_EQ(ErrorText(), c.text) << c.error;
    }
    http.Reply("POST", "/gift.php", 200, "done\n");
    // Retry is given no code, so the window must have kept the one from the last Activate, as the
    // posted body shows.
    EXPECT_TRUE(w.Tap("Phone/Gifts/Window/Panel/Error/Retry"));
    w.Frames(2);
    EXPECT_TRUE(Showing("NoGifts"));
    EXPECT_EQ(http.sent.back().body, "email=%2A2%23");
}

TEST_F(GiftsWindowTest, AnAnswerAfterTheWindowClosedIsDroppedAndARefusalShowsNoEarlierGifts) {
    http.Reply("POST", "/gift.php", 200, "done\n-1\n500\n---\n");
    window->Activate("*3#");
    // Closing before any frame has run leaves the request unanswered, so its reply arrives at a
    // closed window and must not open it again.
    window->Deactivate();
    w.Frames(2);
    EXPECT_FALSE(w.Find("Phone/Gifts/Window")->activeSelf());
    window->Activate("*3#");
    w.Frames(2);
    ASSERT_TRUE(Showing("Card"));
    // The refusal follows a reply that did hold a gift, so a card here would mean slots left over
    // from the earlier answer.
    http.Reply("POST", "/gift.php", 200, "refused\n");
    window->Activate("*3#");
    w.Frames(2);
    EXPECT_TRUE(Showing("NoGifts"));
    EXPECT_FALSE(Showing("Card"));
}

TEST_F(GiftsWindowTest, TheKeypadTakesTwentyKeysAndDialsOnlyAStarCode) {
    auto* phone = w.Get<NorvaGames::Phone>("Phone/Keypad");
    auto* screen = w.Get<engine::Text>("Phone/Keypad/Panel/Screen/Text");
    phone->Activate();
    phone->KeypadButton_Click("5");
    phone->DialButton_Click();
    w.Frames(2);
    EXPECT_TRUE(http.sent.empty()) << "a code without a leading * sends nothing";
    phone->ResetButton_Click();
    // Of 25 presses the last five meet the limit of 20 and are refused with a log line. Backspace
    // then gives 19, so the refused keys were not kept anywhere.
    for (int i = 0; i < 25; ++i) phone->KeypadButton_Click("*");
    EXPECT_EQ(screen->text.size(), 20u);
    EXPECT_TRUE(w.Logged("screen is full"));
    phone->BackSpaceButton_Click();
    EXPECT_EQ(screen->text.size(), 19u);
}

}  // namespace
