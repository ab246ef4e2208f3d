#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Component;
}

// Whether the installed version must be updated, may be, or is fine, from the remote
// configuration's "ForceUV" and "AvailableUV"; the last compulsory version is remembered, so it
// is still demanded on an offline start.
class ServerUpdate {
public:
    static std::string LastForce();
    static void SetLastForce(const std::string& version);

    // Calls `result` once, at once.
    static void CheckUpdates(const std::function<void(bool haveUpdate, bool force)>& result);
    static bool NewIsHigher(const std::string& currentV, const std::string& serverV);
    // The dot-separated numbers; a piece that is not a number reads as 0.
    static std::vector<int> GetNumbers(const std::string& version);

    // The prompt for a check's result: compulsory (OK, then the store page and quit) or
    // optional (yes opens the store page).
    static void ShowPrompt(const engine::Component& owner, bool haveUpdate, bool force);
};
