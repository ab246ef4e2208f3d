// The game's windows as the player sees them: every button of a window, and the cue under a
// line of dialogue that asks for a tap, lies inside the frame drawn on the window's picture and
// clear of the diamonds set on that frame.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiLayout.h"

namespace {

// A window picture's frame in the picture's own units: the inside of its gold line, and the
// diamonds on the line. The picture is stretched over its panel, and the frame with it.
struct FramedPicture {
    const char* sprite;
    float width, height;
    float inset;
    std::vector<engine::Rect> diamonds;
};

const FramedPicture kPictures[] = {
    {"art/panel.svg",
     1100,
     560,
     42,
     {{534, 26, 32, 28},
      {534, 506, 32, 28},
      {26, 64, 28, 32},
      {1046, 64, 28, 32},
      {26, 464, 28, 32},
      {1046, 464, 28, 32}}},
    // Its diamonds sit on the wood, outside the gold line.
    {"art/speech_box.svg", 1480, 320, 36, {}},
};

bool Inside(const engine::Rect& r, const engine::Rect& frame) {
    return r.x >= frame.x && r.y >= frame.y && r.x + r.width <= frame.x + frame.width &&
           r.y + r.height <= frame.y + frame.height;
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

std::string Describe(const engine::Rect& r) {
    return "(" + std::to_string(static_cast<int>(r.x)) + ", " +
           std::to_string(static_cast<int>(r.y)) + ") size " +
           std::to_string(static_cast<int>(r.width)) + "x" +
           std::to_string(static_cast<int>(r.height));
}

// The picture's rectangle `part` (in its own units) where the picture covers `panel`.
engine::Rect OnPanel(const engine::Rect& part, const FramedPicture& p, const engine::Rect& panel) {
    const float sx = panel.width / p.width, sy = panel.height / p.height;
    return {panel.x + part.x * sx, panel.y + part.y * sy, part.width * sx, part.height * sy};
}

const FramedPicture* PictureOf(const engine::GameObject& o) {
    const engine::Image* image = o.GetComponent<engine::Image>();
    for (const FramedPicture& p : kPictures) {
        if (image && image->sprite == p.sprite) return &p;
    }
    return nullptr;
}

// The pictures' frames are symmetric, so the layout's upward y needs no flip.
TEST(WindowFrames, EveryButtonOfAWindowLiesInsideItsFrame) {
    // Windows that must be among those checked, so that a renamed picture cannot empty the test.
    std::vector<std::string> expected = {
        "Core/MessageBox/Window/Panel", "Core/CurrencyShop/Window/Panel",
        "Core/Promotion/Banner/Panel",  "Core/Dialogue/Overlay/RightVision/Box",
        "Phone/Keypad/Panel",           "Phone/Gifts/Window/Panel",
        "Canvas/SelectEpisode/Panel",   "Canvas/Options/Panel",
        "Connection/Error/Panel",       "StoryInteraction/ShopPage/Panel",
        "Pause/Window/Panel",           "Canvas/TutPanel",
        "Canvas/PausePanel/Panel",
    };
    for (const char* scene : {"Core", "Menu", "Connection", "Story_City", "GamePlay_1",
                              "GamePlay_2", "GamePlay_3", "GamePlay_4", "GamePlay_5"}) {
        TestWorld w;
        ASSERT_TRUE(w.LoadScene(scene)) << scene;
        std::vector<engine::GameObject*> todo;
        for (engine::Scene* s : w.world().Scenes()) {
            for (const auto& root : s->Roots()) todo.push_back(root.get());
        }
        while (!todo.empty()) {
            engine::GameObject* window = todo.back();
            todo.pop_back();
            for (const auto& child : window->Children()) todo.push_back(child.get());
            const FramedPicture* picture = PictureOf(*window);
            if (!picture) continue;
            std::erase(expected, window->Path());
            const engine::Rect panel = engine::UiLayout::RectOf(*window);
            const float inset = picture->inset;
            const engine::Rect frame =
                OnPanel({inset, inset, picture->width - 2 * inset, picture->height - 2 * inset},
                        *picture, panel);
            // A window that is itself a button (a chest card, an advert) is checked in the
            // window around it.
            std::vector<engine::GameObject*> widgets;
            for (engine::Button* b : window->GetComponentsInChildren<engine::Button>(true)) {
                if (&b->gameObject() != window) widgets.push_back(&b->gameObject());
            }
            if (engine::GameObject* cue = window->Find("Cue")) widgets.push_back(cue);
            for (engine::GameObject* widget : widgets) {
                const engine::Rect r = engine::UiLayout::RectOf(*widget);
                EXPECT_TRUE(Inside(r, frame))
                    << scene << ": " << widget->Path() << " at " << Describe(r) << ", the frame of "
                    << window->Path() << " inside " << Describe(frame);
                for (const engine::Rect& diamond : picture->diamonds) {
                    const engine::Rect d = OnPanel(diamond, *picture, panel);
                    EXPECT_FALSE(Overlap(r, d))
                        << scene << ": " << widget->Path() << " at " << Describe(r)
                        << " covers a diamond of " << window->Path() << " at " << Describe(d);
                }
            }
        }
    }
    for (const std::string& path : expected) ADD_FAILURE() << "no framed window at " << path;
}

}  // namespace
