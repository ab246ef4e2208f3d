// The include graph between the folders of src/ holds to one table: each folder names the
// folders it may include from. An include along any other edge fails here with a line naming
// the edge, so an arrow that runs back up (and drags one subsystem into everything that uses
// another) is caught the moment it is written. A folder of src/ missing from the table fails
// too: a new folder takes its place in the table when it is made.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kSource =
    std::filesystem::path(KOOCHEH_CONTENT_DIR).parent_path() / "src";

// The folders the minigames are split into count as folders of their own; platform/ is one.
std::string FolderOf(const std::string& path) {
    const std::size_t first = path.find('/');
    if (first == std::string::npos) return "";
    const std::string top = path.substr(0, first);
    const std::size_t second = path.find('/', first + 1);
    if (top == "minigames" && second != std::string::npos) return path.substr(0, second);
    return top;
}

// Who may include whom. Every folder may include itself; app/ wires the program and may
// include everything.
const std::map<std::string, std::set<std::string>>& Allowed() {
    static const std::map<std::string, std::set<std::string>> table{
        {"platform", {}},
        {"core", {"platform"}},
        {"text", {"platform", "core"}},
        // The offline worker's street figure freezes the street for its pay conversation,
        // offers the rewarded ad and pays through the coin system.
        {"device", {"platform", "core", "ads", "economy", "interaction", "menus", "street"}},
        {"menus", {"platform", "core", "economy", "story"}},
        // online and economy still lean on each other: a gift pays its coins through the coin
        // system, and the coin system reports spending to the analytics queue. A gift of a
        // worker hands him to the offline worker.
        {"online", {"platform", "core", "device", "economy", "menus", "text"}},
        {"ads", {"platform", "core", "text"}},
        {"promotion", {"platform", "core", "economy"}},
        {"economy", {"platform", "core", "ads", "online"}},
        {"story", {"platform", "core", "online"}},
        {"dialogue", {"platform", "core", "text"}},
        {"interaction", {"platform", "core", "dialogue", "economy", "menus", "story", "text"}},
        // addons and minigames/common still lean on each other (the tutorial and the figure's
        // mover), as do minigames/common and the cleaning and repair items (PickManager).
        {"addons", {"platform", "core", "interaction", "minigames/common", "story", "text"}},
        {"street",
         {"platform", "core", "addons", "dialogue", "economy", "interaction", "menus", "story",
          "text"}},
        {"minigames",
         {"platform", "core", "addons", "minigames/cleaning", "minigames/common",
          "minigames/laundry", "minigames/parcels", "minigames/repair"}},
        {"minigames/common",
         {"platform", "core", "addons", "economy", "minigames/cleaning", "minigames/repair"}},
        {"minigames/cleaning", {"platform", "core", "addons", "economy", "minigames/common"}},
        {"minigames/laundry", {"platform", "core", "addons", "economy", "minigames/common"}},
        {"minigames/parcels", {"platform", "core", "addons", "economy", "minigames/common"}},
        {"minigames/repair", {"platform", "core", "addons", "economy", "minigames/common"}},
        {"app", {"*"}},
    };
    return table;
}

// "file includes header: the edge a -> b is not in the table" for every include off the table.
std::vector<std::string> EdgesOffTheTable() {
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kSource)) {
        if (!entry.is_regular_file()) continue;
        const std::string file = std::filesystem::relative(entry.path(), kSource).generic_string();
        const std::string from = FolderOf(file);
        if (from.empty()) continue;  // src/CMakeLists.txt
        const auto row = Allowed().find(from);
        if (row == Allowed().end()) {
            found.push_back(file + ": the folder " + from + " is not in the table");
            continue;
        }
        std::ifstream in(entry.path());
        std::string line;
        std::smatch m;
        while (std::getline(in, line)) {
            if (!std::regex_search(line, m, include)) continue;
            const std::string to = FolderOf(m[1].str());
            if (to.empty() || to == from || row->second.count(to) || row->second.count("*"))
                continue;
            found.push_back(file + " includes " + m[1].str() + ": the edge " + from + " -> " + to +
                            " is not in the table");
        }
    }
    return found;
}

TEST(LayeringTest, EveryIncludeFollowsTheTableOfFolders) {
    ASSERT_TRUE(std::filesystem::is_directory(kSource / "core"));
    for (const std::string& problem : EdgesOffTheTable()) ADD_FAILURE() << problem;
}

}  // namespace
