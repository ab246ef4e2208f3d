#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace {

// A fingertip on a phone: 80 of the screen's 1080 rows, about 5 mm.
constexpr float kFingerRows = 80;

struct Workplace {
    const char* scene;
    std::vector<const char*> objects;  // every pickable object, station and counter
};

const Workplace kWorkplaces[] = {
    {"GamePlay_1",
     {"Racks/MopRack/Mop", "Racks/GlassRack/Spray", "Places/Floor1", "Places/Floor2",
      "Places/Floor3", "Places/Floor4", "Places/Window1", "Places/Window2", "Places/Window3",
      "Places/Window4"}},
    {"GamePlay_2",
     {"Desk", "Counters/Hanger", "Counters/Folded", "Counters/Bag", "Stations/Washer",
      "Stations/Press", "Stations/Sewing"}},
    {"GamePlay_3",
     {"Desk", "Inspection", "Security", "Counters/Counter1", "Counters/Counter2",
      "Counters/Counter3"}},
    {"GamePlay_4",
     {"Desk", "Inspection", "Counters/Counter1", "Counters/Counter2", "Counters/Counter3"}},
    {"GamePlay_5",
     {"Machines/Meter1", "Machines/Tank1", "Machines/Pipe1", "Machines/Pipe2", "Machines/Tank2",
      "Machines/Meter2", "Machines/Pipe3", "Rack/Wrench", "Rack/Screwdriver", "Rack/Glove"}},
};

// The action button for an object shows once the figure's trigger touches the object's. Walking
// up to any of them, the figure's centre is then still at least a fingertip away from the
// object as drawn, and the figure's trigger reaches it at the height it walks at.
TEST(WorkplaceReach, TheButtonShowsAFingertipBeforeTheFigureReachesAnObject) {
    for (const Workplace& place : kWorkplaces) {
        TestWorld w;
        ASSERT_TRUE(w.LoadScene(place.scene)) << place.scene;
        const engine::Camera* camera = w.Get<engine::Camera>("Camera");
        const engine::Collider2D* figure = w.Get<engine::Collider2D>("Figure");
        ASSERT_TRUE(camera && figure) << place.scene;
        const float finger = kFingerRows * camera->ViewHeight() / 1080;
        const engine::Rect f = figure->WorldRect();
        for (const char* path : place.objects) {
            SCOPED_TRACE(std::string(place.scene) + ": " + path);
            const engine::Collider2D* object = w.Get<engine::Collider2D>(path);
            ASSERT_NE(object, nullptr);
            const engine::Rect c = object->WorldRect();
            const engine::SpriteRenderer* sprite = w.Get<engine::SpriteRenderer>(path);
            const engine::Rect drawn = sprite ? sprite->WorldBounds() : c;
            const float centre = c.x + c.width / 2;
            // From the collider's centre: where the button shows, and where the drawing ends.
            const float shows = f.width / 2 + c.width / 2;
            const float edge = std::max(drawn.x + drawn.width - centre, centre - drawn.x);
            EXPECT_GE(shows - edge, finger - 1e-4f)
                << "the button shows " << shows - edge << " units from the drawn object";
            EXPECT_TRUE(f.y < c.y + c.height && c.y < f.y + f.height)
                << "the figure's trigger passes above or below it";
        }
    }
}

}  // namespace
