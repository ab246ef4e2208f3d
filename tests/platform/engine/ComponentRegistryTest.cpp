#include <gtest/gtest.h>

#include "platform/engine/ComponentRegistry.h"

namespace {

int described = 0;

class Lamp : public engine::Component {
public:
    bool lit = false;
    void Light() { lit = true; }
    static void Describe(engine::Fields<Lamp>& f) {
        ++described;
        f.Field("lit", &Lamp::lit).Action("Light", &Lamp::Light);
    }
};

class Candle : public engine::Component {};

// A type is described when it is first looked up, once, by name or by type alike; what a
// registration made is what every look-up finds.
TEST(ComponentRegistryTest, ATypeIsDescribedOnItsFirstLookUpOnly) {
    engine::ComponentRegistry registry;
    registry.Register<Lamp>("Lamp");
    registry.Register<Candle>("Lamp");  // a second registration of the name is ignored
    EXPECT_EQ(described, 0) << "registering describes nothing";

    const engine::ComponentType* byType = registry.FindByType(typeid(Lamp));
    ASSERT_NE(byType, nullptr);
    EXPECT_EQ(described, 1);
    EXPECT_EQ(byType->name, "Lamp");
    ASSERT_EQ(byType->fields->size(), 1u);
    EXPECT_EQ(byType->fields->front().name, "lit");

    EXPECT_EQ(registry.Find("Lamp"), byType);
    EXPECT_EQ(registry.FindByType(typeid(Candle)), nullptr);
    EXPECT_EQ(registry.Find("Candle"), nullptr);
    EXPECT_EQ(described, 1) << "described once";

    const auto lamp = byType->create();
    ASSERT_NE(dynamic_cast<Lamp*>(lamp.get()), nullptr);
    const engine::ActionInfo* light = byType->FindAction("Light");
    ASSERT_NE(light, nullptr);
    light->call(byType->cast(*lamp), nullptr);
    EXPECT_TRUE(static_cast<Lamp&>(*lamp).lit);
}

}  // namespace
