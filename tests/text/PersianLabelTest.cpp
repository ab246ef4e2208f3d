// A label marked Persian keeps the text it was given and draws it shaped, line by line.

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/ui/Text.h"
#include "text/PersianLang.h"

namespace {

TEST(PersianLabel, DrawsEachLineShapedAndKeepsTheGivenText) {
    TestWorld w;  // installs the game's shaping
    const std::string greeting = "سلام";
    const std::string shaped = PersianLang::GetText(greeting);
    struct Case {
        bool persian;
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {true, greeting, shaped},
        // Lines keep their order: shaping the whole text would put the last line first.
        {true, greeting + "\n" + "کوچه", shaped + "\n" + PersianLang::GetText("کوچه")},
        {true, "", ""},
        // A line that arrives already shaped is drawn as it is, not reversed a second time.
        {true, shaped + "\n" + greeting, shaped + "\n" + shaped},
        {false, greeting, greeting},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::GameObject& o = w.world().CreateObject("Label");
        auto& label = o.AddComponent<engine::Text>();
        label.persian = c.persian;
        label.SetText(c.text);
        EXPECT_EQ(label.text, c.text);
        EXPECT_EQ(label.Shown(), c.shown);
    }
}

TEST(PersianLabel, FollowsATextAssignedDirectlyAndTheMark) {
    TestWorld w;
    ASSERT_TRUE(w.LoadJson(
        {{"objects",
          {{{"name", "Sign"},
            {"components", {{{"type", "Text"}, {"text", "نان"}, {"persian", true}}}}}}}}));
    auto* label = w.Get<engine::Text>("Sign");
    EXPECT_EQ(label->Shown(), PersianLang::GetText("نان"));
    label->text = "شیر";
    EXPECT_EQ(label->Shown(), PersianLang::GetText("شیر"));
    label->SetPersian(false);
    EXPECT_EQ(label->Shown(), "شیر");
}

}  // namespace
