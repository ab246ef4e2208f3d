/*
 * Shows the current offline worker on the street and carries one collection of his earnings from
 * tap to payment. OnGetCoinClick starts it and plays a conversation, AfterConversation tells the
 * amount or offers to double it, and Pay books the coins. `collecting_` and the street's freeze
 * are set at the tap and undone in Pay, so a new path between the two must end there as well. The
 * amount itself belongs to OfflineWorker; this class holds only the multiplier, `ratio`.
 */
#include "device/FootBoys.h"

#include <algorithm>
#include <climits>
#include <string>

#include "ads/AdTiming.h"
#include "ads/InterestialAdManager.h"
#include "core/SavedKeys.h"
#include "core/TextFill.h"
#include "core/UserData.h"
#include "device/OfflineWorker.h"
#include "economy/CoinSystem.h"
#include "interaction/StreetHost.h"
#include "menus/MessageBox.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/ui/RectTransform.h"
#include "street/Story_GamePlay.h"

namespace {

// In reading order; the message box shapes its lines. "*" is the amount.
constexpr std::string_view kIncomeAsk =
    "درآمد شما * سکه است. آیا می‌خواهید با";
constexpr std::string_view kDoubleAsk = "دیدن یک ویدیوی کوتاه آن را دوبرابر کنید؟";
constexpr std::string_view kWatchToEnd1 = "برای دریافت جایزه باید ویدیوی تبلیغاتی";
constexpr std::string_view kWatchToEnd2 = "را تا انتها مشاهده کنید.";
constexpr std::string_view kIncome = "درآمد شما * سکه است.";

void Show(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// A negative or too large index gives null, which Show ignores, so the saved worker index can be
// passed in unchecked.
engine::GameObject* At(const std::vector<engine::Ref<engine::GameObject>>& list, std::int32_t i) {
    if (i < 0 || static_cast<std::size_t>(i) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(i)].Get();
}

}  // namespace

void FootBoys::Start() {
    // Refresh reads the coins that OfflineWorker::Start works out; run ahead of it, it would find
    // 0 and leave the tap target hidden.
    Invoke(0.3f, [this] { Refresh(); });
}

void FootBoys::LateUpdate() {
    const StreetHost* host = StreetHost::Instance();
    if (!host) return;
    // The two lists are paired by index and may differ in length; entries beyond the shorter one
    // are not positioned.
    for (std::size_t i = 0; i < Workers.size() && i < GiveCoinInteract.size(); ++i) {
        engine::GameObject* figure = Workers[i].Get();
        engine::GameObject* target = GiveCoinInteract[i].Get();
        if (!figure || !target || !target->activeSelf()) continue;
        if (auto* rect = target->GetComponent<engine::RectTransform>()) {
            rect->anchoredPosition =
                host->WorldToCanvas(figure->transform.position() + TargetOffset);
        }
    }
}

// Hides every tap target, shows only the figure at the saved index, then shows that worker's
// target if coins wait. With an index outside the lists no figure and no target is shown.
void FootBoys::Refresh() {
    const OfflineWorker* worker = OfflineWorker::Instance();
    const std::int32_t index = OfflineWorker::WorkerIndex();
    for (const auto& target : GiveCoinInteract) Show(target.Get(), false);
    for (std::size_t i = 0; i < Workers.size(); ++i) {
        Show(Workers[i].Get(), static_cast<std::int32_t>(i) == index);
    }
    Show(At(GiveCoinInteract, index), worker && worker->IsCoinAvailble());
}

void FootBoys::OnGetCoinClick() {
    OfflineWorker* worker = OfflineWorker::Instance();
    if (collecting_ || !worker || !worker->IsCoinAvailble()) return;
    // As with the street's markers: nothing starts while a conversation or a visit holds it.
    if (const StreetHost* host = StreetHost::Instance(); host && !host->IsCharacterFree()) return;
    // Blocks further taps until Pay clears it; a second tap during the conversation or the
    // advertisement would otherwise start another collection.
    collecting_ = true;
    if (Story_GamePlay* street = Story_GamePlay::Instance()) street->FreezeCharacter();
    ratio = 1;

    const std::int32_t index = OfflineWorker::WorkerIndex();
    const ConPack* pack = index >= 0 && static_cast<std::size_t>(index) < ConPacks.size()
                              ? &ConPacks[static_cast<std::size_t>(index)]
                              : nullptr;
    // Earnings equal to the cap choose the long-time list: with a cap of 500, 500 coins play
    // LongTimePay and 499 play NormalPay.
    const auto* list =
        pack ? (worker->Coin() == worker->GetMaxInCome() ? &pack->LongTimePay : &pack->NormalPay)
             : nullptr;
    // A missing conversation is logged but does not hold back the money: the collection goes on as
    // if one had been played.
    if (!list || list->empty()) {
        engine::Log::Error("FootBoys: worker " + std::to_string(index) + " has no conversation");
        AfterConversation();
        return;
    }
    const auto& chosen =
        (*list)[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list->size())))];
    // The conversation ends later, when this component may be gone, so the callback holds a Ref
    // and checks it.
    interaction::Conversations::Play(chosen, [self = engine::Ref<FootBoys>(this)](bool) {
        if (FootBoys* boys = self.Get()) boys->AfterConversation();
    });
}

void FootBoys::AfterConversation() {
    const OfflineWorker* worker = OfflineWorker::Instance();
    MessageBox* box = MessageBox::Instance();
    // Without a message box nothing can be asked or told, so the pay follows at once, at the
    // single rate set by the tap.
    if (!worker || !box) {
        Pay();
        return;
    }
    const std::int32_t amount = worker->Coin();
    AdTiming* timing = AdTiming::Instance();
    InterestialAdManager* ads = InterestialAdManager::Instance();
    if (timing && ads && timing->CanPlay() && ads->IsAdAvailable()) {
        box->AskMeessage(
            FillStar(kIncomeAsk, std::to_string(amount)), std::string(kDoubleAsk),
            [this](bool yes) {
                // The answer comes in a later call, so the advertisement manager is looked up
                // again; if it is gone, the pay is single, as for a no.
                InterestialAdManager* ads = InterestialAdManager::Instance();
                if (!yes || !ads) {
                    ratio = 1;
                    Pay();
                    return;
                }
                ads->ShowAd(
                    [self = engine::Ref<FootBoys>(this)](AdShowResult result, const std::string&) {
                        FootBoys* boys = self.Get();
                        if (!boys) return;
                        // Showed and Installed double the pay. ReachLimit pays the single amount
                        // without a message, and other results first tell the player to watch to
                        // the end. Pay runs in all these cases.
                        if (result == AdShowResult::Showed || result == AdShowResult::Installed) {
                            boys->ratio = 2;
                        } else if (result != AdShowResult::ReachLimit) {
                            if (MessageBox* b = MessageBox::Instance()) {
                                b->ShowMessage(std::string(kWatchToEnd1),
                                               std::string(kWatchToEnd2));
                            }
                        }
                        boys->Pay();
                    },
                    "offlineWorker", false);
            },
            this);
        return;
    }
    box->ShowMessage(
        FillStar(kIncome, std::to_string(amount)), "", [this] { Pay(); }, this);
}

// Books the waiting earnings times `ratio`, then ends the collection whether or not the booking
// succeeded.
void FootBoys::Pay() {
    OfflineWorker* worker = OfflineWorker::Instance();
    const std::int32_t index = OfflineWorker::WorkerIndex();
    if (worker && worker->IsCoinAvailble()) {
        // The new start of the count travels with the coins in AddCoin's transaction. Committed
        // separately, a kill between the two writes could pay twice or lose the pay.
        UserData::Batch restart;
        restart.SetInt(SavedKeys::OWLs, OfflineWorker::GetNowTime_InMinutes());
        // Multiplied in 64 bits and then limited: 1,500,000,000 coins doubled make 3,000,000,000,
        // which is paid as 2,147,483,647 instead of overflowing.
        const std::int64_t pay = static_cast<std::int64_t>(ratio) * worker->Coin();
        CoinSystem* coins = CoinSystem::Instance();
        // Unpaid earnings stay waiting, their tap target with them, for another try.
        if (coins &&
            coins->AddCoin(static_cast<std::int32_t>(std::min<std::int64_t>(pay, INT32_MAX)), false,
                           std::move(restart))) {
            // The waiting coins are cleared only after AddCoin reports success; cleared earlier, a
            // failed write would lose them for this session.
            worker->Paid();
        } else if (!coins) {
            engine::Log::Error("FootBoys: no coin keeper to pay into");
        }
    }
    Show(At(GiveCoinInteract, index), worker && worker->IsCoinAvailble());
    if (Story_GamePlay* street = Story_GamePlay::Instance()) street->UnFreeze();
    collecting_ = false;
}
