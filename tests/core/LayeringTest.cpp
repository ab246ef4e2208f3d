// The folders that the rest of the game builds on include nothing above them: platform/ only
// itself, core/ only itself and platform/. A header of a game folder included there would run
// an arrow back up (and drag that folder into everything that uses the core).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kSource = std::filesystem::path(KOOCHEH_CONTENT_DIR).parent_path() / "src";

// "file: included" for every quoted include under `folder` whose first path part is not allowed.
std::vector<std::string> UpwardIncludes(const std::string& folder,
                                        const std::vector<std::string>& allowed) {
    static const std::regex include(R"(^\s*#\s*include\s*"([^/"]+)/[^"]*")");
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kSource / folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path());
        std::string line;
        std::smatch m;
        while (std::getline(in, line)) {
            if (!std::regex_search(line, m, include)) continue;
            if (std::find(allowed.begin(), allowed.end(), m[1].str()) != allowed.end()) continue;
            found.push_back(std::filesystem::relative(entry.path(), kSource).string() + ": " +
                            line);
        }
    }
    return found;
}

TEST(LayeringTest, PlatformAndCoreIncludeNothingAboveThem) {
    ASSERT_TRUE(std::filesystem::is_directory(kSource / "core"));
    EXPECT_EQ(UpwardIncludes("platform", {"platform"}), std::vector<std::string>{});
    EXPECT_EQ(UpwardIncludes("core", {"core", "platform"}), std::vector<std::string>{});
}

}  // namespace
