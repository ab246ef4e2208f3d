#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Reflect.h"

// The Android market a build is made for; it picks the store and rating links.
enum class Stores : std::int32_t { CafeBazaar = 0, Myket = 1 };

template <>
struct engine::EnumNames<Stores> {
    static constexpr std::array<std::string_view, 2> names{"CafeBazaar", "Myket"};
};

// What the core object's NecessaryInfo carries, as the build's settings give it.
struct NecessaryValues {
    // The game's own page in each market (http or https), and where the player rates it: the
    // Myket page is opened as a web page, the CafeBazaar one is handed to the market app, so
    // it may also be a "bazaar:" address.
    std::string CafeBazaarLink;
    std::string MyketLink;
    std::string CafeBazaarRatePageUrl;
    std::string MyketRatePageUrl;
    // Coins granted once each by the free-coins page.
    std::int32_t FreeCoin_Telegram = 100;
    std::int32_t FreeCoin_Instagram = 100;
    std::int32_t FreeCoin_Share = 100;
};

// The build's settings, read once at start from content/config/settings.json: the target
// market and the values the core objects would otherwise carry in the scene (market links,
// free-coin amounts, music fades, rewarded-advert values). A field that is missing keeps the
// default written here; a field that is wrong is named in one error line and keeps it too.
//
//   {"Store": "CafeBazaar",
//    "NecessaryInfo": {"CafeBazaarLink": "https://...", "MyketLink": "https://...",
//                      "CafeBazaarRatePageUrl": "bazaar://...", "MyketRatePageUrl": "https://...",
//                      "FreeCoin_Telegram": 100, "FreeCoin_Instagram": 100, "FreeCoin_Share": 100},
//    "MainMusic": {"MaxVolume": 0.8, "FadeTime": 1.5},
//    "MainManager": {"AdReward_Delay": 120, "AdReward_Reward": 100},
//    "Backend": "https://..."}
struct GameSettings : NecessaryValues {
    Stores Store = Stores::CafeBazaar;

    float MaxVolume = 1;  // menu music at full level, 0..1
    float FadeTime = 1;   // seconds

    float AdReward_Delay = 0;  // seconds between two rewarded adverts
    std::int32_t AdReward_Reward = 100;

    // The game's backend and web host ("http://127.0.0.1:1337"); empty plays offline.
    std::string Backend;

    // The settings of this run; defaults until Load.
    static GameSettings& Current();
    static void Reset();

    // `j` read over the defaults; each bad field adds "<JSON pointer>: <problem>".
    static GameSettings FromJson(const nlohmann::json& j, std::vector<std::string>& problems);
    // Reads the file into Current(). A file that is missing, unreadable or wrong anywhere
    // gives one error line; false then.
    static bool Load(const std::filesystem::path& file);
};

// True for an address the CafeBazaar market app accepts as a rating page: "bazaar:" or a web
// page.
bool IsCafeBazaarPage(std::string_view url);
