/*
 * Checks when a sprite counts as being in view, and how a picture's size is read from the first
 * bytes of its file. The visibility test moves one sprite past a fixed camera, runs a frame after
 * each move, and compares both the sprite's own flag and the calls heard by a component on the
 * same object. The PictureSize tests hand over short headers built in memory, with no pixel data
 * behind them.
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

// Sits beside the sprite renderer on the same object and records the calls in order, so that a
// repeated or missing call shows up as well as a wrong one.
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
    // The sprite starts out of view at x 20. Starting unseen is no change, so no invisible call
    // may come.
    w.Frames(2);
    EXPECT_TRUE(watcher.heard.empty());
    EXPECT_FALSE(sprite->isVisible());

    struct Step {
        float x;
        bool visible;
    };
    // Half the picture's width (1.8) past the edge still shows a sliver of it.
    const Step steps[] = {{11.3f, true}, {11.5f, false}, {0, true}, {0, true}, {-11.5f, false}};
    // Only changes are expected to be heard, so the list is built from the transitions. The view
    // edge is 9.6 and half the picture 1.8, which puts the limit at 11.4: 11.3 is in and 11.5 is
    // out. The second step at 0 adds nothing, leaving visible, invisible, visible, invisible.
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
    w.Frames(1);
    sprite->SetEnabled(false);
    w.Frames(1);
    EXPECT_FALSE(sprite->isVisible());
    EXPECT_EQ(watcher.heard.back(), "invisible");
    // Without a camera nothing is in view.
    sprite->SetEnabled(true);
    // The sprite is enabled again at x 0, inside the former view, so the camera alone decides the
    // result of the next frame.
    w.Find("Camera")->SetActive(false);
    w.Frames(1);
    EXPECT_FALSE(sprite->isVisible());
}

TEST(PictureSize, FromHeadersOnly) {
    // The length 24 is given because the header holds zero bytes, at which a plain C string would
    // end. Width and height are the last two big-endian words: 0x0140 is 320 and 0xf0 is 240.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x01\x40\0\0\0\xf0", 24);
    EXPECT_EQ(PictureSize::FromPng(png), (Vec2{320, 240}));
    // Twenty bytes hold the whole width but none of the height, and half a size counts as no size.
    EXPECT_FALSE(PictureSize::FromPng(png.substr(0, 20)));
    struct Case {
        std::string svg;
        std::optional<Vec2> size;
    };
    // The second case has stroke-width before width, so an attribute must match by its whole name;
    // it also mixes quote styles, a px suffix and blanks around the equals sign. Percentages, a
    // lone viewBox and a root other than svg give no size.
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

// The format comes from the first bytes whatever the name, and the size from the header of
// that format; a header cut short gives the format without a size.
TEST(PictureSize, RasterHeadersGiveTheirFormatAndSize) {
    using F = PictureSize::Format;
    // Takes ints because values above 127 would be a narrowing error in a list of signed chars.
    const auto bytes = [](std::initializer_list<int> b) {
        std::string s;
        for (int c : b) s.push_back(static_cast<char>(c));
        return s;
    };
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x75\x30\0\0\x75\x30", 24);
    // A JPEG with an APP0 segment before its frame: 30000 high, 20000 wide.
    const std::string jpeg = bytes(
        {0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 'J', 'F', 0xFF, 0xC0, 0, 17, 8, 0x75, 0x30, 0x4E, 0x20, 3});
    // Sixteen zeros after the two letters bring the width to offset 18. The numbers are
    // little-endian: 0x0140 is 320, and 0xFFFFFF10 is -240, whose sign marks the row order and
    // must not reach the size.
    const std::string bmp = "BM" + std::string(16, '\0') +
                            bytes({0x40, 1, 0, 0, 0x10, 0xFF, 0xFF, 0xFF});  // 320 by -240
    struct Case {
        const char* what;
        std::string bytes;
        F format;
        std::optional<Vec2> size;
    };
    // Byte order differs by format: GIF is little-endian, QOI big-endian. Both WebP forms store
    // each side less one: the extended one in three bytes each (0x13F is 319, so 320), the
    // lossless one in 14 bits each, where 0x3BC13F splits into 319 and 239. A zero side gives a
    // known format without a size.
    const Case cases[] = {
        {"PNG", png, F::Png, Vec2{30000, 30000}},
        {"PNG cut short", png.substr(0, 20), F::Png, std::nullopt},
        {"JPEG", jpeg, F::Jpeg, Vec2{20000, 30000}},
        {"JPEG cut before its frame", jpeg.substr(0, 8), F::Jpeg, std::nullopt},
        {"GIF", "GIF89a" + bytes({0x40, 1, 0xF0, 0}), F::Gif, Vec2{320, 240}},
        {"BMP stored top-down", bmp, F::Bmp, Vec2{320, 240}},
        {"QOI", "qoif" + bytes({0, 0, 1, 0x40, 0, 0, 0, 0xF0}), F::Qoi, Vec2{320, 240}},
        {"WebP lossless",
         "RIFF" + std::string(4, '\0') + "WEBPVP8L" + std::string(5, '\0') +
             bytes({0x3F, 0xC1, 0x3B, 0}),
         F::Webp, Vec2{320, 240}},
        {"WebP extended",
         "RIFF" + std::string(4, '\0') + "WEBPVP8X" + std::string(8, '\0') +
             bytes({0x3F, 1, 0, 0xEF, 0, 0}),
         F::Webp, Vec2{320, 240}},
        {"zero width", "GIF87a" + bytes({0, 0, 0xF0, 0}), F::Gif, std::nullopt},
        {"TIFF", "II*\0" + std::string(8, '\0'), F::Unknown, std::nullopt},
        {"SVG text", "<svg width=\"3\" height=\"3\">", F::Unknown, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PictureSize::Header h = PictureSize::FromHeader(c.bytes);
        EXPECT_EQ(h.format, c.format);
        EXPECT_EQ(h.size, c.size);
    }
}

}  // namespace
