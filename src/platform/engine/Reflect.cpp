/*
 * Reads JSON into an object's fields, reports what does not fit, and tracks the data asset being
 * read. ReadFields matches each key to a field description and lets that field's reader do the
 * rest, passing on a path that grows by the key. EnterAsset and LeaveAsset work as a stack around
 * nested assets, so that file names the asset entered last.
 */
#include "platform/engine/Reflect.h"

#include <algorithm>

#include "platform/engine/Assets.h"

namespace engine {

std::string LoadContext::CanonicalAsset(const std::string& assetPath) const {
    return contentRoot ? CanonicalAssetPath(*contentRoot, assetPath) : assetPath;
}

// Each success needs one LeaveAsset, in reverse order. A failure leaves file and the chain as they
// were and needs none.
std::optional<Json> LoadContext::EnterAsset(const std::string& assetPath,
                                            const std::string& pointer) {
    if (!contentRoot) {
        Fail(pointer, "no content folder to read \"" + assetPath + "\" from");
        return std::nullopt;
    }
    const std::string name = CanonicalAsset(assetPath);
    const auto same = [&](const auto& entry) { return entry.first == name; };
    if (auto it = std::find_if(assetChain_.begin(), assetChain_.end(), same);
        it != assetChain_.end()) {
        // Starts at the earlier entry: with a, b and c open, naming b again gives "b -> c -> b".
        std::string chain;
        for (; it != assetChain_.end(); ++it) chain += it->first + " -> ";
        Fail(pointer, "data assets name each other in a cycle: " + chain + name);
        return std::nullopt;
    }
    if (assetChain_.size() >= kMaxAssetChain) {
        Fail(pointer, "more than " + std::to_string(kMaxAssetChain) +
                          " data assets named one inside the other");
        return std::nullopt;
    }
    JsonProblem problem;
    std::optional<Json> asset = ReadJsonAsset(*contentRoot, assetPath, problem);
    if (!asset) {
        // A problem with a place inside the asset is reported under the asset's name, any other at
        // the field that named it.
        if (problem.pointer)
            errors.push_back({name, *problem.pointer, problem.message});
        else
            Fail(pointer, problem.message);
        return std::nullopt;
    }
    // Stores the asset with the file that was current before it, which LeaveAsset puts back.
    assetChain_.emplace_back(name, file);
    file = name;
    return asset;
}

void LoadContext::LeaveAsset() {
    file = assetChain_.back().second;
    assetChain_.pop_back();
}

// Fields the JSON leaves out are not touched, and an unknown key is reported without stopping the
// rest. Keys in skip are neither read nor reported.
void ReadFields(const std::vector<FieldInfo>& fields, void* object, const Json& j, LoadContext& c,
                const std::string& p, std::initializer_list<std::string_view> skip) {
    for (const auto& item : j.items()) {
        // Named, not bound: lambdas below capture it.
        const std::string& key = item.key();
        const Json& value = item.value();
        if (std::find(skip.begin(), skip.end(), key) != skip.end()) continue;
        auto it = std::find_if(fields.begin(), fields.end(),
                               [&name = key](const FieldInfo& f) { return f.name == name; });
        if (it == fields.end()) {
            c.Fail(p + "/" + key, "unknown field \"" + key + "\"");
            continue;
        }
        it->read(object, value, c, p + "/" + key);
    }
}

namespace {

// Made for two digits: "80" becomes 128 and then about 0.502. On a bad digit out keeps its value.
bool HexByte(std::string_view s, float& out) {
    int v = 0;
    for (char ch : s) {
        v *= 16;
        if (ch >= '0' && ch <= '9')
            v += ch - '0';
        else if (ch >= 'a' && ch <= 'f')
            v += ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F')
            v += ch - 'A' + 10;
        else
            return false;
    }
    out = static_cast<float>(v) / 255.0f;
    return true;
}

}  // namespace

void FieldCodec<Color>::Read(const Json& j, Color& v, LoadContext& c, const std::string& p) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // A local, so that a bad digit leaves v untouched; its alpha stays 1 for the
        // seven-character form.
        Color out;
        const bool shape = (s.size() == 7 || s.size() == 9) && s[0] == '#';
        if (shape && HexByte(s.substr(1, 2), out.r) && HexByte(s.substr(3, 2), out.g) &&
            HexByte(s.substr(5, 2), out.b) && (s.size() == 7 || HexByte(s.substr(7, 2), out.a))) {
            v = out;
            return;
        }
        return c.Fail(p, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4) ||
        !std::all_of(j.begin(), j.end(), [](const Json& e) { return e.is_number(); }))
        return c.Fail(p, "expected a colour [r, g, b] or [r, g, b, a]");
    v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
         j.size() == 4 ? j[3].get<float>() : 1.0f};
}

}  // namespace engine
