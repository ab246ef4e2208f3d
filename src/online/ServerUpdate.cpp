/*
 * Compares the installed app version with the versions named in remote configuration and shows the
 * matching message box. CheckUpdates saves a compulsory version through UserData, compares dotted
 * numbers with NewIsHigher and hands two flags to its callback. ShowPrompt takes those flags and
 * picks between a message whose callback also quits and a question the player can decline.
 */
#include "online/ServerUpdate.h"

#include <algorithm>
#include <charconv>

#include "core/MainManager.h"
#include "core/SavedKeys.h"
#include "core/UserData.h"
#include "menus/MessageBox.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/OpenURL.h"
#include "platform/engine/Component.h"
#include "platform/engine/World.h"
#include "platform/services/AnalyticsClient.h"

namespace {

// Texts in display form.
constexpr const char* kForceLine1 = ".ﺖﺳﺍ ﺩﻮﺟﻮﻣ ﯼﺯﺎﺑ ﯼﺍﺮﺑ ﯼﺭﻭﺮﺿ ﯽﻧﺎﺳﺭﺯﻭﺮﺑ ﮏﯾ";
constexpr const char* kForceLine2 = ".ﺪﯿﻨﮐ ﯽﻧﺎﺳﺭﺯﻭﺮﺑ ﺍﺭ ﻥﺁ ﯼﺯﺎﺑ ﺯﺍ ﻩﺩﺎﻔﺘﺳﺍ ﯼﺍﺮﺑ ﺎﻔﻄﻟ";
constexpr const char* kOptionalLine1 = ".ﺖﺳﺍ ﺩﻮﺟﻮﻣ ﯼﺯﺎﺑ ﯼﺍﺮﺑ ﺪﯾﺪﺟ ﯽﻧﺎﺳﺭﺯﻭﺮﺑ ﮏﯾ";
constexpr const char* kOptionalLine2 = ".ﺪﯿﻨﮐ ﯽﻧﺎﺳﺭﺯﻭﺮﺑ ﺍﺭ ﯼﺯﺎﺑ ﻪﮐ ﻢﯿﻨﮑﯿﻣ ﺩﺎﻬﻨﺸﯿﭘ ﺮﺘﻬﺑ ﻪﺑﺮﺠﺗ ﯼﺍﺮﺑ";

std::string Remote(std::string_view key) {
    return services::Analytics::Client().GetRemoteConfigsValueAsString(key, "");
}

// The first erase empties text made only of spaces, so the second then works on an empty range.
// The predicate takes unsigned char because std::isspace is undefined for negative values.
std::string Trimmed(std::string text) {
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
    return text;
}

}  // namespace

std::string ServerUpdate::LastForce() {
    return UserData::GetString(SavedKeys::GameLastForceVersion, "");
}

void ServerUpdate::SetLastForce(const std::string& version) {
    UserData::SetString(SavedKeys::GameLastForceVersion, version);
}

std::vector<int> ServerUpdate::GetNumbers(const std::string& version) {
    std::vector<int> numbers;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = version.find('.', start);
        // At the last piece the count is npos, which substr reads as "to the end". "1.2.10" gives
        // 1, 2, 10, and an empty string gives the single number 0.
        const std::string piece =
            version.substr(start, dot == std::string::npos ? dot : dot - start);
        // from_chars leaves n untouched when it fails, so text or a number too large for int stays
        // 0. It stops at the first non-digit: "3b" reads as 3.
        int n = 0;
        std::from_chars(piece.data(), piece.data() + piece.size(), n);
        numbers.push_back(n);
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return numbers;
}

bool ServerUpdate::NewIsHigher(const std::string& currentV, const std::string& serverV) {
    const auto current = GetNumbers(currentV);
    const auto server = GetNumbers(serverV);
    // A missing component counts as 0, so 1.2 against 1.2.1 is an update.
    const std::size_t n = std::max(current.size(), server.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int c = i < current.size() ? current[i] : 0;
        const int s = i < server.size() ? server[i] : 0;
        // The first differing component decides, so 1.10 is higher than 1.9.5 because 10 > 9.
        // Comparing the strings would say the opposite.
        if (c != s) return s > c;
    }
    return false;
}

void ServerUpdate::CheckUpdates(const std::function<void(bool, bool)>& result) {
    const std::string force = Remote("ForceUV");
    // Saved before LastForce is read below, so a newly received version counts in this same check.
    // An empty answer leaves the stored one in place.
    if (!force.empty()) SetLastForce(force);
    const std::string available = Remote("AvailableUV");
    const std::string& installed = device::DeviceInfo::AppVersion();
    const std::string last = LastForce();
    bool have = false, compulsory = false;
    if (!last.empty() && NewIsHigher(installed, last)) {
        have = compulsory = true;
    } else if (!force.empty() && NewIsHigher(installed, available)) {
        have = true;
    }
    if (result) result(have, compulsory);
}

void ServerUpdate::ShowPrompt(const engine::Component& owner, bool haveUpdate, bool force) {
    if (!haveUpdate) return;
    std::string url = Remote("UpdateURL");
    std::string lowered = Trimmed(url);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (url.empty() || lowered == "none") {
        if (MainManager* main = MainManager::Instance()) url = main->GetStoreURL();
    }
    MessageBox* box = MessageBox::Instance();
    if (!box) return;
    if (force) {
        box->ShowMessage(
            kForceLine1, kForceLine2,
            [url] {
                // The url is captured by value because the local is gone once ShowPrompt returns.
                device::OpenURL(url);
                if (engine::World* world = engine::World::TryCurrent()) world->RequestQuit();
            },
            &owner);
    } else {
        box->AskMeessage(
            kOptionalLine1, kOptionalLine2,
            [url](bool yes) {
                if (yes) device::OpenURL(url);
            },
            &owner);
    }
}
