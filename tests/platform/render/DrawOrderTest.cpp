/*
 * Builds a scene of sprites and canvases and checks the order in which DrawOrder::WorldItems lists
 * them. Names turns the items into object names, so that one exact comparison covers sorting,
 * tie-breaking and which objects are left out.
 */
#include "platform/render/DrawOrder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"

namespace {

using nlohmann::json;

json Sprite(const std::string& name, int layer, int order, bool enabled = true) {
    return {{"name", name},
            {"components",
             {{{"type", "SpriteRenderer"},
               {"sortingLayer", layer},
               {"orderInLayer", order},
               {"enabled", enabled}}}}};
}

// An item refers to either a sprite or a canvas; when the sprite is null, the canvas is used.
std::vector<std::string> Names(engine::World& world) {
    std::vector<std::string> names;
    for (const auto& item : engine::DrawOrder::WorldItems(world)) {
        names.push_back(item.sprite ? item.sprite->gameObject().name
                                    : item.canvas->gameObject().name);
    }
    return names;
}

TEST(DrawOrder, ByLayerThenOrderThenSceneOrder) {
    TestWorld w;
    // Hidden and Off, at layers -5 and -3, would appear between InsideSign and Sky if inactive
    // objects or disabled renderers were listed.
    json hidden = Sprite("Hidden", -5, 0);
    hidden["active"] = false;
    json sign = {
        {"name", "Sign"},
        {"components", {{{"type", "Canvas"}, {"renderMode", "WorldSpace"}, {"sortingOrder", 2}}}},
        {"children", {Sprite("InsideSign", -9, 0)}}};
    json hud = {{"name", "Hud"}, {"components", {{{"type", "Canvas"}}}}};
    json street = Sprite("Street", 0, 0);
    // Children are sorted on their own values, not kept beside their parent: Shadow at 0/-1 comes
    // before Street, and Car at layer 1 comes last.
    street["children"] = {Sprite("Car", 1, 0), Sprite("Shadow", 0, -1), hidden};
    ASSERT_TRUE(w.LoadJson({{"objects",
                             {Sprite("Sky", -1, 0), street, Sprite("Lamp", 0, 5),
                              Sprite("Off", -3, 0, false), sign, hud, Sprite("Walker", 0, 0)}}}));
    // Ties (Street, Walker at 0/0) keep scene order; the world canvas sits at layer 0, order 2;
    // the screen canvas is not part of the world; a sprite under a canvas is still a sprite.
    EXPECT_THAT(Names(w.world()), ::testing::ElementsAre("InsideSign", "Sky", "Shadow", "Street",
                                                         "Walker", "Sign", "Lamp", "Car"));
}

}  // namespace
