/*
 * Fetches a text list that describes one banner and a set of games, stores their pictures on disk
 * and shows them in a banner or a store panel. PromoteSystem starts the fetch in Start, queues one
 * job for each picture and works through the queue one by one; at its end it raises OnReady, which
 * PromoteMenuButton waits for. The views receive copies of the data, and their clicks go back
 * through PromoteSystem::Instance(). Show counts and claimed rewards live in Preferences, so each
 * copy of a banner sees the same state.
 */
#include "promotion/PromoteSystem.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

#include "core/SavedKeys.h"
#include "economy/CoinSystem.h"
#include "platform/device/OpenURL.h"
#include "platform/engine/Assets.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "platform/net/HttpClient.h"
#include "platform/render/Screen.h"
#include "platform/services/GameBackend.h"
#include "platform/store/Preferences.h"

namespace TaveliPT {

namespace {

constexpr const char* kBannerFolder = "TaveliNorvaAdsPoster";
constexpr const char* kGameFolder = "TaveliNorvaAds";
// Display form.
constexpr const char* kReceived = "ﻩﺪﺷ ﺖﻓﺎﯾﺭﺩ";
constexpr std::size_t kMaxListBytes = 64 * 1024;

// Accepts an unset reference, so a view works with parts of it left out.
void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

int ToInt(const std::string& line) {
    int n = 0;
    std::from_chars(line.data(), line.data() + line.size(), n);
    return n;
}

float SecondsSinceStart() {
    return engine::World::TryCurrent() ? static_cast<float>(engine::Time::realtimeSinceStartup())
                                       : 0.0f;
}

// The step through unsigned char keeps bytes of 0x80 and above from turning negative and filling
// the upper bits. 00 00 08 00 gives 2048. The caller makes sure that at + 3 lies inside the
// string.
std::uint32_t BigEndian(const std::string& b, std::size_t at) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

}  // namespace

// BannerInfo

std::int32_t BannerInfo::ShowCount() const {
    // Counted by title, so a banner with a new title starts again from 0.
    return store::Preferences::Plain().GetInt(SavedKeys::BannerShowCountKey(bannerTitle), 0);
}

bool BannerInfo::IsClaimed() const {
    return store::Preferences::Plain().GetInt(SavedKeys::RewardClaimedKey(rewardID), 0) == 1;
}

void BannerInfo::Claim() {
    store::Preferences::Plain().SetInt(SavedKeys::RewardClaimedKey(rewardID), 1);
}

// An unclaimed coin banner ignores both limits. For the others, a repeat of 3 refuses the fourth
// show, and a repeat of 0 sets no limit.
bool BannerInfo::CanShow(float now) const {
    if (bannerType == Type::FreeCoin && !IsClaimed()) return true;
    if (repeat > 0 && ShowCount() >= repeat) return false;
    // A LastTimeShowed of 0 stands for not shown yet. With a repeatTime of 60, a banner shown at
    // 100 is refused until 160.
    if (LastTimeShowed != 0 && repeatTime != 0 &&
        now < LastTimeShowed + static_cast<float>(repeatTime)) {
        return false;
    }
    return true;
}

// `now` must come from the same clock as the one given to CanShow, since the two are compared.
void BannerInfo::SetShow(float now) {
    store::Preferences::Plain().SetInt(SavedKeys::BannerShowCountKey(bannerTitle), ShowCount() + 1);
    LastTimeShowed = now;
}

std::string BannerInfo::getImageUrl(Orientation o, bool top) const {
    if (top) return imageUrl_topBanner;
    return o == Orientation::Landscape ? imageUrl_landscape : imageUrl_portrait;
}

void GameInfo::OpenURL(Market market) const {
    if (!isAvailable) return;
    device::OpenURL(market == Market::Myket ? myketUrl : cafeUrl);
}

// The list

void ParsePromotionList(const std::string& text, const std::string& bundleID, BannerInfo& banner,
                        std::vector<GameInfo>& games) {
    // The list has no field names: meaning comes from line order alone, so the calls to next()
    // below must keep their order.
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // getline leaves the carriage return of Windows line ends, which would otherwise stick to
        // urls and break the comparisons.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
    }
    std::size_t i = 0;
    const auto next = [&]() -> std::string {
        // Past the end it gives empty strings, so a list cut short leaves texts empty and numbers
        // 0 instead of reading out of bounds.
        return i < lines.size() ? lines[i++] : std::string();
    };
    // A block is 15 fields and a closing line. If that line does not start with "*", the next
    // block is read over the same banner, so the last block before the star is the one kept.
    while (i < lines.size()) {
        banner.bannerTitle = next();
        banner.bundle = next();
        // Text that ends after the title and the bundle leaves the other fields as they were and
        // yields no games.
        if (i >= lines.size()) return;
        const std::string kind = next();
        // Any other value leaves the type unchanged.
        if (kind == "0") banner.bannerType = BannerInfo::Type::Promote;
        if (kind == "1") banner.bannerType = BannerInfo::Type::ComingSoon;
        if (kind == "2") banner.bannerType = BannerInfo::Type::FreeCoin;
        banner.repeat = ToInt(next());
        banner.repeatTime = ToInt(next());
        banner.bannerDesc = next();
        banner.buttonText = next();
        banner.imageUrl_landscape = next();
        banner.imageUrl_portrait = next();
        banner.imageUrl_topBanner = next();
        banner.cafeUrl = next();
        banner.myketUrl = next();
        banner.baseUrl = next();
        banner.rewardCoin = ToInt(next());
        banner.rewardID = next();
        if (next().starts_with("*")) break;
    }
    // Each game takes seven lines, then either a line with "*" or a button text followed by one
    // closing line.
    while (i < lines.size()) {
        GameInfo game;
        game.gameTitle = next();
        game.id = next();
        game.isNew = next() == "1";
        game.imageUrl = next();
        game.cafeUrl = next();
        game.myketUrl = next();
        game.isAvailable = next() == "1";
        // The list may end right after the last game's seventh line, with no closing line.
        if (i >= lines.size()) {
            games.push_back(std::move(game));
            break;
        }
        const std::string after = next();
        if (!after.starts_with("*")) {
            game.buttonText = after;
            // Steps over the closing line that follows a button text, whatever it holds.
            next();
        }
        if (game.id != bundleID) games.push_back(std::move(game));
    }
}

// The name comes from the web and becomes part of a path on disk, so it must pass a narrow test;
// an empty result means refused. "a/b.png?v=2" gives "b.png".
std::string PosterFileName(const std::string& url) {
    std::string path = url.substr(0, url.find_first_of("?#"));
    const auto slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Refusing a leading dot rules out hidden files, names such as "..png" and a bare ".png".
    if (name.empty() || name.size() > 100 || name[0] == '.' || !name.ends_with(".png")) return {};
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        if (!ok) return {};
    }
    return name;
}

// Looks only at the start of the data, not at whether the picture decodes. 33 bytes are the 8 of
// the signature plus the 25 of the first chunk: length 4, type 4, content 13, checksum 4. The type
// is therefore at 12, the width at 16 and the height at 20.
bool IsPosterPicture(const std::string& b) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (b.size() < 33 || b.size() > kMaxPosterBytes) return false;
    for (std::size_t k = 0; k < 8; ++k) {
        if (static_cast<unsigned char>(b[k]) != kSignature[k]) return false;
    }
    if (b.compare(12, 4, "IHDR") != 0) return false;
    const std::uint32_t width = BigEndian(b, 16), height = BigEndian(b, 20);
    return width > 0 && height > 0 && width <= kMaxPosterSide && height <= kMaxPosterSide;
}

// Views

void PromoteBanner::ShowBanner(const BannerInfo& banner, bool top) {
    // Kept so that Refresh can work out the button's text again after a click.
    _banner = banner;
    Show(Panel, true);
    if (_bannerImg) _bannerImg->sprite = top ? banner.topImage : banner.image;
    if (_descText) _descText->text = banner.bannerDesc;
    if (_buttonText) _buttonText->text = banner.buttonText;
    Show(Button, banner.bannerType != BannerInfo::Type::ComingSoon);
    // Comes last because it replaces the text set above when the coin reward was already claimed.
    Refresh();
}

void PromoteBanner::Refresh() {
    if (!_buttonText) return;
    const bool claimed = _banner.bannerType == BannerInfo::Type::FreeCoin && _banner.IsClaimed();
    _buttonText->text = claimed ? kReceived : _banner.buttonText;
}

void PromoteBanner::OnClick() {
    if (PromoteSystem* system = PromoteSystem::Instance()) system->OnBannerLinkClick();
    // The click may just have claimed the reward. The claim is read from Preferences, so this
    // view's own copy of the banner notices it.
    Refresh();
}

void PromoteBanner::OnClose() {
    Show(Panel, false);
}

void PromoteStoreButton::Init(const GameInfo& game) {
    _gameInfo = game;
    if (_iconImg) _iconImg->sprite = game.image;
    if (_titleText) _titleText->text = game.gameTitle;
    if (_buttonText) _buttonText->text = game.buttonText;
    Show(_newBadge, game.isNew);
}

void PromoteStoreButton::OnClick() {
    const PromoteSystem* system = PromoteSystem::Instance();
    // Falls back to the Cafe market when no system is registered.
    _gameInfo.OpenURL(system ? system->_market : GameInfo::Market::Cafe);
}

// Builds the entries anew on each call, so those of the last call are destroyed first. Without a
// template or a parent only the banner part is shown.
void PromoteStore::Active(const BannerInfo& banner, const std::vector<GameInfo>& games) {
    for (auto& button : buttons) {
        if (button) world().Destroy(*button);
    }
    buttons.clear();
    Show(Panel, true);
    if (Banner) Banner->ShowBanner(banner, true);
    if (!Template || !_parent) return;
    // Used as a divisor below, so it must be at least 1.
    const int perLine = std::max(1, _lineCount);
    const auto* model = Template->GetComponent<engine::RectTransform>();
    const float top = model ? model->anchoredPosition.y : 0.0f;
    for (std::size_t k = 0; k < games.size(); ++k) {
        engine::GameObject* entry = world().Instantiate(*Template, &_parent->gameObject());
        if (!entry) continue;
        entry->SetActive(true);
        entry->transform.localScale = {1, 1};
        if (auto* rect = entry->GetComponent<engine::RectTransform>()) {
            const float width = rect->sizeDelta.x;
            // Centres the columns around 0: three a line give -1, 0 and 1, two give -0.5 and 0.5.
            // With three a line, entry 4 lands in the middle of the second row.
            const float column = static_cast<float>(static_cast<int>(k) % perLine) -
                                 static_cast<float>(perLine - 1) / 2;
            rect->anchoredPosition = {
                width * column,
                top - buttonSizeY * static_cast<float>(static_cast<int>(k) / perLine)};
        }
        if (auto* button = entry->GetComponent<PromoteStoreButton>()) button->Init(games[k]);
        buttons.emplace_back(entry);
    }
    // Makes the parent high enough for the rows: 7 games at three a line give 7 / 3 + 1 = 3 rows.
    _parent->sizeDelta.y =
        buttonSizeY * static_cast<float>(static_cast<int>(games.size()) / perLine + 1);
}

void PromoteStore::OnClose() {
    Show(Panel, false);
}

void PromoteBridge::Deactive() {
    Show(BannerObj, false);
    Show(StoreObj, false);
}

void PromoteBridge::ActiveBanner(const BannerInfo& banner) {
    Show(BannerObj, true);
    if (Banner) Banner->ShowBanner(banner, false);
}

void PromoteBridge::ActiveStore(const BannerInfo& banner, const std::vector<GameInfo>& games) {
    Show(StoreObj, true);
    if (Store) Store->Active(banner, games);
}

// The system

void PromoteSystem::Awake() {
    Register(*this);
    // Decided once, here; a later turn of the screen changes neither the bridge nor the pictures
    // fetched. A square screen counts as landscape.
    const bool landscape = engine::Screen::width() >= engine::Screen::height();
    _orientation =
        landscape ? BannerInfo::Orientation::Landscape : BannerInfo::Orientation::Portrait;
    engine::Ref<PromoteBridge> unused = landscape ? _portraitBridge : _landscapeBridge;
    _selectedBridge = landscape ? _landscapeBridge : _portraitBridge;
    // Both references may name the same bridge, which must then survive.
    if (unused && unused != _selectedBridge) world().Destroy(unused->gameObject());
    if (_selectedBridge) _selectedBridge->Deactive();
}

void PromoteSystem::Start() {
    FetchList();
}

void PromoteSystem::OnDestroy() {
    Unregister(*this);
}

void PromoteSystem::Update() {
    if (engine::Input::GetKeyDown("b")) ShowBanner();
    if (engine::Input::GetKeyDown("s")) ShowStore();
}

// Full web addresses pass unchanged; others are resolved against the backend's base. Without a
// backend the result is empty, which makes FetchList give up early.
std::string PromoteSystem::Absolute(const std::string& url) const {
    const services::GameBackend* backend = services::GameBackend::Current();
    if (url.starts_with("http://") || url.starts_with("https://")) return url;
    return backend ? net::ResolveUrl(backend->BaseUrl() + "/", url) : std::string();
}

void PromoteSystem::FetchList() {
    net::HttpRequest request;
    request.url = Absolute(fileUrl);
    request.maxBytes = kMaxListBytes;
    if (request.url.empty()) {
        engine::Log::Info("Reading file error:no web host in this run");
        return;
    }
    // Copied before the request is moved away, since picture urls in the list are resolved against
    // the list's own.
    const std::string listUrl = request.url;
    net::Http::Send(*this, std::move(request), [this, listUrl](const net::HttpResponse& r) {
        if (!r.Ok()) {
            engine::Log::Error("Reading file error:" + r.Problem());
            return;
        }
        engine::Log::Info(r.body);
        // The parser appends games and leaves some banner fields untouched, so both start fresh.
        banner = BannerInfo{};
        games.clear();
        ParsePromotionList(r.body, bundleID, banner, games);
        engine::Log::Info("games fetched.");
        const auto resolve = [&](const std::string& u) { return net::ResolveUrl(listUrl, u); };
        // The jobs hold pointers into `banner` and `games`. Neither vector may grow or be refilled
        // while a job is pending, and the parse must be finished before the first job is made.
        jobs_.clear();
        // The banner's two pictures must be jobs 0 and 1, as NextPoster relies on that position.
        jobs_.push_back({resolve(banner.getImageUrl(_orientation, false)), kBannerFolder,
                         banner.bannerTitle, &banner.image, true});
        jobs_.push_back({resolve(banner.getImageUrl(_orientation, true)), kBannerFolder,
                         banner.bannerTitle, &banner.topImage, true});
        for (GameInfo& game : games) {
            std::string lowered = game.id;
            // std::tolower is undefined for negative values, hence the unsigned char parameter.
            std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (lowered != bundleID) {
                jobs_.push_back(
                    {resolve(game.imageUrl), kGameFolder, game.gameTitle, &game.image, false});
            }
        }
        nextJob_ = 0;
        NextPoster();
    });
}

// Starts one job, and each outcome leads back here, so the queue runs strictly in order with at
// most one of its downloads open.
void PromoteSystem::NextPoster() {
    // At 2 both banner jobs are done, whatever their outcome. A banner that advertises the running
    // game is switched off here, and it stays off because the remaining jobs are not banner jobs.
    if (nextJob_ == 2 && banner.bundle == bundleID) isBannerReady = false;
    if (nextJob_ >= jobs_.size()) {
        // Reached even if posters failed; their entries just lack a picture.
        isReady = true;
        OnReady.Raise();
        return;
    }
    const PosterJob job = jobs_[nextJob_++];
    const std::string name = PosterFileName(job.url);
    const std::filesystem::path folder = engine::DataFolderForAssets();
    if (name.empty() || folder.empty()) {
        engine::Log::Error(
            "Error fetching file from local disk, game " + job.title + ", image url=" + job.url +
            " , error=" + (name.empty() ? "not a poster file name" : "no data folder"));
        return NextPoster();
    }
    const std::string sprite = std::string(engine::kDataAssetPrefix) + job.folder + "/" + name;
    std::error_code ec;
    // A file already on disk is used without asking the web, so a changed poster needs a new file
    // name to be noticed.
    if (std::filesystem::exists(folder / job.folder / name, ec))
        return PosterDone(job, sprite, true);

    net::HttpRequest request;
    request.url = job.url;
    request.maxBytes = kMaxPosterBytes;
    net::Http::Send(
        *this, std::move(request), [this, job, sprite, name, folder](const net::HttpResponse& r) {
            const std::filesystem::path file = folder / job.folder / name;
            std::string problem = r.Problem();
            if (problem.empty() && !IsPosterPicture(r.body))
                problem = "not a PNG picture of at most 2048 by 2048";
            if (problem.empty()) {
                std::error_code ec;
                std::filesystem::create_directories(file.parent_path(), ec);
                // Written under another name and renamed when complete, because the exists test
                // above would take a half-written file for a finished poster.
                const auto temp = file.string() + ".part";
                {
                    // The inner block closes the stream before the rename.
                    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
                    out.write(r.body.data(), static_cast<std::streamsize>(r.body.size()));
                    if (!out.flush()) problem = "cannot write the cache";
                }
                if (problem.empty()) std::filesystem::rename(temp, file, ec);
                // Holds the rename's error or, when the write failed first, that of creating the
                // folder, whose message then replaces the general one.
                if (ec) problem = ec.message();
            }
            if (!problem.empty()) {
                engine::Log::Error("Error fetching file from local disk, game " + job.title +
                                   ", image url=" + file.string() + " , error=" + problem);
                // One failed poster does not stop the queue.
                return NextPoster();
            }
            PosterDone(job, sprite, false);
        });
}

// Cached and downloaded posters both end here. The sprite name goes through job.target into the
// banner or game, where views pick it up the next time they are filled.
void PromoteSystem::PosterDone(const PosterJob& job, const std::string& sprite, bool fromDisk) {
    *job.target = sprite;
    // A poster from the web makes the banner ready; one from the disk only once it is the top one.
    if (job.banner && (!fromDisk || job.target == &banner.topImage)) isBannerReady = true;
    engine::Log::Info("Poster of game " + job.title +
                      (fromDisk ? " fetched from local disk" : " fetched from internet"));
    NextPoster();
}

void PromoteSystem::ShowBanner() {
    const float now = SecondsSinceStart();
    const bool canShow = banner.CanShow(now);
    engine::Log::Info(std::string("ShowBanner: isBannerReady") +
                      (isBannerReady ? "True" : "False"));
    engine::Log::Info(std::string("ShowBanner: isReady") + (isReady ? "True" : "False"));
    engine::Log::Info(std::string("ShowBanner: banner.CanShow()") + (canShow ? "True" : "False"));
    if (!isReady || !isBannerReady || !canShow || !_selectedBridge) return;
    _selectedBridge->ActiveBanner(banner);
    // Recorded only after the banner was really shown, so refused attempts do not use up its
    // repeat count. It updates the system's banner, the one CanShow is asked about.
    banner.SetShow(now);
}

void PromoteSystem::ShowStore() {
    // The store needs neither isBannerReady nor CanShow, so it opens even when the banner's repeat
    // limits are used up.
    if (!isReady || !_selectedBridge) return;
    _selectedBridge->ActiveStore(banner, games);
}

void PromoteSystem::OnBannerLinkClick() {
    switch (banner.bannerType) {
        case BannerInfo::Type::Promote:
        case BannerInfo::Type::ComingSoon:
            device::OpenURL(_market == GameInfo::Market::Cafe    ? banner.cafeUrl
                            : _market == GameInfo::Market::Myket ? banner.myketUrl
                                                                 : banner.baseUrl);
            break;
        case BannerInfo::Type::FreeCoin:
            // Pays once for each rewardID: the claim stored below makes later clicks do nothing.
            if (!banner.IsClaimed()) {
                OnRewardCoin.Raise(banner.rewardCoin);
                banner.Claim();
            }
            break;
    }
}

// The menu's button

void PromoteMenuButton::Start() {
    Show(Button, false);
    PromoteSystem* system = PromoteSystem::Instance();
    if (!system) return;
    // Turns the reward that a click on a coin banner raises into coins.
    system->OnRewardCoin.Add(*this, [](int coins) {
        if (CoinSystem* coinSystem = CoinSystem::Instance()) coinSystem->AddCoin(coins, false);
    });
    // The posters may have finished before this button started; OnReady was then already raised,
    // so waiting for it would leave the button hidden.
    if (system->IsReady()) {
        Ready();
    } else {
        // The handler has to remove itself, but its token exists only once Add has returned. The
        // shared pointer lets the lambda read the token filled in afterwards.
        auto token = std::make_shared<engine::EventToken>();
        *token = system->OnReady.Add(*this, [this, token] {
            if (PromoteSystem* s = PromoteSystem::Instance()) s->OnReady.Remove(*token);
            Ready();
        });
    }
}

void PromoteMenuButton::Ready() {
    Show(Button, true);
    // Offers the banner as soon as the menu is ready; ShowBanner still applies its own conditions.
    if (PromoteSystem* system = PromoteSystem::Instance()) system->ShowBanner();
}

void PromoteMenuButton::OnClick() {
    if (PromoteSystem* system = PromoteSystem::Instance()) system->ShowStore();
}

}  // namespace TaveliPT
