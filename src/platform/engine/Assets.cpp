#include "platform/engine/Assets.h"

#include <fstream>
#include <sstream>

namespace engine {

std::filesystem::path ResolveAsset(const std::filesystem::path& contentRoot,
                                   const std::string& assetPath) {
    const std::filesystem::path relative(assetPath);
    if (assetPath.empty() || relative.is_absolute() || relative.has_root_name()) return {};
    for (const auto& part : relative) {
        if (part == "..") return {};
    }
    return contentRoot / relative;
}

std::optional<nlohmann::json> ReadJsonAsset(const std::filesystem::path& contentRoot,
                                            const std::string& assetPath, std::string& error) {
    const std::filesystem::path file = ResolveAsset(contentRoot, assetPath);
    if (file.empty()) {
        error = "asset path \"" + assetPath + "\" is outside the content folder";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read asset \"" + assetPath + "\"";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = nlohmann::json::parse(text.str(), nullptr, false);
    if (parsed.is_discarded()) {
        error = "asset \"" + assetPath + "\" is not valid JSON";
        return std::nullopt;
    }
    return parsed;
}

std::string ResourceAssetPath(const std::string& resourcePath) {
    return "data/" + resourcePath + ".json";
}

}  // namespace engine
