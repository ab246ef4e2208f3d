/*
 * Checks how the settings file is read, in two layers. FromJson turns JSON into a GameSettings and
 * a list of problems, each starting with the JSON pointer of its field; Load reads a file, logs
 * the problems and makes the result Current. A bad field costs no more than itself: it keeps its
 * default and the rest still counts. Current and the log capture are shared by the whole process,
 * so tests that touch them put them back at the end.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/GameSettings.h"
#include "platform/engine/Log.h"

namespace {

using nlohmann::json;

TEST(GameSettingsTest, TheShippedFileIsValidAndComplete) {
    // Capture has to be on before Load, or the check for an empty log below would prove nothing.
    engine::Log::SetCapture(true);
    engine::Log::ClearCaptured();
    const auto file = std::filesystem::path(KOOCHEH_CONTENT_DIR) / "config" / "settings.json";
    EXPECT_TRUE(GameSettings::Load(file));
    const GameSettings& s = GameSettings::Current();
    EXPECT_FALSE(s.CafeBazaarLink.empty());
    EXPECT_FALSE(s.MyketLink.empty());
    EXPECT_TRUE(IsCafeBazaarPage(s.CafeBazaarRatePageUrl));
    EXPECT_FALSE(s.MyketRatePageUrl.empty());
    EXPECT_TRUE(engine::Log::Captured().empty());
    GameSettings::Reset();
    engine::Log::SetCapture(false);
}

TEST(GameSettingsTest, MissingFieldsKeepTheirDefaults) {
    std::vector<std::string> problems;
    // MainMusic is present but incomplete, so defaults apply field by field and not by section. A
    // missing field is not a problem; an unknown one is.
    const GameSettings s = GameSettings::FromJson(
        json::parse(R"({"Store": "Myket", "MainMusic": {"FadeTime": 2.5}})"), problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(s.Store, Stores::Myket);
    EXPECT_FLOAT_EQ(s.FadeTime, 2.5f);
    EXPECT_FLOAT_EQ(s.MaxVolume, GameSettings{}.MaxVolume);
    EXPECT_EQ(s.FreeCoin_Share, 100);
    EXPECT_EQ(s.AdReward_Reward, 100);
}

TEST(GameSettingsTest, EachBadFieldIsNamedAndKeepsItsDefault) {
    struct Case {
        const char* file;
        const char* pointer;
    };
    // Covers wrong types, values out of range, unknown names and links of the wrong scheme.
    // 99999999999 does not fit in 32 bits, whose signed maximum is 2147483647. An array in place
    // of the whole object is reported with the empty pointer, which means the document itself.
    const Case cases[] = {
        {R"({"Store": "GooglePlay"})", "/Store"},
        {R"({"Store": 1})", "/Store"},
        {R"({"Stores": "Myket"})", "/Stores"},
        {R"({"MainMusic": {"MaxVolume": 1.5}})", "/MainMusic/MaxVolume"},
        {R"({"MainMusic": {"FadeTime": -1}})", "/MainMusic/FadeTime"},
        {R"({"MainMusic": {"FadeTime": "1"}})", "/MainMusic/FadeTime"},
        {R"({"MainMusic": {"Volume": 1}})", "/MainMusic/Volume"},
        {R"({"MainMusic": 3})", "/MainMusic"},
        {R"({"NecessaryInfo": {"FreeCoin_Share": -5}})", "/NecessaryInfo/FreeCoin_Share"},
        {R"({"NecessaryInfo": {"FreeCoin_Share": 2.5}})", "/NecessaryInfo/FreeCoin_Share"},
        {R"({"NecessaryInfo": {"MyketLink": "javascript:void"}})", "/NecessaryInfo/MyketLink"},
        {R"({"NecessaryInfo": {"MyketRatePageUrl": "bazaar://x"}})",
         "/NecessaryInfo/MyketRatePageUrl"},
        {R"({"NecessaryInfo": {"CafeBazaarRatePageUrl": "file:///etc/passwd"}})",
         "/NecessaryInfo/CafeBazaarRatePageUrl"},
        {R"({"MainManager": {"AdReward_Reward": 99999999999}})", "/MainManager/AdReward_Reward"},
        {R"([1, 2])", ""},
    };
    const GameSettings defaults;
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        const GameSettings s = GameSettings::FromJson(json::parse(c.file), problems);
        // Exactly one problem, so a bad section such as "MainMusic": 3 is not reported again for
        // the fields inside it.
        ASSERT_EQ(problems.size(), 1u) << c.file;
        // A problem reads "pointer: reason", so the part before the first colon is the pointer,
        // and it is empty for the array case.
        EXPECT_EQ(problems[0].substr(0, problems[0].find(':')), c.pointer) << problems[0];
        // Fields other than the bad one are compared too, since an error in one must not disturb
        // the next.
        EXPECT_EQ(s.Store, defaults.Store) << c.file;
        EXPECT_EQ(s.MaxVolume, defaults.MaxVolume) << c.file;
        EXPECT_EQ(s.FadeTime, defaults.FadeTime) << c.file;
        EXPECT_EQ(s.FreeCoin_Share, defaults.FreeCoin_Share) << c.file;
        EXPECT_EQ(s.MyketLink, defaults.MyketLink) << c.file;
        EXPECT_EQ(s.AdReward_Reward, defaults.AdReward_Reward) << c.file;
    }
}

TEST(GameSettingsTest, ABadFileGivesOneErrorLineAndTheRestOfItStillCounts) {
    const auto dir = std::filesystem::temp_directory_path() / "koocheh-settings-test";
    std::filesystem::create_directories(dir);
    // The unnamed stream closes at the end of its statement, so the text is on disk before Load
    // opens the file.
    auto write = [&](const std::string& text) {
        std::ofstream(dir / "settings.json") << text;
        return dir / "settings.json";
    };
    engine::Log::SetCapture(true);
    struct Case {
        std::string text;
        const char* says;
    };
    // The first text breaks off after "Store":, and the error still says where. The second has two
    // faults, 7 for MaxVolume and the unknown X, which must share one log line. It has to come
    // last, because the checks after the loop look at what it left behind.
    for (const Case& c : {Case{"{\"Store\": ", "settings.json at /Store: not valid JSON"},
                          Case{R"({"Store": "Myket", "MainMusic": {"MaxVolume": 7, "X": 1}})",
                               "/MainMusic/MaxVolume"}}) {
        engine::Log::ClearCaptured();
        EXPECT_FALSE(GameSettings::Load(write(c.text)));
        ASSERT_EQ(engine::Log::Captured().size(), 1u) << c.text;
        EXPECT_EQ(engine::Log::Captured()[0].level, engine::LogLevel::Error);
        EXPECT_NE(engine::Log::Captured()[0].text.find(c.says), std::string::npos);
    }
    EXPECT_EQ(GameSettings::Current().Store, Stores::Myket) << "the good fields are used";
    EXPECT_TRUE(engine::Log::Contains("/MainMusic/X: unknown field"));

    engine::Log::ClearCaptured();
    // A file that cannot be read puts Current back to the defaults: Store is CafeBazaar again, not
    // the Myket of the load before.
    EXPECT_FALSE(GameSettings::Load(dir / "missing.json"));
    EXPECT_EQ(engine::Log::Count("Settings: cannot read"), 1);
    EXPECT_EQ(GameSettings::Current().Store, Stores::CafeBazaar);

    std::filesystem::remove_all(dir);
    GameSettings::Reset();
    engine::Log::SetCapture(false);
    engine::Log::ClearCaptured();
}

}  // namespace
