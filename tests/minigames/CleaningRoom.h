#pragma once

#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "addons/TutManager.h"
#include "minigames/cleaning/Cleaner.h"
#include "minigames/cleaning/DirtProducer.h"
#include "minigames/common/PickManager.h"

// tests/fixtures/CleaningRoom.json: a figure with both tools to its sides, two floor places and
// a window near it (in view), and far places of every kind out of view; its tutorial belongs to
// the scene "Test".
class CleaningRoom : public ::testing::Test {
public:
    void Load(bool tutorial = false, const std::function<void(nlohmann::json&)>& edit = {}) {
        if (!tutorial) w.plain.SetInt("Test", 1);
        std::ifstream file(std::string(KOOCHEH_FIXTURES_DIR) + "/CleaningRoom.json");
        nlohmann::json scene = nlohmann::json::parse(file);
        if (edit) edit(scene);
        ASSERT_TRUE(w.LoadJson(scene, "Test"));
        w.Frames(2);
    }
    // Puts the figure at x (the kinematic body follows) and lets the triggers report.
    void MoveTo(float x) {
        w.Find("Figure")->transform.SetPosition({x, 0});
        w.Frames(2);
    }
    void TakeTool(const std::string& tool) {
        MoveTo(tool == "Mop" ? 3.0f : -3.0f);
        ASSERT_TRUE(w.Tap("Canvas/Pick")) << "no pick button at " << tool;
        w.Frames(1);
        MoveTo(0);
    }
    DirtProducer& Place(const std::string& name) { return *w.Get<DirtProducer>("Places/" + name); }
    Cleaner& cleaner() { return *w.Get<Cleaner>("Figure"); }
    float BarFill() { return w.Get<engine::Image>("Bar/Fill")->fillAmount; }
    bool Active(const std::string& path) { return w.Find(path)->activeInHierarchy(); }

    TestWorld w;
};
