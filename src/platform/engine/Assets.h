#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// The file of an asset path under the content folder, or an empty path when the asset path is
// absolute or climbs out of the folder ("..").
std::filesystem::path ResolveAsset(const std::filesystem::path& contentRoot,
                                   const std::string& assetPath);

// Reads and parses a JSON asset; nullopt with `error` set when it is missing or not JSON.
std::optional<nlohmann::json> ReadJsonAsset(const std::filesystem::path& contentRoot,
                                            const std::string& assetPath, std::string& error);

// Resource paths name data assets without folder or extension: "DataBases/CurrencyDB" is
// content/data/DataBases/CurrencyDB.json.
std::string ResourceAssetPath(const std::string& resourcePath);

}  // namespace engine
