#include "economy/CoinSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "core/MainMusic.h"
#include "core/MathHelper.h"
#include "core/UserData.h"
#include "economy/CurrencyShopHook.h"
#include "online/EventCollector.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/store/Preferences.h"

namespace {

int32_t Saturate(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

void CoinSystem::Awake() {
    if (Registered<CoinSystem>::Register(*this)) {
        CoinKeeper::Register(*this);
    }
    RefreshSizes();
    SetState(VisibilityState::IsHidden);
}

void CoinSystem::Start() {
    // Earlier versions kept a keyed check value beside the balance. The sealed store already
    // refuses a value edited or copied from another key or install, so the check proved
    // nothing more; its rows go, and the balance beside them reads as it always did.
    store::KeyValueStore& s = store::Preferences::Protected();
    const std::string check = UserData::KeyFor(SavedKeys::CoinCheck);
    if (s.HasKey(check) || s.HasKey(SavedKeys::CoinCheckKey))
        s.Write(store::WriteBatch().DeleteKey(check).DeleteKey(SavedKeys::CoinCheckKey));
}

void CoinSystem::OnDestroy() {
    CoinKeeper::Unregister(*this);
    Registered<CoinSystem>::Unregister(*this);
}

int32_t CoinSystem::Coin() {
    const int32_t coin = UserData::GetInt(COIN_PREFS_NAME, SavedKeys::CoinDefault);
    // The fresh-profile amount only for a profile that has no balance: a damaged one must not
    // turn into more coins than the player had (the store logs it once and keeps its bytes).
    if (coin == SavedKeys::CoinDefault && UserData::IsUnreadable(COIN_PREFS_NAME)) return 0;
    return coin;
}

bool CoinSystem::SetCoin(int32_t value) {
    return UserData::SetInt(COIN_PREFS_NAME, value);
}

int32_t CoinSystem::Gem() {
    return UserData::GetInt(GEM_PREFS_NAME, 0);
}

bool CoinSystem::SetGem(int32_t value) {
    return UserData::SetInt(GEM_PREFS_NAME, value);
}

void CoinSystem::AddCoin(int32_t value, bool mute) {
    Gain(CurrencyDB::CurrencyType::Coin, value, !mute);
}

bool CoinSystem::AddCoin(int32_t value, bool mute, UserData::Batch alongside) {
    return Gain(CurrencyDB::CurrencyType::Coin, value, !mute, &alongside);
}

void CoinSystem::AddGem(int32_t value) {
    Gain(CurrencyDB::CurrencyType::Gem, value, true);
}

void CoinSystem::UseCoin(int32_t value, bool showStoreNotEnough,
                         std::function<void(bool)> onResult) {
    Spend(CurrencyDB::CurrencyType::Coin, value, showStoreNotEnough, std::move(onResult));
}

void CoinSystem::UseCoinRecorded(int32_t value, std::string_view record,
                                 std::function<void(bool)> onResult) {
    Spend(CurrencyDB::CurrencyType::Coin, value, true, std::move(onResult), record);
}

void CoinSystem::UseGem(int32_t value, bool showStoreNotEnough,
                        std::function<void(bool)> onResult) {
    Spend(CurrencyDB::CurrencyType::Gem, value, showStoreNotEnough, std::move(onResult));
}

bool CoinSystem::Gain(CurrencyDB::CurrencyType type, int32_t value, bool sound,
                      UserData::Batch* alongside) {
    const bool coin = type == CurrencyDB::CurrencyType::Coin;
    // A negative gain would take money outside every sink the game counts.
    if (value < 0) {
        engine::Log::Error("CoinSystem: refused to add " + std::to_string(value) +
                           (coin ? " coins" : " gems"));
        return false;
    }
    const int32_t before = coin ? Coin() : Gem();
    const int32_t after = Saturate(static_cast<int64_t>(before) + value);
    // Not kept, not gained: the store has logged why, and the board stays on the balance.
    const bool kept =
        alongside ? alongside->SetInt(coin ? COIN_PREFS_NAME : GEM_PREFS_NAME, after).Commit()
                  : (coin ? SetCoin(after) : SetGem(after));
    if (!kept) return false;
    // The amount actually credited, which differs from `value` only at the limit.
    const int32_t gained = Saturate(static_cast<int64_t>(after) - before);
    EventCollector::AddCurrency(type, EventCollector::ResourceItem::Reward, gained, "none");
    ShowChange(coin ? 0 : 1, before, after, sound, coin ? &CoinSystem::AN_AC : &CoinSystem::AN_AG,
               coin ? CoinBoardEndTransform : GemBoardEndTransform);
    return true;
}

void CoinSystem::Spend(CurrencyDB::CurrencyType type, int32_t value, bool showStoreNotEnough,
                       std::function<void(bool)> onResult, std::string_view record) {
    const bool coin = type == CurrencyDB::CurrencyType::Coin;
    // A negative spending would create money outside every source the game counts.
    if (value < 0) {
        engine::Log::Error("CoinSystem: refused to spend " + std::to_string(value) +
                           (coin ? " coins" : " gems"));
        if (onResult) onResult(false);
        return;
    }
    const int32_t before = coin ? Coin() : Gem();
    if (static_cast<int64_t>(before) - value < 0) {
        if (onResult) onResult(false);
        if (showStoreNotEnough) CurrencyShopHook::ShowTab(type);
        return;
    }
    const int32_t after = before - value;
    // A spending that was not kept must not hand out the item for free.
    const bool kept = record.empty() ? (coin ? SetCoin(after) : SetGem(after))
                                     : UserData::Batch()
                                           .SetInt(coin ? COIN_PREFS_NAME : GEM_PREFS_NAME, after)
                                           .SetBool(record, true)
                                           .Commit();
    if (!kept) {
        if (onResult) onResult(false);
        return;
    }
    ShowChange(coin ? 0 : 1, before, after, true, coin ? &CoinSystem::AN_UC : &CoinSystem::AN_UG,
               coin ? CoinBoardEndTransform : GemBoardEndTransform);
    if (onResult) onResult(true);
}

void CoinSystem::ShowChange(int index, int32_t before, int32_t after, bool sound, Slot slot,
                            const engine::Ref<engine::RectTransform>& at) {
    if (!IsVisible()) {
        // A hidden board takes the new value at once, silently.
        ShowAtOnce(index, index == 0 ? Coin() : Gem());
        return;
    }
    if (sound && Sfx) Sfx->Play();
    goLerp(index, before, after, nullptr);
    engine::Ref<CoinSystem_AddNumber>& label = this->*slot;
    // A label switched off without ending is no longer this kind's: take a fresh one.
    if (!label || !label->IsShowing()) label = GetFree();
    if (!label) return;
    engine::Ref<CoinSystem> self(this);
    engine::Ref<CoinSystem_AddNumber> shown = label;
    label->Active(Saturate(static_cast<int64_t>(after) - before), at.Get(), [self, slot, shown] {
        if (self && (self.Get()->*slot) == shown.Get()) self.Get()->*slot = nullptr;
    });
}

CoinSystem_AddNumber* CoinSystem::GetFree() const {
    for (const engine::Ref<CoinSystem_AddNumber>& label : AddNumbers) {
        if (label && !label->IsShowing()) return label.Get();
    }
    return nullptr;
}

void CoinSystem::SetState(VisibilityState state) {
    if (state != _currentState) {
        if (MainMusic* music = MainMusic::Instance()) music->Click();
    }
    _currentState = state;
    if (engine::Animator* animator = BaseAnimator.Get())
        animator->SetBool(kShowenParameter, state == VisibilityState::IsShowen);
}

void CoinSystem::RefreshSizes() {
    ShowNumber(0, Coin());
    ShowNumber(1, Gem());
}

void CoinSystem::RefreshCoinText(int32_t coin) {
    ShowNumber(0, coin == -1 ? Coin() : coin);
}

void CoinSystem::RefreshGemText(int32_t gem) {
    ShowNumber(1, gem == -1 ? Gem() : gem);
}

void CoinSystem::ShowNumber(int index, int32_t number) {
    const std::string text = MathHelper::GetStringWithComma(number);
    // The lower bound first, so the upper one wins when the two cross.
    const float target = std::min(
        std::max(static_cast<float>(text.size()) * EechLetterSize, BoardMinSize), BoardMaxSize);
    if (index == 0) {
        if (CoinText) CoinText->text = text;
        coinBoardTargetX = target;
    } else {
        if (GemText) GemText->text = text;
        gemBoardTargetX = target;
    }
}

void CoinSystem::ShowAtOnce(int index, int32_t number) {
    for (lerpClass& l : Lerps) {
        if (l.index != index) continue;
        l.lerpStart = l.lerpTarget = l.lerpCurrent = number;
    }
    ShowNumber(index, number);
}

void CoinSystem::goLerp(int index, int32_t start, int32_t end, std::function<void()> result) {
    if (engine::Time::timeScale() <= 0) {
        ShowAtOnce(index, end);
        return;
    }
    std::erase_if(Lerps, [index](const lerpClass& l) { return l.index == index; });
    lerpClass l;
    l.index = index;
    l.lerpStart = start;
    l.lerpTarget = end;
    l.lerpCurrent = start;
    l.goLerp_result = std::move(result);
    Lerps.push_back(std::move(l));
}

void CoinSystem::Update() {
    // Counts run in real time, so a slowed or paused game still finishes them on time.
    const float realDelta = engine::Time::unscaledDeltaTime();
    const float duration = LerpDuration > 0 ? LerpDuration : 0;
    std::vector<std::function<void()>> finished;
    for (lerpClass& l : Lerps) {
        if (l.isDone) continue;
        l.lerpT += realDelta;
        l.lerpF = duration > 0 ? l.lerpT / duration : 1;
        if (l.lerpF >= 1) {
            l.lerpCurrent = l.lerpTarget;
            l.isDone = true;
            if (l.goLerp_result) finished.push_back(std::move(l.goLerp_result));
        } else {
            const double span = static_cast<double>(l.lerpTarget) - l.lerpStart;
            l.lerpCurrent =
                Saturate(static_cast<int64_t>(std::nearbyint(l.lerpStart + span * l.lerpF)));
        }
        ShowNumber(l.index, l.lerpCurrent);
    }
    std::erase_if(Lerps, [](const lerpClass& l) { return l.isDone; });
    // Results run after the pass, so one that starts a new count cannot disturb the list.
    for (auto& result : finished) result();

    MoveBoard(CoinBoardTransform.Get(), coinBoardTargetX);
    MoveBoard(GemBoardTransform.Get(), gemBoardTargetX);

#ifndef NDEBUG
    if (engine::Input::GetKeyDown("LeftAlt")) AddCoin(1000, false);
    if (engine::Input::GetKeyDown("RightControl")) AddGem(1000);
#endif
}

void CoinSystem::MoveBoard(engine::RectTransform* board, float target) {
    if (!board) return;
    float& width = board->sizeDelta.x;
    if (std::abs(width - target) > 1)
        width = engine::Lerp(width, target, engine::Clamp01(engine::Time::deltaTime() * 5));
}

void CoinSystem::OnClickCoinBoard() {
    CurrencyShopHook::ShowTab(CurrencyDB::CurrencyType::Coin);
}

void CoinSystem::OnClickGemBoard() {
    CurrencyShopHook::ShowTab(CurrencyDB::CurrencyType::Gem);
}
