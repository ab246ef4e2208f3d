/*
 * Checks when a sprite counts as in view and how picture sizes are read from file headers. The
 * visibility test moves a sprite through the camera's view, runs a frame after each change, and
 * compares both the sprite's own flag and the messages a Watcher on the same object has recorded.
 * The size test needs no world, only bytes and text.
 */
#include "platform/render/VisibilitySystem.h"

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/render/PictureSize.h"
#include "platform/render/SpriteRenderer.h"

namespace {

using engine::PictureSize;
using engine::Vec2;
using nlohmann::json;

// Keeps the messages in order of arrival, so a repeated or missing one shows up as well as a wrong
// one.
class Watcher : public engine::Component {
public:
    std::vector<std::string> heard;
    void OnBecameVisible() override { heard.push_back("visible"); }
    void OnBecameInvisible() override { heard.push_back("invisible"); }
};

TEST(Visibility, SpritesHearWhenTheyEnterAndLeaveTheView) {
    TestWorld w;
    // The view spans x -9.6..9.6, y -5.4..5.4; button.svg is 360x120 pixels, 3.6x1.2 units.
    ASSERT_TRUE(w.LoadJson(json::parse(R"({"objects": [
      {"name": "Camera", "components": [{"type": "Camera", "orthographicSize": 5.4}]},
      {"name": "Place", "transform": {"position": [20, 0]},
       "components": [{"type": "SpriteRenderer", "sprite": "art/button.svg"}]}]})")));
    engine::GameObject* place = w.Find("Place");
    auto& watcher = place->AddComponent<Watcher>();
    auto* sprite = place->GetComponent<engine::SpriteRenderer>();
    w.Frames(2);
    // A sprite that starts out of view is not told that it became invisible; only a change is
    // reported.
    EXPECT_TRUE(watcher.heard.empty());
    EXPECT_FALSE(sprite->isVisible());

    struct Step {
        float x;
        bool visible;
    };
    // Half the picture's width (1.8) past the edge still shows a sliver of it.
    const Step steps[] = {{11.3f, true}, {11.5f, false}, {0, true}, {0, true}, {-11.5f, false}};
    // Built from changes alone: the second step at x 0 adds nothing, so five steps give four
    // messages.
    std::vector<std::string> expected;
    bool was = false;
    for (const Step& s : steps) {
        place->transform.localPosition = {s.x, 0};
        w.Frames(1);
        if (s.visible != was) expected.push_back(s.visible ? "visible" : "invisible");
        was = s.visible;
        EXPECT_EQ(sprite->isVisible(), s.visible) << s.x;
    }
    EXPECT_EQ(watcher.heard, expected);

    // In view but switched off: out of view.
    place->transform.localPosition = {0, 0};
    // This frame makes the sprite visible again, so the last message checked below can only come
    // from switching it off.
    w.Frames(1);
    sprite->SetEnabled(false);
    w.Frames(1);
    EXPECT_FALSE(sprite->isVisible());
    EXPECT_EQ(watcher.heard.back(), "invisible");
    // Without a camera nothing is in view.
    sprite->SetEnabled(true);
    w.Find("Camera")->SetActive(false);
    w.Frames(1);
    EXPECT_FALSE(sprite->isVisible());
}

TEST(PictureSize, FromHeadersOnly) {
    // The length is given because the literal holds zero bytes. Width and height are the last two
    // big-endian words, 0x0140 = 320 and 0x00f0 = 240; cut to 20 bytes, the height is gone and
    // there is no size.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x01\x40\0\0\0\xf0", 24);
    EXPECT_EQ(PictureSize::FromPng(png), (Vec2{320, 240}));
    EXPECT_FALSE(PictureSize::FromPng(png.substr(0, 20)));
    struct Case {
        std::string svg;
        std::optional<Vec2> size;
    };
    // Only width and height on the svg tag itself count: stroke-width is not mistaken for width,
    // and percentages or a lone viewBox give no size.
    const Case cases[] = {
        {R"(<?xml version="1.0"?><svg xmlns="x" width="64" height="32">)", Vec2{64, 32}},
        {"<svg\n  stroke-width='3' width='12.5px' height = \"8\">", Vec2{12.5f, 8}},
        {R"(<svg width="100%" height="100%">)", std::nullopt},
        {R"(<svg viewBox="0 0 10 10">)", std::nullopt},
        {R"(<rect width="5" height="5"/>)", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.svg);
        EXPECT_EQ(PictureSize::FromSvg(c.svg), c.size);
    }
}

}  // namespace
