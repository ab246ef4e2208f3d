/*
 * Declares the data of the promotion and the components that put it on screen. ParsePromotionList
 * turns the downloaded text into one BannerInfo and a vector of GameInfo, and PromoteSystem has
 * members for both beside its readiness flags. The system refers to a portrait and a landscape
 * PromoteBridge and to the selected one; a bridge in turn refers to a PromoteBanner and a
 * PromoteStore. Data passes down this chain by const reference, while the banner and the store
 * button hold theirs by value, so a later change to the system's data does not reach them.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Registered.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

// Cross-promotion of the maker's other games: a list from the web host, one banner and a small
// store page, their posters cached in the data folder.
namespace TaveliPT {

struct BannerInfo {
    enum class Type : std::int32_t { Promote = 0, ComingSoon = 1, FreeCoin = 2 };
    enum class Orientation : std::int32_t { Portrait = 0, Landscape = 1 };

    std::string bannerTitle, bundle;
    Type bannerType = Type::Promote;
    std::int32_t repeat = 0;
    std::int32_t repeatTime = 0;
    std::string bannerDesc, buttonText;
    std::string imageUrl_landscape, imageUrl_portrait, imageUrl_topBanner;
    std::string cafeUrl, myketUrl, baseUrl;
    std::int32_t rewardCoin = 0;
    std::string rewardID;
    std::string image, topImage;  // sprite paths of the loaded posters; empty when none
    // Belongs to this one object: SetShow on a copy leaves the original's time as it was. Compare
    // it only with values of the same clock that CanShow and SetShow are given.
    float LastTimeShowed = 0;

    // No field here holds the show count or the claimed state, so ShowCount, IsClaimed and Claim
    // depend on something kept outside the object.
    std::int32_t ShowCount() const;
    bool CanShow(float secondsSinceStart) const;
    void SetShow(float secondsSinceStart);
    // Two orientations and two values of `top` make four cases for three stored addresses; the top
    // banner has a single address for both orientations.
    std::string getImageUrl(Orientation o, bool top) const;
    bool IsClaimed() const;
    void Claim();
};

struct GameInfo {
    enum class Market : std::int32_t { Cafe = 0, Myket = 1, Other = 2 };

    std::string gameTitle, id;
    bool isNew = false;
    std::string imageUrl, cafeUrl, myketUrl;
    bool isAvailable = false;
    std::string buttonText;
    std::string image;

    // There are three markets but two address fields per game, cafeUrl and myketUrl; Other has no
    // field of its own.
    void OpenURL(Market market) const;
};

// Reads the promotion list (lines, not XML). Games whose id is `bundleID` are left out.
void ParsePromotionList(const std::string& text, const std::string& bundleID, BannerInfo& banner,
                        std::vector<GameInfo>& games);
// The cache file name of a poster address: its last path segment, when that is a plain file
// name of letters, digits, '-', '_' and '.' ending in ".png"; empty otherwise, and the poster is
// not fetched.
std::string PosterFileName(const std::string& url);
// True for PNG bytes whose picture is at most kMaxPosterSide on each side.
bool IsPosterPicture(const std::string& bytes);
// Bounds the decoded size, which the file size does not: a small PNG can expand greatly. At 2048 x
// 2048 and four bytes a pixel, a picture takes 16 MiB.
inline constexpr std::uint32_t kMaxPosterSide = 2048;
// 4 * 1024 * 1024 is 4,194,304 bytes, a limit on the encoded file and separate from the one on its
// sides.
inline constexpr std::size_t kMaxPosterBytes = 4 * 1024 * 1024;

class PromoteBanner : public engine::Component {
public:
    engine::Ref<engine::GameObject> Panel;
    engine::Ref<engine::Image> _bannerImg;
    engine::Ref<engine::Text> _descText;
    engine::Ref<engine::Text> _buttonText;
    engine::Ref<engine::GameObject> Button;
    // Held by value and left out of Describe, so it is filled by code and not from the described
    // fields.
    BannerInfo _banner;

    void ShowBanner(const BannerInfo& banner, bool top);
    void Refresh();
    void OnClick();
    void OnClose();

    // The strings are the names under which fields and actions are bound, so renaming a C++ member
    // alone changes nothing in the data, while changing a string breaks whatever refers to it.
    static void Describe(engine::Fields<PromoteBanner>& f) {
        f.Field("Panel", &PromoteBanner::Panel)
            .Field("_bannerImg", &PromoteBanner::_bannerImg)
            .Field("_descText", &PromoteBanner::_descText)
            .Field("_buttonText", &PromoteBanner::_buttonText)
            .Field("Button", &PromoteBanner::Button)
            .Action("OnClick", &PromoteBanner::OnClick)
            .Action("OnClose", &PromoteBanner::OnClose);
    }
};

class PromoteStoreButton : public engine::Component {
public:
    engine::Ref<engine::Image> _iconImg;
    engine::Ref<engine::Text> _titleText;
    engine::Ref<engine::Text> _buttonText;
    engine::Ref<engine::GameObject> _newBadge;
    // A copy of the game, so the button does not depend on the caller's vector staying alive or
    // unmoved.
    GameInfo _gameInfo;

    void Init(const GameInfo& game);
    void OnClick();

    static void Describe(engine::Fields<PromoteStoreButton>& f) {
        f.Field("_iconImg", &PromoteStoreButton::_iconImg)
            .Field("_titleText", &PromoteStoreButton::_titleText)
            .Field("_buttonText", &PromoteStoreButton::_buttonText)
            .Field("_newBadge", &PromoteStoreButton::_newBadge)
            .Action("OnClick", &PromoteStoreButton::OnClick);
    }
};

class PromoteStore : public engine::Component {
public:
    engine::Ref<engine::GameObject> Panel;
    engine::Ref<PromoteBanner> Banner;
    engine::Ref<engine::GameObject> Template;
    engine::Ref<engine::RectTransform> _parent;
    // This and buttonSizeY are described fields: 3 and 130 are starting values that scene data can
    // replace.
    std::int32_t _lineCount = 3;
    float buttonSizeY = 130;
    // Absent from Describe, unlike Template and _parent, so this list is runtime state.
    std::vector<engine::Ref<engine::GameObject>> buttons;

    void Active(const BannerInfo& banner, const std::vector<GameInfo>& games);
    void OnClose();

    static void Describe(engine::Fields<PromoteStore>& f) {
        f.Field("Panel", &PromoteStore::Panel)
            .Field("Banner", &PromoteStore::Banner)
            .Field("Template", &PromoteStore::Template)
            .Field("_parent", &PromoteStore::_parent)
            .Field("_lineCount", &PromoteStore::_lineCount)
            .Field("buttonSizeY", &PromoteStore::buttonSizeY)
            .Action("OnClose", &PromoteStore::OnClose);
    }
};

// Groups the objects and components of one screen layout; PromoteSystem refers to two of these,
// one for each orientation.
class PromoteBridge : public engine::Component {
public:
    engine::Ref<engine::GameObject> BannerObj;
    engine::Ref<engine::GameObject> StoreObj;
    engine::Ref<PromoteBanner> Banner;
    engine::Ref<PromoteStore> Store;

    void Deactive();
    void ActiveBanner(const BannerInfo& banner);
    void ActiveStore(const BannerInfo& banner, const std::vector<GameInfo>& games);

    static void Describe(engine::Fields<PromoteBridge>& f) {
        f.Field("BannerObj", &PromoteBridge::BannerObj)
            .Field("StoreObj", &PromoteBridge::StoreObj)
            .Field("Banner", &PromoteBridge::Banner)
            .Field("Store", &PromoteBridge::Store);
    }
};

class PromoteSystem : public engine::Component, public Registered<PromoteSystem> {
public:
    // Not described, so it starts as Landscape and only code can change it, whereas _market below
    // can be set from data.
    BannerInfo::Orientation _orientation = BannerInfo::Orientation::Landscape;
    GameInfo::Market _market = GameInfo::Market::Cafe;
    engine::Ref<PromoteBridge> _portraitBridge;
    engine::Ref<PromoteBridge> _landscapeBridge;
    std::string bundleID = "ir.koocheh.game";
    // Relative to the backend's address, or absolute.
    std::string fileUrl = "/Products/eGames.xml";

    BannerInfo banner;
    // Anything that grows or replaces this vector invalidates pointers to strings inside its
    // elements; see PosterJob::target.
    std::vector<GameInfo> games;
    // IsReady() reports this flag alone; isBannerReady is separate and has to be read on its own.
    bool isReady = false;
    bool isBannerReady = false;
    engine::Ref<PromoteBridge> _selectedBridge;
    // Carries no arguments, so a listener reads what it needs from the system itself.
    engine::Event<> OnReady;
    engine::Event<int> OnRewardCoin;

    bool IsReady() const { return isReady; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ShowBanner();
    void ShowStore();
    void OnBannerLinkClick();

    // OnBannerLinkClick is not among the actions, so it has to be called from code and cannot be
    // bound by name here.
    static void Describe(engine::Fields<PromoteSystem>& f) {
        f.Field("_market", &PromoteSystem::_market)
            .Field("_portraitBridge", &PromoteSystem::_portraitBridge)
            .Field("_landscapeBridge", &PromoteSystem::_landscapeBridge)
            .Field("bundleID", &PromoteSystem::bundleID)
            .Field("fileUrl", &PromoteSystem::fileUrl)
            .Action("ShowBanner", &PromoteSystem::ShowBanner)
            .Action("ShowStore", &PromoteSystem::ShowStore);
    }

private:
    struct PosterJob {
        std::string url;
        std::string folder;
        std::string title;
        // A non-owning pointer: the string must outlive the job and stay at its address. If it
        // lies in an element of `games`, that vector must not reallocate while the job is pending.
        std::string* target;  // where the sprite path goes
        bool banner;
    };
    void FetchList();
    void NextPoster();
    void PosterDone(const PosterJob& job, const std::string& sprite, bool fromDisk);
    std::string Absolute(const std::string& url) const;

    std::vector<PosterJob> jobs_;
    // An index and not an iterator, so it stays meaningful when jobs_ grows; clearing or refilling
    // jobs_ calls for setting it back to 0.
    std::size_t nextJob_ = 0;
};

// The menu's promotion button: hidden until the system is ready, then it shows the banner once
// per visit, opens the store page when tapped, and pays a banner's coin reward.
class PromoteMenuButton : public engine::Component {
public:
    engine::Ref<engine::GameObject> Button;

    void Start() override;
    void OnClick();

    static void Describe(engine::Fields<PromoteMenuButton>& f) {
        f.Field("Button", &PromoteMenuButton::Button)
            .Action("OnClick", &PromoteMenuButton::OnClick);
    }

private:
    // Private and not described as an action, so scene data cannot trigger it; OnClick is the
    // bindable one.
    void Ready();
};

}  // namespace TaveliPT

// Gives the names for the described field _market. A name's position is the enumerator's value, so
// "Myket" at position 1 means Market::Myket; a new enumerator needs its name at the matching
// place.
template <>
struct engine::EnumNames<TaveliPT::GameInfo::Market> {
    static constexpr std::array<std::string_view, 3> names{"Cafe", "Myket", "Other"};
};
