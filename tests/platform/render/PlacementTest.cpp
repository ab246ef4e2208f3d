/*
 * Checks the arithmetic that takes a rectangle or an object to the place where it is drawn. FillOf
 * cuts a rectangle and its picture down to a filled fraction; PlaceRect scales, turns and moves a
 * rectangle by a Placement. For canvas objects that placement comes from UiMotion and is applied
 * to the UiLayout rectangle, while WorldPlacement is probed directly with Apply. The scene tests
 * load a small object tree from JSON into a TestWorld and compare with positions worked out by
 * hand, with y pointing up and angles in degrees, anticlockwise.
 */
#include "platform/render/Placement.h"

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/anim/Animator.h"
#include "platform/ui/UiLayout.h"

namespace {

using engine::FillOf;
using engine::Image;
using engine::Placement;
using engine::PlaceRect;
using engine::Rect;
using engine::Vec2;
using nlohmann::json;

// Floats near 1000 are spaced about 0.00006 apart, so a tolerance of 0.001 absorbs several
// roundings yet still catches any visible shift. The checks are not fatal, so one run reports all
// the fields that differ.
void ExpectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.width, want.width, 1e-3f);
    EXPECT_NEAR(got.height, want.height, 1e-3f);
}

TEST(FillOf, ShowsTheFractionFromTheOriginAndTheMatchingPartOfThePicture) {
    const Rect r{100, 200, 400, 100};
    struct Case {
        Image::FillOrigin origin;
        float amount;
        Rect rect, source;  // source rows run from the picture's top
    };
    // The rectangle has y up while the source counts rows from the top, so the two run opposite
    // ways: a quarter from the bottom keeps y 200..225 but source rows 0.75..1. Amounts are
    // clamped to 0..1: 3 shows everything, and -1 from the top leaves a strip of no height at y
    // 300.
    const Case cases[] = {
        {Image::FillOrigin::Left, 0.25f, {100, 200, 100, 100}, {0, 0, 0.25f, 1}},
        {Image::FillOrigin::Right, 0.25f, {400, 200, 100, 100}, {0.75f, 0, 0.25f, 1}},
        {Image::FillOrigin::Bottom, 0.25f, {100, 200, 400, 25}, {0, 0.75f, 1, 0.25f}},
        {Image::FillOrigin::Top, 0.25f, {100, 275, 400, 25}, {0, 0, 1, 0.25f}},
        {Image::FillOrigin::Left, 3.0f, {100, 200, 400, 100}, {0, 0, 1, 1}},
        {Image::FillOrigin::Top, -1.0f, {100, 300, 400, 0}, {0, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.origin));
        const auto part = FillOf(r, c.amount, c.origin);
        ExpectRect(part.rect, c.rect);
        ExpectRect(part.source, c.source);
    }
}

TEST(PlaceRect, MirrorsOnNegativeScaleAndTurnsAboutTheOrigin) {
    const Placement p{{1000, 500}, {-2, 0.5f}, 90};
    const auto q = PlaceRect(p, {10, 0, 20, 40});  // centre (20, 20)
    // Scaled to (-40, 10), turned a quarter anticlockwise to (-10, -40), moved.
    EXPECT_NEAR(q.center.x, 990, 1e-3f);
    EXPECT_NEAR(q.center.y, 460, 1e-3f);
    // The size stays positive, 20 * |-2| = 40 by 40 * 0.5 = 20, and the minus sign survives only
    // as flipX.
    EXPECT_FLOAT_EQ(q.size.x, 40);
    EXPECT_FLOAT_EQ(q.size.y, 20);
    EXPECT_FLOAT_EQ(q.angle, 90);
    EXPECT_TRUE(q.flipX);
    EXPECT_FALSE(q.flipY);
}

// An animator whose current state holds its tracks at fixed values.
json Animated(std::map<std::string, float> values) {
    // Made an array from the start, so that an empty map gives an empty track list and not a JSON
    // null.
    json tracks = json::array();
    for (const auto& [property, v] : values)
        tracks.push_back({{"property", property}, {"keys", {{0, v}}}});
    return {{"type", "Animator"},
            {"controller", {{"states", {{{"name", "Hold"}, {"length", 1}, {"tracks", tracks}}}}}}};
}

TEST(UiMotion, AnimatedOffsetAndScaleMoveTheWholeSubtreeAboutThePivot) {
    TestWorld w;
    json animator = Animated({{"scaleX", 2}, {"scaleY", 2}, {"offsetX", 30}});
    // Switched off before loading, so the first readings below show the layout at rest.
    animator["enabled"] = false;
    ASSERT_TRUE(w.LoadJson(json{
        {"objects",
         json::array(
             {{{"name", "Canvas"},
               {"components", json::array({{{"type", "Canvas"}}})},
               {"children",
                json::array(
                    {{{"name", "Panel"},
                      {"components",
                       json::array(
                           {{{"type", "RectTransform"}, {"sizeDelta", {400, 200}}}, animator})},
                      {"children",
                       json::array({{{"name", "Label"},
                                     {"components",
                                      json::array({{{"type", "RectTransform"},
                                                    {"anchoredPosition", {100, 0}},
                                                    {"sizeDelta", {100, 50}}}})}}})}}})}}})}}));
    engine::GameObject* label = w.Find("Canvas/Panel/Label");
    const Rect layout = engine::UiLayout::RectOf(*label);
    // The panel is centred on the canvas at (960, 540). The label's centre lies 100 to the right,
    // at (1060, 540), which puts its lower left corner at (1010, 515).
    ExpectRect(layout, {1010, 515, 100, 50});
    // With the animator off nothing moves.
    EXPECT_NEAR(PlaceRect(engine::UiMotion(*label, true), layout).center.x, 1060, 1e-3f);

    // On, the panel doubles about its centre (960, 540) and moves 30 right, the label with it.
    w.Get<engine::Animator>("Canvas/Panel")->SetEnabled(true);
    // The layout rectangle is the one read before the animator came on; the motion is applied on
    // top of it. No frame runs between switching on and reading.
    const auto q = PlaceRect(engine::UiMotion(*label, true), layout);
    EXPECT_NEAR(q.center.x, 960 + 2 * 100 + 30, 1e-3f);
    EXPECT_NEAR(q.center.y, 540, 1e-3f);
    EXPECT_FLOAT_EQ(q.size.x, 200);
    EXPECT_FLOAT_EQ(q.size.y, 100);
}

TEST(UiMotion, ALaidOutObjectTurnsAndScalesByItsTransformAboutItsPivot) {
    TestWorld w;
    ASSERT_TRUE(w.LoadJson(json{
        {"objects",
         json::array(
             {{{"name", "Canvas"},
               {"components", json::array({{{"type", "Canvas"}}})},
               {"children",
                json::array(
                    {{{"name", "Tab"},
                      {"components", json::array({{{"type", "RectTransform"},
                                                   {"anchoredPosition", {100, 0}},
                                                   {"sizeDelta", {200, 100}}}})},
                      {"children",
                       json::array({{{"name", "Label"},
                                     {"components",
                                      json::array({{{"type", "RectTransform"},
                                                    {"anchoredPosition", {50, 0}},
                                                    {"sizeDelta", {40, 20}}}})}}})}}})}}})}}));
    engine::GameObject* tab = w.Find("Canvas/Tab");
    tab->transform.localRotation = 90;
    tab->transform.localScale = {1.5f, 1.5f};
    // The tab's centre (1060, 540) stays; its label, 50 to the right, turns to 75 above it.
    const engine::GameObject* label = w.Find("Canvas/Tab/Label");
    // The expected values need a layout rectangle that leaves the tab's rotation and scale out,
    // with the label centred at (1110, 540). UiMotion then turns the offset (50, 0) into (0, 75);
    // if the layout held the turn as well, it would count twice.
    const auto q = PlaceRect(engine::UiMotion(*label, true), engine::UiLayout::RectOf(*label));
    EXPECT_NEAR(q.center.x, 1060, 1e-3f);
    EXPECT_NEAR(q.center.y, 540 + 75, 1e-3f);
    EXPECT_FLOAT_EQ(q.angle, 90);
    EXPECT_FLOAT_EQ(q.size.x, 60);
}

TEST(WorldPlacement, ChainsTransformsWithAnimatedMotion) {
    TestWorld w;
    json parent = {{"name", "Parent"},
                   {"transform", {{"position", {10, 0}}, {"rotation", 90}, {"scale", {2, 2}}}},
                   {"components", json::array({
                                      Animated({{"offsetY", 5}}),
                                  })},
                   {"children", {{{"name", "Child"}, {"transform", {{"position", {1, 0}}}}}}}};
    ASSERT_TRUE(w.LoadJson({{"objects", {parent}}}));
    w.Frames(1);
    const Placement p = engine::WorldPlacement(*w.Find("Parent/Child"));
    // The parent sits at (10, 5); the child one unit along its turned, doubled x axis.
    const Vec2 origin = p.Apply({0, 0});
    // The child's (1, 0) doubles to (2, 0), turns to (0, 2) and lands on (10, 5 + 2). The animated
    // offset of 5 is added unturned and unscaled, since the parent's own rotation and scale act
    // only on what lies below it.
    EXPECT_NEAR(origin.x, 10, 1e-4f);
    EXPECT_NEAR(origin.y, 7, 1e-4f);
    EXPECT_FLOAT_EQ(p.angle, 90);
    EXPECT_EQ(p.scale, (Vec2{2, 2}));
}

}  // namespace
