/*
 * Exercises the promotion code from the text list up to the running system. The first tests call
 * the parser, the poster checks and the banner's show rules directly, on text and PNG headers
 * built by two helpers. The fixture tests then start a PromoteSystem from its prefab over canned
 * HTTP replies and a temporary data folder, and check what reaches the disk and the log.
 */
#include "promotion/PromoteSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "FakeHttp.h"
#include "TestWorld.h"
#include "platform/engine/Assets.h"
#include "platform/services/GameBackend.h"

namespace {

using TaveliPT::BannerInfo;
using TaveliPT::GameInfo;

// Gives a full fifteen-line banner record ending in a newline, so a separator such as "-" or "***"
// can follow directly. The fixed lines include repeat 2, spacing 300 and reward 200.
std::string BannerLines(const std::string& title, const std::string& bundle,
                        const std::string& kind) {
    return title + "\n" + bundle + "\n" + kind +
           "\n2\n300\ndesc\nbutton\nland.png\nport.png\ntop.png\ncafe\nmyket\nbase\n200\nreward\n";
}

// Builds just the start of a PNG: signature, IHDR, the two sizes, then zeros. It suits a check
// that reads the header, not a full decode.
std::string Png(std::uint32_t width, std::uint32_t height) {
    std::string b = "\x89PNG\r\n\x1a\n";
    // The explicit length is needed because the text starts with NUL bytes; without it nothing
    // would be appended.
    b += std::string("\0\0\0\x0dIHDR", 8);
    for (std::uint32_t v : {width, height}) {
        // PNG stores sizes with the highest byte first: 960 is 0x3C0 and goes out as 00 00 03 C0.
        for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>((v >> shift) & 0xff);
    }
    b += std::string(13, '\0');
    return b;
}

TEST(PromotionList, BannerRecordsOverwriteUntilStarAndGamesFollow) {
    // After a "-" line another banner record follows and replaces the earlier one; the line of
    // stars ends the banners. Two entries carry the game's own id, ir.self: the first is closed by
    // "*" and dropped, the last has no closing star and stays.
    const std::string text = BannerLines("First", "a", "0") + "-\n" +
                             BannerLines("Second", "b", "2") + "***\n" +
                             "Game 1\nir.one\n1\none.png\ncafe1\nmyket1\n1\n*\n" +
                             "Self\nir.self\n0\nself.png\nc\nm\n1\nPlay\n*\n" +
                             "Game 2\nir.two\n0\ntwo.png\ncafe2\nmyket2\n0\nSoon\n*\n" +
                             "Last\nir.self\n1\nlast.png\nc\nm\n1";
    BannerInfo banner;
    std::vector<GameInfo> games;
    TaveliPT::ParsePromotionList(text, "ir.self", banner, games);
    EXPECT_EQ(banner.bannerTitle, "Second");
    EXPECT_EQ(banner.bannerType, BannerInfo::Type::FreeCoin);
    EXPECT_EQ(banner.repeat, 2);
    EXPECT_EQ(banner.repeatTime, 300);
    EXPECT_EQ(banner.rewardCoin, 200);
    ASSERT_EQ(games.size(), 3u) << "the game's own entry is left out, except cut short at the end";
    EXPECT_EQ(games[0].id, "ir.one");
    EXPECT_TRUE(games[0].isNew);
    EXPECT_EQ(games[0].buttonText, "");
    EXPECT_EQ(games[1].buttonText, "Soon");
    EXPECT_FALSE(games[1].isAvailable);
    EXPECT_EQ(games[2].gameTitle, "Last");
}

TEST(PromotionPosters, OnlyPlainPngNamesAndSmallPngPicturesAreTaken) {
    struct Name {
        const char* url;
        const char* file;
    };
    // The name is what follows the last slash, without the query, so "../x.png" gives x.png.
    // Encoded slashes, a leading dot, a backslash, another extension or an empty name give "",
    // which means refused.
    for (const Name& n :
         {Name{"http://h/p/poster-1.png", "poster-1.png"}, Name{"http://h/a.png?x=1", "a.png"},
          Name{"http://h/..%2F..%2Fetc.png", ""}, Name{"http://h/../x.png", "x.png"},
          Name{"http://h/.hidden.png", ""}, Name{"http://h/evil\\name.png", ""},
          Name{"http://h/a.jpg", ""}, Name{"http://h/", ""}}) {
        EXPECT_EQ(TaveliPT::PosterFileName(n.url), n.file) << n.url;
    }
    EXPECT_TRUE(TaveliPT::IsPosterPicture(Png(960, 480)));
    EXPECT_FALSE(TaveliPT::IsPosterPicture(Png(4096, 100))) << "too wide";
    EXPECT_FALSE(TaveliPT::IsPosterPicture(Png(0, 100)));
    // Padded to 66 bytes, more than the 37 that Png() gives, so the content and not the length
    // decides.
    EXPECT_FALSE(TaveliPT::IsPosterPicture("<html>not a picture</html>" + std::string(40, ' ')));
}

TEST(PromotionBanner, ShowCountsSpacingAndTheUnclaimedFreeCoin) {
    TestWorld w;
    BannerInfo banner;
    banner.bannerTitle = "B";
    banner.rewardID = "R";
    banner.repeat = 2;
    banner.repeatTime = 300;
    banner.bannerType = BannerInfo::Type::FreeCoin;
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(banner.CanShow(10)) << "unclaimed free coins always show";
    banner.Claim();
    EXPECT_TRUE(banner.CanShow(10));
    // The show at 10 starts the spacing of 300: 200 - 10 = 190 is too soon, 311 - 10 = 301 is
    // enough.
    banner.SetShow(10);
    EXPECT_FALSE(banner.CanShow(200)) << "within the spacing";
    EXPECT_TRUE(banner.CanShow(311));
    banner.SetShow(311);
    EXPECT_FALSE(banner.CanShow(10000)) << "two shows in all";
    EXPECT_EQ(w.plain.GetInt("BshowCount", 0), 2);
    // The count is kept in the plain store under the title plus "showCount", so clearing the time
    // on a copy gives back no shows.
    BannerInfo nextRun = banner;
    nextRun.LastTimeShowed = 0;
    EXPECT_FALSE(nextRun.CanShow(1)) << "the count outlasts the run";
}

class PromoteSystemTest : public ::testing::Test {
protected:
    PromoteSystemTest() : backend("http://backend.test") {
        services::GameBackend::Install(&backend);
        // The process id keeps test processes that run side by side apart, and emptying the folder
        // first stops leftovers from passing as cached posters.
        folder = std::filesystem::temp_directory_path() /
                 ("koocheh-promo-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        engine::SetDataFolderForAssets(folder);
    }
    ~PromoteSystemTest() override {
        engine::SetDataFolderForAssets({});
        std::filesystem::remove_all(folder);
    }
    TaveliPT::PromoteSystem& Start() {
        EXPECT_TRUE(w.LoadJson(
            {{"objects", {{{"prefab", "prefabs/Promotion.json"}, {"name", "Promotion"}}}}}));
        return *TaveliPT::PromoteSystem::Instance();
    }

    TestWorld w;
    FakeHttp http;
    services::GameBackend backend;
    std::filesystem::path folder;
};

TEST_F(PromoteSystemTest, PostersAreCachedOnceAndBadOnesAreSkippedWithALine) {
    const std::string list =
        BannerLines("B", "ir.other", "0") + "*\n" + "G\nir.g\n0\n../../g.png\nc\nm\n1\n*\n" +
        "H\nir.h\n0\nhuge.png\nc\nm\n1\n*\n" + "T\nir.t\n0\ntext.png\nc\nm\n1\n*\n";
    // Banner pictures are requested under /Products/, game pictures from the root, and
    // "../../g.png" ends up as /g.png.
    http.Reply("GET", "/Products/eGames.xml", 200, list);
    http.Reply("GET", "/Products/land.png", 200, Png(960, 480));
    http.Reply("GET", "/Products/top.png", 200, Png(960, 240));
    http.Reply("GET", "/g.png", 200, Png(256, 256));
    http.Reply("GET", "/huge.png", 200, Png(9000, 9000));
    http.Reply("GET", "/text.png", 200, "<html>");
    auto& system = Start();
    ASSERT_TRUE(w.StepUntil([&] { return system.IsReady(); }));
    EXPECT_TRUE(system.isBannerReady);
    EXPECT_TRUE(std::filesystem::exists(folder / "TaveliNorvaAdsPoster" / "land.png"));
    EXPECT_TRUE(std::filesystem::exists(folder / "TaveliNorvaAds" / "g.png"))
        << "kept under the cache, whatever the path";
    EXPECT_FALSE(std::filesystem::exists(folder / "TaveliNorvaAds" / "huge.png"));
    EXPECT_FALSE(std::filesystem::exists(folder / "TaveliNorvaAds" / "text.png"));
    EXPECT_EQ(w.Count("Error fetching file"), 2);
    // The three files are land.png, top.png and g.png; walking the whole folder also catches a
    // poster written elsewhere inside it.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 3u) << "nothing outside the poster cache";
}

TEST_F(PromoteSystemTest, AnUnreachableListLeavesTheSystemNotReadyWithOneLine) {
    auto& system = Start();
    w.Seconds(5);
    EXPECT_FALSE(system.IsReady());
    EXPECT_EQ(w.Count("Reading file error:"), 1);
}

}  // namespace
