/*
 * Turns the settings JSON into one process-wide GameSettings value. Load reads the file and passes
 * the parsed JSON to FromJson, which starts from a default object and lets a Reader overwrite it
 * field by field. A value that fails its check leaves its field alone and adds a line to a shared
 * problem list, so one mistake never costs the other fields. Load then replaces the current
 * settings and joins the problems into a single log line.
 */
#include "core/GameSettings.h"

#include <cmath>
#include <cstdio>

#include "platform/device/OpenURL.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Log.h"

namespace {

constexpr std::size_t kMaxLinkLength = 2048;
constexpr std::int32_t kMaxCoins = 1'000'000;

// Each reading method writes `out` only after its check has passed; that is what keeps the default
// in place for a bad value.
struct Reader {
    std::vector<std::string>& problems;

    void Problem(const std::string& pointer, const std::string& what) {
        problems.push_back(pointer + ": " + what);
    }

    // Both bounds are inclusive. The value is compared as 64 bits before it is narrowed:
    // 3000000000 is reported as too large instead of wrapping to a negative 32-bit number. A
    // number written as 5.0 is not an integer to the JSON library and is reported too.
    void Int(const nlohmann::json& j, const std::string& pointer, std::int32_t& out,
             std::int32_t min, std::int32_t max) {
        if (!j.is_number_integer() || j.get<std::int64_t>() < min || j.get<std::int64_t>() > max)
            return Problem(pointer, "expected a whole number from " + std::to_string(min) + " to " +
                                        std::to_string(max));
        out = static_cast<std::int32_t>(j.get<std::int64_t>());
    }

    void Float(const nlohmann::json& j, const std::string& pointer, float& out, float min,
               float max) {
        // Anything that is not a number becomes NaN. Every comparison with NaN is false, so the
        // negated range test below catches wrong types and out-of-range numbers alike; written as
        // `v < min || v > max` it would let NaN through.
        const double v = j.is_number() ? j.get<double>() : std::nan("");
        if (!(v >= min && v <= max)) {
            char range[64];
            std::snprintf(range, sizeof range, "%g to %g", min, max);
            return Problem(pointer, std::string("expected a number from ") + range);
        }
        out = static_cast<float>(v);
    }

    template <class Check>
    void Link(const nlohmann::json& j, const std::string& pointer, std::string& out, Check check,
              const char* what) {
        if (!j.is_string()) return Problem(pointer, "expected a string");
        const std::string text = j.get<std::string>();
        // An empty string skips the check and is stored, so a link can be left blank on purpose.
        // The length limit counts bytes, not characters.
        if (text.size() > kMaxLinkLength || (!text.empty() && !check(text)))
            return Problem(pointer, std::string("expected ") + what);
        out = text;
    }

    // Each key of `group` through `field`; keys it does not know are reported.
    template <class Field>
    void Group(const nlohmann::json& root, const std::string& name, Field field) {
        // A group that is absent is no problem: its fields just keep their defaults.
        if (!root.contains(name)) return;
        const nlohmann::json& group = root[name];
        const std::string pointer = "/" + name;
        if (!group.is_object()) return Problem(pointer, "expected an object");
        for (const auto& [key, value] : group.items()) {
            // `field` returns false only for a key it does not know. For a known key with a bad
            // value it returns true, since the reader has already reported it, and so the same
            // field is not reported twice.
            if (!field(key, value, pointer + "/" + key))
                Problem(pointer + "/" + key, "unknown field");
        }
    }
};

bool IsWeb(std::string_view url) {
    return device::IsWebUrl(url);
}

}  // namespace

bool IsCafeBazaarPage(std::string_view url) {
    if (device::IsWebUrl(url)) return true;
    constexpr std::string_view scheme = "bazaar://";
    if (!url.starts_with(scheme) || url.size() == scheme.size()) return false;
    for (const char ch : url) {
        // Where plain char is signed, bytes of 0x80 and up would be negative and fall under the
        // 0x20 test; the cast limits the refusal to spaces and control characters.
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7f) return false;
    }
    return true;
}

// Created on the first call. Reset and Load assign into this same object, so a reference held by a
// caller stays valid but sees its values change.
GameSettings& GameSettings::Current() {
    static GameSettings settings;
    return settings;
}

void GameSettings::Reset() {
    Current() = GameSettings{};
}

GameSettings GameSettings::FromJson(const nlohmann::json& j, std::vector<std::string>& problems) {
    GameSettings s;
    Reader r{problems};
    if (!j.is_object()) {
        r.Problem("", "expected an object");
        return s;
    }
    constexpr const char* kWebPage = "an http or https address";
    for (const auto& [key, value] : j.items()) {
        if (key == "Store") {
            bool known = false;
            const auto& names = engine::EnumNames<Stores>::names;
            // The position in the name table is used as the enum value, so the table must keep the
            // enum's order: "Myket" is found at 1 and gives Stores::Myket. A value that is not a
            // string never enters the loop and is reported below.
            for (std::size_t i = 0; i < names.size() && value.is_string(); ++i) {
                if (names[i] == value.get<std::string>()) {
                    s.Store = static_cast<Stores>(i);
                    known = true;
                }
            }
            if (!known) r.Problem("/Store", "expected \"CafeBazaar\" or \"Myket\"");
        } else if (key == "Backend") {
            // Empty: no backend, the game plays offline.
            r.Link(value, "/Backend", s.Backend, IsWeb, kWebPage);
        } else if (key != "NecessaryInfo" && key != "MainMusic" && key != "MainManager") {
            // The three group names are let through above because the Group calls below read them
            // and report their unknown keys.
            r.Problem("/" + key, "unknown field");
        }
    }
    r.Group(j, "NecessaryInfo",
            [&](const std::string& k, const nlohmann::json& v, const std::string& p) {
                if (k == "CafeBazaarLink")
                    r.Link(v, p, s.CafeBazaarLink, IsWeb, kWebPage);
                else if (k == "MyketLink")
                    r.Link(v, p, s.MyketLink, IsWeb, kWebPage);
                else if (k == "MyketRatePageUrl")
                    r.Link(v, p, s.MyketRatePageUrl, IsWeb, kWebPage);
                else if (k == "CafeBazaarRatePageUrl")
                    r.Link(v, p, s.CafeBazaarRatePageUrl, IsCafeBazaarPage,
                           "a bazaar: or an http or https address");
                else if (k == "FreeCoin_Telegram")
                    r.Int(v, p, s.FreeCoin_Telegram, 0, kMaxCoins);
                else if (k == "FreeCoin_Instagram")
                    r.Int(v, p, s.FreeCoin_Instagram, 0, kMaxCoins);
                else if (k == "FreeCoin_Share")
                    r.Int(v, p, s.FreeCoin_Share, 0, kMaxCoins);
                else
                    return false;
                return true;
            });
    r.Group(j, "MainMusic",
            [&](const std::string& k, const nlohmann::json& v, const std::string& p) {
                if (k == "MaxVolume")
                    r.Float(v, p, s.MaxVolume, 0, 1);
                else if (k == "FadeTime")
                    r.Float(v, p, s.FadeTime, 0, 60);
                else
                    return false;
                return true;
            });
    r.Group(j, "MainManager",
            [&](const std::string& k, const nlohmann::json& v, const std::string& p) {
                if (k == "AdReward_Delay")
                    r.Float(v, p, s.AdReward_Delay, 0, 86400);
                else if (k == "AdReward_Reward")
                    r.Int(v, p, s.AdReward_Reward, 0, kMaxCoins);
                else
                    return false;
                return true;
            });
    return s;
}

// False does not always mean plain defaults: an unreadable file resets everything, while a file
// with some bad fields still puts its good ones into use.
bool GameSettings::Load(const std::filesystem::path& file) {
    const std::string name = file.string();
    engine::JsonProblem problem;
    const std::optional<nlohmann::json> j = engine::ReadJsonFile(file, problem);
    if (!j) {
        engine::Log::Error("Settings: " +
                           (problem.pointer
                                ? engine::DescribeJsonProblem(name, problem)
                                : "cannot read " + name + " (" + problem.message + ")") +
                           "; playing on the defaults");
        Reset();
        return false;
    }
    std::vector<std::string> problems;
    Current() = FromJson(*j, problems);
    if (problems.empty()) return true;
    std::string line = "Settings: " + name + ": ";
    // The separator goes before each problem except the first, giving "/Store: ...; /Backend:
    // ...".
    for (std::size_t i = 0; i < problems.size(); ++i) line += (i ? "; " : "") + problems[i];
    engine::Log::Error(line + " (defaults kept for those)");
    return false;
}
