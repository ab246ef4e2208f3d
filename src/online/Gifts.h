#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Registered.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// Gift codes: the menu's phone keypad, the request to the gift service, and the card that
// shows the gifts of its reply one after another.
namespace NorvaGames {

struct GiftStruct {
    std::int32_t CategoryID = 0;
    std::int32_t ItemID = 0;
    std::string Reason;  // Persian in reading order, lines joined by "\n"
    bool isFull = false;
};

// How the card shows one category: its icon and its name line ("{0}" takes the item).
struct RewardCategory {
    std::int32_t categoryIndex = 0;
    std::string icon;
    std::string textFormat;

    static void Describe(engine::Fields<RewardCategory>& f) {
        f.Field("categoryIndex", &RewardCategory::categoryIndex)
            .Field("icon", &RewardCategory::icon)
            .Field("textFormat", &RewardCategory::textFormat);
    }
};

inline constexpr std::size_t kGiftSlots = 10;
using GiftSlots = std::array<GiftStruct, kGiftSlots>;

// Reads the gift service's reply: "done" first, then records of a category line, an item line,
// reason lines and a "---" line; at most ten. False when the first line is not "done". A record
// whose number lines are not numbers, or that ends before its "---", is dropped.
bool ParseGiftReply(const std::string& body, GiftSlots& gifts);

// The card of one gift.
class GiftSection : public engine::Component {
public:
    using giftCollected = std::function<void(int categoryIndex, int item)>;

    engine::Event<int, int> OnCollected;
    engine::Ref<engine::GameObject> Card;
    engine::Ref<engine::Image> itemImage;
    engine::Ref<engine::Text> itemNameText;
    engine::Ref<engine::Text> reasonText;
    std::string reason;
    std::int32_t catID = 0;
    std::int32_t itemID = 0;

    void Activate(const GiftStruct& gift) { Activate(gift.CategoryID, gift.ItemID, gift.Reason); }
    void Activate(int catID, int itemID, const std::string& reason);
    void CollectButton_Click();
    void Deactivate();

    static void Describe(engine::Fields<GiftSection>& f) {
        f.Field("Card", &GiftSection::Card)
            .Field("itemImage", &GiftSection::itemImage)
            .Field("itemNameText", &GiftSection::itemNameText)
            .Field("reasonText", &GiftSection::reasonText)
            .Action("CollectButton_Click", &GiftSection::CollectButton_Click);
    }
};

class GiftsWindow : public engine::Component {
public:
    engine::Ref<engine::GameObject> Window;
    engine::Ref<engine::GameObject> WaitingPage;
    engine::Ref<engine::GameObject> ErrorPage;
    engine::Ref<engine::GameObject> NoGiftsPage;
    engine::Ref<engine::GameObject> CloseButton;
    engine::Ref<GiftSection> giftSection;
    engine::Ref<engine::Text> errorText;

    bool validRequest = false;
    std::string code;
    int currentGiftIndex = 0;
    GiftSlots gifts{};

    void Start() override;
    void Activate(const std::string& code);
    void Deactivate();
    void RetryButton_Click() { Activate(code); }
    void CloseButton_Click() { Deactivate(); }
    // Which of the three editor texts tells the player about a transport error.
    static std::string GetErrorText(const std::string& errorText);

    static void Describe(engine::Fields<GiftsWindow>& f) {
        f.Field("Window", &GiftsWindow::Window)
            .Field("WaitingPage", &GiftsWindow::WaitingPage)
            .Field("ErrorPage", &GiftsWindow::ErrorPage)
            .Field("NoGiftsPage", &GiftsWindow::NoGiftsPage)
            .Field("CloseButton", &GiftsWindow::CloseButton)
            .Field("giftSection", &GiftsWindow::giftSection)
            .Field("errorText", &GiftsWindow::errorText)
            .Action("RetryButton_Click", &GiftsWindow::RetryButton_Click)
            .Action("CloseButton_Click", &GiftsWindow::CloseButton_Click);
    }

private:
    void Succeeded();
    void Failed(const std::string& error);
    void NextGift();
    std::uint64_t request_ = 0;  // only the latest request's answer counts
};

class Phone : public engine::Component {
public:
    static constexpr std::size_t kScreenLength = 20;

    engine::Ref<engine::GameObject> Keypad;
    engine::Ref<engine::Text> screenText;
    engine::Ref<engine::AudioSource> dialButtonSoundEffect;
    engine::Ref<GiftsWindow> giftsWindow;
    engine::Event<const std::string&> OnDial;

    void Activate();
    void Deactivate();
    void KeypadButton_Click(const std::string& character);
    void DialButton_Click();
    void ResetButton_Click();
    void BackSpaceButton_Click();
    void CloseButton_Click() { Deactivate(); }

    static void Describe(engine::Fields<Phone>& f) {
        f.Field("Keypad", &Phone::Keypad)
            .Field("screenText", &Phone::screenText)
            .Field("dialButtonSoundEffect", &Phone::dialButtonSoundEffect)
            .Field("giftsWindow", &Phone::giftsWindow)
            .Action("KeypadButton_Click", &Phone::KeypadButton_Click)
            .Action("DialButton_Click", &Phone::DialButton_Click)
            .Action("ResetButton_Click", &Phone::ResetButton_Click)
            .Action("BackSpaceButton_Click", &Phone::BackSpaceButton_Click)
            .Action("CloseButton_Click", &Phone::CloseButton_Click);
    }

private:
    void Tone();
};

// The entry point: opens the phone and relays every collected gift to the static event that the
// menu grants from.
class FetchGifts : public engine::Component, public Registered<FetchGifts> {
public:
    static inline engine::Event<int, int> OnCollected;

    std::string webserviceUrl = "/_webservices/gift.php";
    std::vector<RewardCategory> categories;
    std::string noInternetErrorMessage;
    std::string serverNotAvailableErrorMessage;
    std::string generalErrorMessage;
    engine::Ref<Phone> phone;
    engine::Ref<GiftSection> giftSection;
    bool initialized = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Activate();
    // The service's address: webserviceUrl, relative to the backend's when it is not absolute.
    std::string ServiceUrl() const;

    static void Describe(engine::Fields<FetchGifts>& f) {
        f.Field("webserviceUrl", &FetchGifts::webserviceUrl)
            .Field("categories", &FetchGifts::categories)
            .Field("noInternetErrorMessage", &FetchGifts::noInternetErrorMessage)
            .Field("serverNotAvailableErrorMessage", &FetchGifts::serverNotAvailableErrorMessage)
            .Field("generalErrorMessage", &FetchGifts::generalErrorMessage)
            .Field("phone", &FetchGifts::phone)
            .Field("giftSection", &FetchGifts::giftSection)
            .Action("Activate", &FetchGifts::Activate);
    }

private:
    void Subscribe();
};

// Grants what the player collects: coins for category -1; categories 702 and 703 make the
// offline worker 0 or 1 the player's worker.
class GiftGrants : public engine::Component {
public:
    void Start() override;
    static void Describe(engine::Fields<GiftGrants>& /*f*/) {}

    static void Grant(int categoryIndex, int item);
};

}  // namespace NorvaGames
