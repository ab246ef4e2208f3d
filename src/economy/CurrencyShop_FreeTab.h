/*
 * Declares a page that keeps two independent pieces of state. The ad side is CurrentState_ with
 * currentTimer_, chosen by Refresh and advanced by Update. The visit side is the pending type, its
 * start time and two focus flags, set by StartVisit and used up by OnApplicationFocus. The visit
 * state lives in the object alone, while the earned flags are read from UserData.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ads/AdShowResult.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"
#include "platform/ui/Text.h"

// The shop's free-coin page: a rewarded video with its own cooldown, and one-time rewards for
// visiting the game's two social pages (a visit counts once the player has been away for more
// than SecondToConfirm seconds).
class CurrencyShop_FreeTab : public engine::Component {
public:
    // Refresh picks one value and shows the matching look. Timer means a cooldown is running;
    // NotAvailble means no cooldown holds the ad back but none can be shown.
    enum class AdState : std::int32_t { Availble = 0, NotAvailble = 1, Timer = 2 };

    // Texts of the page, in reading order.
    static constexpr std::string_view kCoinWord = "سکه";
    // "*" becomes the reward.
    static constexpr std::string_view kRewardLine = "* سکه جایزه ویدیوی تبلیغاتی به شما";
    // The daily limit of ten is written into the text, so a changed limit needs a new line here.
    static constexpr std::string_view kLimitLine1 = "شما ۱۰ تبلیغ روزانه خود را مشاهده کردید";
    static constexpr std::string_view kLimitLine2 = "لطفا فردا دوباره تلاش کنید.";
    // One sentence split over two lines, passed as the two texts of the message box; translate the
    // pair together.
    static constexpr std::string_view kCancelLine1 = "برای دریافت جایزه باید ویدیوی تبلیغاتی";
    static constexpr std::string_view kCancelLine2 = "را تا انتها مشاهده کنید.";
    // The placement of the page's rewarded video.
    static constexpr std::string_view kPlace = "free_coin";

    // The three looks of the ad entry. SetLooks switches them together, and Refresh turns on just
    // one.
    engine::Ref<engine::GameObject> Ad_NotAvailble;
    engine::Ref<engine::GameObject> Ad_Timer;
    engine::Ref<engine::GameObject> AdAvailble;
    engine::Ref<engine::Text> Ad_TimerText;
    engine::Ref<engine::Text> Ad_RewardCoinText;
    engine::Ref<engine::Text> TelegramCoinTex;
    engine::Ref<engine::Text> InstagramCoinText;
    engine::Ref<engine::Text> ShareCoinText;
    engine::Ref<engine::GameObject> TelegramTick;
    engine::Ref<engine::GameObject> InstagramTick;
    engine::Ref<engine::GameObject> ShareTick;
    // Handed to the device as they stand when the matching button is clicked.
    std::string TelegramURL;
    std::string InstagramURL;
    // The time away must be greater than this, so with whole-second clock readings 3 needs a
    // difference of at least 4.
    std::int32_t SecondToConfirm = 3;

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnApplicationFocus(bool focused) override;

    void OnClickShowAd();
    void OnTelegramClick();
    void OnInstagramClick();
    // The share entry has no action.
    void OnShareClick() {}
    void Refresh();

    // Static, so other code can ask about a reward without a page being loaded. An unset flag
    // reads as false.
    static bool TelegramEarned();
    static bool InstagramEarned();
    static bool ShareEarned();

    AdState CurrentState() const { return CurrentState_; }
    // The meaning depends on the state: seconds left in Timer, seconds since the last check in
    // NotAvailble, and a leftover value in Availble.
    float currentTimer() const { return currentTimer_; }

    static void Describe(engine::Fields<CurrencyShop_FreeTab>& f) {
        f.Field("Ad_NotAvailble", &CurrencyShop_FreeTab::Ad_NotAvailble)
            .Field("Ad_Timer", &CurrencyShop_FreeTab::Ad_Timer)
            .Field("AdAvailble", &CurrencyShop_FreeTab::AdAvailble)
            .Field("Ad_TimerText", &CurrencyShop_FreeTab::Ad_TimerText)
            .Field("Ad_RewardCoinText", &CurrencyShop_FreeTab::Ad_RewardCoinText)
            .Field("TelegramCoinTex", &CurrencyShop_FreeTab::TelegramCoinTex)
            .Field("InstagramCoinText", &CurrencyShop_FreeTab::InstagramCoinText)
            .Field("ShareCoinText", &CurrencyShop_FreeTab::ShareCoinText)
            .Field("TelegramTick", &CurrencyShop_FreeTab::TelegramTick)
            .Field("InstagramTick", &CurrencyShop_FreeTab::InstagramTick)
            .Field("ShareTick", &CurrencyShop_FreeTab::ShareTick)
            .Field("TelegramURL", &CurrencyShop_FreeTab::TelegramURL)
            .Field("InstagramURL", &CurrencyShop_FreeTab::InstagramURL)
            .Field("SecondToConfirm", &CurrencyShop_FreeTab::SecondToConfirm)
            .Action("OnClickShowAd", &CurrencyShop_FreeTab::OnClickShowAd)
            .Action("OnTelegramClick", &CurrencyShop_FreeTab::OnTelegramClick)
            .Action("OnInstagramClick", &CurrencyShop_FreeTab::OnInstagramClick)
            .Action("OnShareClick", &CurrencyShop_FreeTab::OnShareClick)
            .Action("Refresh", &CurrencyShop_FreeTab::Refresh);
    }

private:
    // 1 Instagram, 2 Telegram.
    void StartVisit(int type, const std::string& url);
    // Pays for the type in currentType, once per saved flag; a type other than 1 or 2 does
    // nothing.
    void PayVisit();
    void OnAdResult(AdShowResult result);
    void SetLooks(bool available, bool notAvailable, bool timer);

    float currentTimer_ = 0;
    // Starting here lets Update retry by itself when OnEnable found no MainManager.
    AdState CurrentState_ = AdState::NotAvailble;
    // A visit is waiting for the player's return.
    bool checkingFocus = false;
    // The focus was lost since the click; without it a gain of focus does not count as a return.
    bool isOut = false;
    std::int64_t startTime = 0;  // wall-clock seconds
    // Stays 0 until the first visit.
    int currentType = 0;
};
