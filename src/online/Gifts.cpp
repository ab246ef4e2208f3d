/*
 * Lets the player dial a code on a phone, fetches the gifts for it and hands them out one by one.
 * A code starting with a star goes from Phone to GiftsWindow, which posts it, parses the reply
 * into slots and shows each on the GiftSection card. Collecting a card raises its event, which
 * both moves the window to the next gift and, through FetchGifts::OnCollected, reaches GiftGrants.
 * FetchGifts also supplies the categories, messages and service URL the others look up.
 */
#include "online/Gifts.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "device/OfflineWorker.h"
#include "economy/CoinSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/services/GameBackend.h"
#include "text/PersianLang.h"

namespace NorvaGames {

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Blanks around the number are accepted, but the rest must be one whole int32: 12 with spaces
// gives 12, while 12a, an empty line or an overflowing value fails. On failure out may already
// hold the digits read.
bool ParseInt(const std::string& line, std::int32_t& out) {
    const std::string t = Trim(line);
    const auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    return ec == std::errc() && ptr == t.data() + t.size() && !t.empty();
}

// Each line shaped alone, as the shaping wants.
std::string ShapeLines(const std::string& text) {
    std::string out;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        if (start > 0) out += '\n';
        out +=
            PersianLang::GetText(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) return out;
        start = end + 1;
    }
}

// The gift service answers in a few hundred bytes; more is not a reply of it.
constexpr std::size_t kMaxReply = 16 * 1024;

}  // namespace

// Expects a first line starting with done, in upper or lower case, then records of category, item,
// reason lines and a closing line of dashes. The lines done, -1, 500, Thanks, --- give one gift
// with category -1, item 500 and reason Thanks. Returning false leaves gifts untouched; true with
// no usable record leaves all slots empty.
bool ParseGiftReply(const std::string& body, GiftSlots& gifts) {
    std::vector<std::string> lines;
    std::istringstream in(body);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
    }
    if (lines.empty() || !Lower(Trim(lines[0])).starts_with("done")) return false;
    gifts = GiftSlots{};
    std::size_t taken = 0;
    std::size_t i = 1;
    while (i < lines.size() && taken < kGiftSlots) {
        GiftStruct gift;
        const bool numbers = i + 1 < lines.size() && ParseInt(lines[i], gift.CategoryID) &&
                             ParseInt(lines[i + 1], gift.ItemID);
        std::size_t end = i + (numbers ? 2 : 0);
        while (end < lines.size() && !lines[end].starts_with("---")) ++end;
        // A record without its closing dashes counts as cut off and is left out, even when both
        // numbers were read.
        if (numbers && end < lines.size()) {
            for (std::size_t r = i + 2; r < end; ++r) {
                if (!gift.Reason.empty()) gift.Reason += '\n';
                gift.Reason += lines[r];
            }
            gift.isFull = true;
            gifts[taken++] = std::move(gift);
        } else if (!Trim(lines[i]).empty()) {
            engine::Log::Error("Gifts: a record of the reply is not a gift; it is left out");
        }
        i = end + 1;
    }
    if (taken == kGiftSlots && i < lines.size()) {
        engine::Log::Info("Gifts: the reply holds more than ten gifts; the first ten are shown");
    }
    return true;
}

// GiftSection

void GiftSection::Activate(int cat, int item, const std::string& text) {
    catID = cat;
    itemID = item;
    reason = text;
    if (const FetchGifts* fetch = FetchGifts::Instance()) {
        for (const RewardCategory& c : fetch->categories) {
            if (c.categoryIndex != cat) continue;
            if (itemImage) itemImage->sprite = c.icon;
            if (itemNameText) {
                // With the format {0} coins and item 500 the name becomes 500 coins; a format
                // without the mark is used as it stands. A category missing from the list leaves
                // the previous picture and name in place.
                std::string name = c.textFormat;
                const auto at = name.find("{0}");
                if (at != std::string::npos) name.replace(at, 3, std::to_string(item));
                itemNameText->text = PersianLang::GetText(name);
            }
            break;
        }
    }
    if (reasonText) reasonText->text = ShapeLines(reason);
    Show(Card, true);
}

void GiftSection::CollectButton_Click() {
    // Hidden before the event is raised: the window's listener shows the next gift on this same
    // card, and hiding it afterwards would take that gift away.
    Show(Card, false);
    OnCollected.Raise(catID, itemID);
}

void GiftSection::Deactivate() {
    Show(Card, false);
}

// GiftsWindow

void GiftsWindow::Start() {
    if (giftSection) {
        giftSection->OnCollected.Add(*this, [this](int, int) { NextGift(); });
    }
}

void GiftsWindow::Activate(const std::string& dialled) {
    Show(Window, true);
    code = dialled;
    Show(ErrorPage, false);
    Show(NoGiftsPage, false);
    if (giftSection) giftSection->Deactivate();
    Show(WaitingPage, true);
    Show(CloseButton, false);
    validRequest = true;

    // Two guards stop stale answers. Closing the window clears validRequest, but dialling again
    // sets it, and the number covers that case: the answer to request 1 finds request_ at 2 and is
    // ignored.
    const std::uint64_t request = ++request_;
    const FetchGifts* fetch = FetchGifts::Instance();
    const std::string url = fetch ? fetch->ServiceUrl() : std::string();
    if (url.empty()) {
        // The word resolve in this text makes GetErrorText choose the no-internet message.
        Failed("Could not resolve host: no gift service in this run");
        return;
    }
    net::HttpRequest post;
    post.method = "POST";
    post.url = url;
    post.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    post.body = net::FormEncode({{"email", dialled}});
    post.maxBytes = kMaxReply;
    net::Http::Send(*this, std::move(post), [this, request](const net::HttpResponse& r) {
        if (request != request_) return;
        if (!r.error.empty()) return Failed(r.error);
        if (!r.Ok()) engine::Log::Error("HTTP Error: gift service: " + r.Problem());
        GiftSlots parsed{};
        // A reply that is not Ok, or does not begin with done, ends on the no-gifts page; the
        // error page is for a set r.error.
        if (r.Ok() && ParseGiftReply(r.body, parsed)) {
            gifts = parsed;
        } else {
            gifts = GiftSlots{};
        }
        Succeeded();
    });
}

void GiftsWindow::Succeeded() {
    if (!validRequest) return;
    Show(WaitingPage, false);
    currentGiftIndex = 0;
    if (gifts[0].isFull && giftSection) {
        giftSection->Activate(gifts[0]);
    } else {
        Show(NoGiftsPage, true);
    }
    Show(CloseButton, true);
}

void GiftsWindow::Failed(const std::string& error) {
    if (!validRequest) return;
    engine::Log::Error("HTTP Error: gift service: " + error);
    if (errorText) errorText->text = GetErrorText(error);
    Show(WaitingPage, false);
    Show(ErrorPage, true);
    Show(CloseButton, true);
}

void GiftsWindow::NextGift() {
    ++currentGiftIndex;
    const auto i = static_cast<std::size_t>(currentGiftIndex);
    // Parsed gifts fill the slots from 0 without gaps, so the first slot that is not full ends the
    // round. With two gifts, index 1 shows the second and index 2 closes the window.
    if (i < gifts.size() && gifts[i].isFull && giftSection) {
        giftSection->Activate(gifts[i]);
    } else {
        Deactivate();
    }
}

void GiftsWindow::Deactivate() {
    validRequest = false;
    Show(Window, false);
}

std::string GiftsWindow::GetErrorText(const std::string& error) {
    const FetchGifts* fetch = FetchGifts::Instance();
    if (!fetch) return {};
    const std::string e = Lower(error);
    // Tested first, so a text holding both resolve and not found counts as no internet.
    if (e.find("resolve") != std::string::npos) return fetch->noInternetErrorMessage;
    if (e.find("couldn't connect") != std::string::npos ||
        e.find("not found") != std::string::npos || e.find("notfound") != std::string::npos) {
        return fetch->serverNotAvailableErrorMessage;
    }
    return fetch->generalErrorMessage;
}

// Phone

void Phone::Activate() {
    if (giftsWindow) giftsWindow->Deactivate();
    if (screenText) screenText->text.clear();
    Show(Keypad, true);
}

void Phone::Deactivate() {
    Show(Keypad, false);
}

void Phone::Tone() {
    if (dialButtonSoundEffect) dialButtonSoundEffect->Play();
}

void Phone::KeypadButton_Click(const std::string& character) {
    if (!screenText) return;
    if (screenText->text.size() >= kScreenLength) {
        engine::Log::Info("screen is full");
        return;
    }
    const bool digit = character.size() == 1 && character[0] >= '0' && character[0] <= '9';
    if (!digit && character != "*" && character != "#") return;
    screenText->text += character;
    if (dialButtonSoundEffect) {
        // The pitch rises with the digit, from 0.85 for 0 to 0.985 for 9; star and hash share
        // 0.85.
        dialButtonSoundEffect->pitch =
            digit ? 0.85f + 0.015f * static_cast<float>(character[0] - '0') : 0.85f;
    }
    Tone();
}

void Phone::DialButton_Click() {
    const std::string dialled = screenText ? screenText->text : std::string();
    // Input without a leading star, an empty screen included, goes to the OnDial listeners instead
    // of the gift window.
    if (dialled.starts_with("*")) {
        if (giftsWindow) giftsWindow->Activate(dialled);
    } else {
        OnDial.Raise(dialled);
    }
}

void Phone::ResetButton_Click() {
    if (screenText) screenText->text.clear();
    Tone();
}

void Phone::BackSpaceButton_Click() {
    if (!screenText || screenText->text.empty()) return;
    screenText->text.pop_back();
    Tone();
}

// FetchGifts

void FetchGifts::Awake() {
    Register(*this);
    if (phone) phone->Deactivate();
}

void FetchGifts::Start() {
    Subscribe();
}

void FetchGifts::OnDestroy() {
    Unregister(*this);
}

void FetchGifts::Subscribe() {
    // Start and Activate both call this, in either order. Without the flag each gift would be
    // passed on twice and GiftGrants would grant it twice. With no giftSection the flag stays
    // clear, so a later call can still subscribe.
    if (initialized || !giftSection) return;
    initialized = true;
    giftSection->OnCollected.Add(*this, [](int category, int item) {
        engine::Log::Info("InFetch " + std::to_string(category) + " " + std::to_string(item));
        OnCollected.Raise(category, item);
    });
}

void FetchGifts::Activate() {
    Subscribe();
    if (phone) phone->Activate();
}

std::string FetchGifts::ServiceUrl() const {
    if (webserviceUrl.starts_with("http://") || webserviceUrl.starts_with("https://")) {
        return webserviceUrl;
    }
    // A relative address is resolved against the backend's base; with no backend the result is
    // empty, which GiftsWindow::Activate treats as a failure.
    const services::GameBackend* backend = services::GameBackend::Current();
    return backend ? net::ResolveUrl(backend->BaseUrl() + "/", webserviceUrl) : std::string();
}

void GiftGrants::Start() {
    FetchGifts::OnCollected.Add(*this, [](int category, int item) { Grant(category, item); });
}

void GiftGrants::Grant(int category, int item) {
    // For category -1 the item is the number of coins. Categories 702 and 703 pass on 0 and 1 and
    // ignore the item; other categories grant nothing here.
    if (category == -1) {
        if (CoinSystem* coins = CoinSystem::Instance()) coins->AddCoin(item, false);
    } else if (category == 702 || category == 703) {
        OfflineWorker::OnSuccesfullBuy(category - 702);
    }
}

}  // namespace NorvaGames
