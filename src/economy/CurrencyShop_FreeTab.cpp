/*
 * Runs the free-coin page, where coins come from a rewarded video or from a visit to a social
 * page. Refresh works out the ad state from MainManager's cooldown values and the ad manager, and
 * Update keeps that state moving until the next Refresh. A visit starts in StartVisit and is
 * settled by OnApplicationFocus when the player returns. Both routes end in PayCoins.
 */
#include "economy/CurrencyShop_FreeTab.h"

#include <algorithm>
#include <cmath>

#include "ads/InterestialAdManager.h"
#include "core/MainManager.h"
#include "core/MathHelper.h"
#include "core/MessageWindow.h"
#include "core/NecessaryInfo.h"
#include "core/SavedKeys.h"
#include "core/TextFill.h"
#include "core/UserData.h"
#include "economy/Amounts.h"
#include "economy/CoinSystem.h"
#include "platform/device/OpenURL.h"
#include "platform/device/WallClock.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace {

// The page's clock: real seconds, so a paused street does not hold the countdown.
float Now() {
    return static_cast<float>(engine::Time::realtimeSinceStartup());
}

std::string CoinsLabel(std::int32_t amount) {
    return MathHelper::GetStringWithComma(amount) + " " +
           std::string(CurrencyShop_FreeTab::kCoinWord);
}

// A zero or negative amount is dropped. The coin system is the normal route, and the static
// balance is written directly when there is none.
void PayCoins(std::int32_t amount) {
    if (amount <= 0) return;
    if (CoinSystem* coins = CoinSystem::Instance()) {
        coins->AddCoin(amount, false);
        return;
    }
    // Earned is earned: without the boards the coins still reach the balance.
    engine::Log::Error(
        "CurrencyShop_FreeTab: no coin system; the coins go straight to the balance");
    CoinSystem::SetCoin(economy::SaturatingAdd(CoinSystem::Coin(), amount));
}

}  // namespace

bool CurrencyShop_FreeTab::TelegramEarned() {
    return UserData::GetBool(SavedKeys::TelegramEarned, false);
}
bool CurrencyShop_FreeTab::InstagramEarned() {
    return UserData::GetBool(SavedKeys::InstagramEarned, false);
}
bool CurrencyShop_FreeTab::ShareEarned() {
    return UserData::GetBool(SavedKeys::ShareEarned, false);
}

void CurrencyShop_FreeTab::Start() {
    const NecessaryInfo* info = NecessaryInfo::Instance();
    // Without a NecessaryInfo the defaults apply. PayVisit reads the same source with the same
    // fallback, so the label and the payment follow the same rule.
    const NecessaryValues values =
        info ? static_cast<const NecessaryValues&>(*info) : NecessaryValues{};
    if (TelegramCoinTex) TelegramCoinTex->text = CoinsLabel(values.FreeCoin_Telegram);
    if (InstagramCoinText) InstagramCoinText->text = CoinsLabel(values.FreeCoin_Instagram);
    if (ShareCoinText) ShareCoinText->text = CoinsLabel(values.FreeCoin_Share);
}

void CurrencyShop_FreeTab::OnEnable() {
    // When this is skipped, a new page still recovers: it starts as NotAvailble, and Update calls
    // Refresh after a little more than ten seconds.
    if (MainManager::Instance()) Refresh();
}

void CurrencyShop_FreeTab::SetLooks(bool available, bool notAvailable, bool timer) {
    if (AdAvailble) AdAvailble->SetActive(available);
    if (Ad_NotAvailble) Ad_NotAvailble->SetActive(notAvailable);
    if (Ad_Timer) Ad_Timer->SetActive(timer);
}

void CurrencyShop_FreeTab::Refresh() {
    MainManager* main = MainManager::Instance();
    const std::int32_t reward = main ? main->AdReward_Reward : 0;
    if (Ad_RewardCoinText) Ad_RewardCoinText->text = CoinsLabel(reward);
    // Before the first reward of the run there is nothing to wait for.
    const bool granted = main && main->AdReward_LastTime > 0;
    // With a last reward at 100 and a delay of 60 the ad is ready at 160, so at 130 the timer
    // starts from 30.
    const float readyAt = main ? main->AdReward_LastTime + main->AdReward_Delay : 0;
    if (!granted || Now() >= readyAt) {
        InterestialAdManager* ads = InterestialAdManager::Instance();
        if (ads && ads->IsAdAvailable()) {
            CurrentState_ = AdState::Availble;
            SetLooks(true, false, false);
        } else {
            CurrentState_ = AdState::NotAvailble;
            // In this state the timer counts up towards the next availability check, so it has to
            // start from zero.
            currentTimer_ = 0;
            SetLooks(false, true, false);
        }
    } else {
        CurrentState_ = AdState::Timer;
        SetLooks(false, false, true);
        currentTimer_ = readyAt - Now();
        if (Ad_TimerText)
            Ad_TimerText->text =
                MathHelper::GetTimeString(static_cast<std::int32_t>(std::lround(currentTimer_)));
    }
    // The ticks come from the saved flags and do not depend on the ad state.
    if (InstagramTick) InstagramTick->SetActive(InstagramEarned());
    if (TelegramTick) TelegramTick->SetActive(TelegramEarned());
    if (ShareTick) ShareTick->SetActive(ShareEarned());
}

void CurrencyShop_FreeTab::Update() {
    const float dt = engine::Time::unscaledDeltaTime();
    switch (CurrentState_) {
        case AdState::Timer:
            // Counts down locally between refreshes. At zero Refresh compares the real clock
            // again, so if the countdown ran slightly ahead the page just gets a short new timer.
            currentTimer_ -= dt;
            if (Ad_TimerText)
                Ad_TimerText->text = MathHelper::GetTimeString(
                    static_cast<std::int32_t>(std::lround(std::max(0.0f, currentTimer_))));
            if (currentTimer_ <= 0) Refresh();
            break;
        case AdState::NotAvailble:
            currentTimer_ += dt;
            // Asks the ad manager again about every ten seconds while the page is active, as an ad
            // may have loaded meanwhile.
            if (currentTimer_ > 10) {
                currentTimer_ = 0;
                Refresh();
            }
            break;
        case AdState::Availble:
            break;
    }
}

void CurrencyShop_FreeTab::OnClickShowAd() {
    InterestialAdManager* ads = InterestialAdManager::Instance();
    // The ad may have gone since the last Refresh, so availability is asked again at the click; if
    // it fails, the page is redrawn to match.
    if (CurrentState_ != AdState::Availble || !ads || !ads->IsAdAvailable()) {
        Refresh();
        return;
    }
    // The result may arrive after the page is gone, so the callback tests this reference before
    // using the page.
    engine::Ref<CurrencyShop_FreeTab> self(this);
    ads->ShowAd(
        [self](AdShowResult result, const std::string&) {
            if (self) self->OnAdResult(result);
        },
        std::string(kPlace), false);
}

void CurrencyShop_FreeTab::OnAdResult(AdShowResult result) {
    MessageWindow* box = MessageWindow::Instance();
    MainManager* main = MainManager::Instance();
    switch (result) {
        case AdShowResult::Showed:
        case AdShowResult::Installed: {
            const std::int32_t reward = main ? main->AdReward_Reward : 0;
            // The cooldown starts when the result arrives, not when the message is confirmed, so
            // the Refresh below already sees it.
            if (main) main->AdReward_LastTime = Now();
            // Paid when the player confirms; a box that cannot be shown must not cost the reward.
            if (box) {
                box->ShowMessage(FillStar(kRewardLine, std::to_string(reward)), "",
                                 [reward] { PayCoins(reward); });
            } else {
                PayCoins(reward);
            }
            break;
        }
        case AdShowResult::ReachLimit:
            if (box) box->ShowMessage(std::string(kLimitLine1), std::string(kLimitLine2));
            break;
        case AdShowResult::CancelledByUser:
            if (box) box->ShowMessage(std::string(kCancelLine1), std::string(kCancelLine2));
            break;
        // No message here; the Refresh below just updates the page.
        case AdShowResult::Failed:
            break;
    }
    Refresh();
}

// Arms the focus check before the link opens, because opening it can take the focus away. A second
// click before the return restarts the clock and replaces the type, so one visit at most is
// pending.
void CurrencyShop_FreeTab::StartVisit(int type, const std::string& url) {
    currentType = type;
    startTime = device::WallClock::Current().UtcSeconds();
    checkingFocus = true;
    isOut = false;
    device::OpenURL(url);
}

void CurrencyShop_FreeTab::OnTelegramClick() {
    StartVisit(2, TelegramURL);
}
void CurrencyShop_FreeTab::OnInstagramClick() {
    StartVisit(1, InstagramURL);
}

// A visit needs a loss of focus followed by its return. Focus events with no visit pending are
// ignored.
void CurrencyShop_FreeTab::OnApplicationFocus(bool focused) {
    if (!focused) {
        if (checkingFocus) isOut = true;
        return;
    }
    if (!checkingFocus || !isOut) return;
    // Cleared before the time test, so a visit that was too short is used up and needs a new
    // click.
    checkingFocus = false;
    // Time runs from the click in whole seconds and must exceed the limit: with a limit of 3,
    // clicking at 100 and returning at 103 pays nothing, while returning at 104 pays.
    if (device::WallClock::Current().UtcSeconds() - startTime > SecondToConfirm) PayVisit();
}

void CurrencyShop_FreeTab::PayVisit() {
    const bool telegram = currentType == 2;
    if (currentType != 1 && !telegram) return;
    const std::string_view key = telegram ? SavedKeys::TelegramEarned : SavedKeys::InstagramEarned;
    // A page already rewarded still opens its link, but pays nothing more.
    if (!UserData::GetBool(key, false)) {
        const NecessaryInfo* info = NecessaryInfo::Instance();
        const NecessaryValues values =
            info ? static_cast<const NecessaryValues&>(*info) : NecessaryValues{};
        // The flag first: a reward whose flag was not kept would be paid again on every visit.
        if (UserData::SetBool(key, true))
            PayCoins(telegram ? values.FreeCoin_Telegram : values.FreeCoin_Instagram);
    }
    Refresh();
}
