#pragma once

#include <string>

#include <nlohmann/json.hpp>

// A workplace tutorial for scenes written in a test: `entries` plain steps, each showing its
// next button, belonging to the scene "Test". `extra` adds fields to its TutManager.
inline nlohmann::json TutorialObject(int entries, nlohmann::json extra = nlohmann::json::object()) {
    nlohmann::json texts = nlohmann::json::array();
    for (int i = 0; i < entries; ++i)
        texts.push_back({{"tutText", "entry"}, {"shouldActivateNextButton", true}});
    nlohmann::json tutorial = {{"type", "TutManager"}, {"sceneName", "Test"}, {"texts", texts}};
    tutorial.update(extra);
    return {{"name", "Tutorial"}, {"components", {tutorial}}};
}
