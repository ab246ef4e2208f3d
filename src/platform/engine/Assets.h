#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Every JSON file the game reads goes through ParseJson: arrays and objects nested deeper than
// this are refused (whatever reads the document later may walk it recursively), and so are
// files larger than kMaxJsonFileBytes.
inline constexpr int kMaxJsonDepth = 128;
inline constexpr std::size_t kMaxJsonFileBytes = std::size_t{64} << 20;

// Why a JSON file could not be read: `pointer` is where inside the document the problem was
// found (RFC 6901), unset when the file as a whole could not be had.
struct JsonProblem {
    std::optional<std::string> pointer;
    std::string message;
};

// Parses JSON text without ever throwing; nullopt with `problem` set when it is not JSON or is
// nested too deep.
std::optional<nlohmann::json> ParseJson(std::string_view text, JsonProblem& problem);
// Reads a whole file of at most kMaxJsonFileBytes.
bool ReadTextFile(const std::filesystem::path& file, std::string& text, std::string& error);
std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file, JsonProblem& problem);

// Asset paths that begin with this prefix name files of the game's data folder (pictures the
// game downloaded and keeps, such as promotion posters) instead of content/.
inline constexpr std::string_view kDataAssetPrefix = "data-folder/";
void SetDataFolderForAssets(std::filesystem::path folder);
const std::filesystem::path& DataFolderForAssets();

// The file of an asset path under the content folder (or, with kDataAssetPrefix, the data
// folder), or an empty path when the asset path is absolute or climbs out of its folder ("..").
std::filesystem::path ResolveAsset(const std::filesystem::path& contentRoot,
                                   const std::string& assetPath);

// The one name of the file an asset path reaches: relative to the content folder, with "." and
// links resolved ("data/Story/./E.json" is "data/Story/E.json"). A path that does not stay
// inside the folder keeps its written form, normalised.
std::string CanonicalAssetPath(const std::filesystem::path& contentRoot,
                               const std::string& assetPath);

// Reads and parses a JSON asset; nullopt with `problem` set when it is missing or not JSON.
std::optional<nlohmann::json> ReadJsonAsset(const std::filesystem::path& contentRoot,
                                            const std::string& assetPath, JsonProblem& problem);

// Resource paths name data assets without folder or extension: "DataBases/CurrencyDB" is
// content/data/DataBases/CurrencyDB.json.
std::string ResourceAssetPath(const std::string& resourcePath);

// "Where /pointer: what" for log lines about a JSON file.
std::string DescribeJsonProblem(const std::string& where, const JsonProblem& problem);

// A key as it stands in a JSON pointer: "~" and "/" escaped ("~0", "~1").
std::string EscapePointerToken(std::string_view key);

}  // namespace engine
