/*
 * Shows exactly the listed parts; an empty list hides them all.
 */
#include "minigames/common/AnimatorParts.h"

#include <sstream>

void AnimatorParts::ShowParts(std::string names) {
    std::vector<std::string> shown;
    std::stringstream list(names);
    // Spaces are kept: "a, b" gives "a" and " b".
    for (std::string name; std::getline(list, name, ',');) shown.push_back(name);
    for (const auto& part : parts) {
        if (!part) continue;
        bool on = false;
        for (const std::string& name : shown) on = on || name == part->name;
        part->SetActive(on);
    }
}
