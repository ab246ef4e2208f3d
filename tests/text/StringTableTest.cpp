/*
 * Checks the string table from two sides. The fixture tests read the shared table that Instance
 * loads on first use, and reset it around each test so that none sees a table left by another. The
 * StringTableLoad tests write their own JSON under a temporary root, call Load directly, and
 * compare the returned table and the captured log lines with what the damaged input should leave.
 */
#include "text/LanguageTools.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "TestWorld.h"
#include "text/TextComponents.h"

namespace {

using LanguageTools::CategoryType;
using LanguageTools::LanguageType;
using LanguageTools::StringTable;

// Returns a pointer into the table's own list, valid only while that table lives and the list is
// unchanged. A language that is absent gives null, so callers assert before they use it.
const LanguageTools::LanguageClass* Find(const StringTable& t, LanguageType type) {
    for (const auto& l : t.MyLanguage) {
        if (l.Type == type) return &l;
    }
    return nullptr;
}

// Matches letters already shaped for display. The second range has no upper end, so an emoji in a
// translation would count as shaped too.
bool IsPresentationForm(char32_t c) {
    return (c >= 0xFB50 && c <= 0xFDFF) || c >= 0xFE70;
}
// Matches letters as they are typed, before joining: U+0628 is inside, its shaped form U+FE8F is
// not. The Persian digits from U+06F0 lie outside, so a text of digits alone does not count.
bool IsArabicLetter(char32_t c) {
    return c >= 0x0621 && c <= 0x06D3;
}

// Expects valid UTF-8, since the lead byte alone decides the length of a sequence. D8 B3 has
// length 2: the mask 0x7F >> 2 keeps 0x18 of the lead byte, and shifting by six and adding 0x33
// gives U+0633.
std::u32string Decode(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = n == 1 ? b : b & (0x7F >> n);
        // The bound on i + k keeps a sequence cut off at the end from reading past the string.
        for (int k = 1; k < n && i + k < s.size(); ++k) c = (c << 6) | (s[i + k] & 0x3F);
        out += c;
        i += static_cast<std::size_t>(n);
    }
    return out;
}

class StringTableTest : public ::testing::Test {
protected:
    // Members are built before this body and destroyed after the destructor's, so both resets run
    // while the TestWorld exists.
    StringTableTest() { StringTable::Reset(); }
    ~StringTableTest() override { StringTable::Reset(); }
    TestWorld w;
};

// The second call to Instance must return the same pointer, which shows that the table is not
// loaded again. An unknown tag gives no value and a log line, not an empty string.
TEST_F(StringTableTest, LoadsTheGamesTableOnFirstUseAndKeepsIt) {
    StringTable* table = StringTable::Instance();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(StringTable::Instance(), table);
    EXPECT_EQ(w.ErrorLines(), 0);

    const auto* english = Find(*table, LanguageType::English);
    const auto* persian = Find(*table, LanguageType::Persian);
    ASSERT_TRUE(english && persian);
    EXPECT_TRUE(persian->IsAlignRight && persian->RTLRequired);
    EXPECT_FALSE(english->IsAlignRight || english->RTLRequired);
    EXPECT_EQ(english->Database.GetTranslation("Menu_Play"), "Play");
    EXPECT_FALSE(table->WordEntity.empty());

    EXPECT_EQ(english->Database.GetTranslation("Nope"), std::nullopt);
    EXPECT_TRUE(w.Logged("In languege not find word - Nope"));
}

// Every Persian word, of every category, is stored in reading order: labels marked Persian
// and the dialogue shape it when it is shown.
TEST_F(StringTableTest, PersianIsStoredInReadingOrder) {
    const auto* persian = Find(*StringTable::Instance(), LanguageType::Persian);
    ASSERT_NE(persian, nullptr);
    // Without this check an empty word list would pass, because the loop would have nothing to
    // test.
    ASSERT_FALSE(persian->Database.Words.empty());
    for (const auto& word : persian->Database.Words) {
        const std::u32string text = Decode(word.Translation);
        const bool shaped = std::any_of(text.begin(), text.end(), IsPresentationForm);
        const bool logical = std::any_of(text.begin(), text.end(), IsArabicLetter);
        // Both halves are needed: a translation left in Latin letters fails the first, and one
        // with even a single shaped letter fails the second.
        EXPECT_TRUE(logical && !shaped) << word.WordTag;
    }
}

TEST_F(StringTableTest, ALanguageSystemKeepsTheTable) {
    // The component type must be registered before the scene is loaded, as the JSON names it only
    // by a string.
    RegisterTextComponents(engine::ComponentRegistry::Global());
    ASSERT_TRUE(w.LoadJson(
        {{"objects",
          {{{"name", "Words"}, {"components", {{{"type", "LanguageTools.LanguageSystem"}}}}}}}}));
    w.Frames(1);
    auto* system = w.Get<LanguageTools::LanguageSystem>("Words");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->MyStringTable.get(), StringTable::Instance());
}

TEST(StringTableLoad, BadFilesGiveWhatCanBeReadAndALogLine) {
    engine::Log::SetCapture(true);
    // The process id in the name keeps test processes that run at the same time out of each
    // other's files.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("koocheh-strings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "data/LanguageSystem");
    const std::string lang = R"({"Name": "English", "AbbreviationName": "EN", "Type": "English"})";
    struct {
        const char* what;
        std::string file;  // empty: no file at all
        std::size_t languages, words;
    } const cases[] = {
        {"missing", "", 0, 0},
        {"not JSON", "{ nope", 0, 0},
        {"not an object", "[1, 2]", 0, 0},
        {"no word list", R"({"Languages": [])" + lang + "]}", 0, 0},
        {"bad language and bad words left out",
         R"({"Languages": [)" + lang + R"(, {"Name": 3}], "Words": [
             {"WordTag": "A", "Category": "UI", "Text": {"EN": "a"}},
             {"WordTag": "B", "Category": "Songs", "Text": {"EN": "b"}},
             {"WordTag": "C", "Category": "UI", "Text": "c"},
             7]})",
         1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = root / "data/LanguageSystem/StringTable.json";
        // Each case starts without the previous one's file, so an empty `file` really means that
        // none exists.
        std::filesystem::remove(file);
        if (!c.file.empty()) std::ofstream(file) << c.file;
        // Clears the lines of earlier cases, which would otherwise satisfy the log check below.
        engine::Log::ClearCaptured();
        const StringTable t = StringTable::Load(root);
        EXPECT_EQ(t.MyLanguage.size(), c.languages);
        EXPECT_EQ(t.WordEntity.size(), c.words);
        if (!t.MyLanguage.empty()) {
            EXPECT_EQ(t.MyLanguage[0].Database.Words.size(), c.words);
        }
        EXPECT_TRUE(engine::Log::Contains("Reading file error:"));
    }
    std::filesystem::remove_all(root);
    engine::Log::SetCapture(false);
    engine::Log::ClearCaptured();
}

// A flag written as a number once threw out of the reader and ended the game.
TEST(StringTableLoad, AFlagOfTheWrongTypeIsOneLineAndTheRestIsKept) {
    engine::Log::SetCapture(true);
    // The test counts captured lines exactly, so anything logged earlier has to go first.
    engine::Log::ClearCaptured();
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("koocheh-flags-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "data/LanguageSystem");
    std::ofstream(root / "data/LanguageSystem/StringTable.json") << R"({"Languages": [
        {"Name": "Persian", "AbbreviationName": "FA", "Type": "Persian", "IsAlignRight": 1},
        {"Name": "English", "AbbreviationName": "EN", "Type": "English", "RTLRequired": false}],
      "Words": [{"WordTag": "A", "Category": "UI", "Text": {"FA": "الف", "EN": "a"}}]})";
    const StringTable t = StringTable::Load(root);
    // The Persian entry is dropped whole for its one bad flag, and English moves from index 1 in
    // the file to index 0 here. The word stays, with its English text.
    ASSERT_EQ(t.MyLanguage.size(), 1u);
    EXPECT_EQ(t.MyLanguage[0].AbbreviationName, "EN");
    EXPECT_EQ(t.MyLanguage[0].Database.GetTranslation("A"), "a");
    ASSERT_EQ(engine::Log::Captured().size(), 1u);
    // The message names the file relative to the root, then the place inside it as a JSON pointer,
    // where index 0 is the entry's position in the file.
    EXPECT_EQ(engine::Log::Captured()[0].text,
              "Reading file error: data/LanguageSystem/StringTable.json at "
              "/Languages/0/IsAlignRight: expected true or false");
    std::filesystem::remove_all(root);
    engine::Log::SetCapture(false);
    engine::Log::ClearCaptured();
}

}  // namespace
