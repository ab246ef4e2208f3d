#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "core/CoinKeeper.h"
#include "core/Registered.h"
#include "core/SavedKeys.h"
#include "core/UserData.h"
#include "economy/CoinSystem_AddNumber.h"
#include "economy/CurrencyDB.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

// The one keeper of the player's coin and gem balances, and of the two HUD boards that show
// them. The balances live only in the protected store (through UserData): every read goes to
// the store and every change is written before anything is shown; a change whose write was
// not kept is not shown (and a spending reports false). Sums saturate at the limits of a
// 32-bit balance instead of wrapping. The boards always come to rest on the stored balance.
class CoinSystem : public engine::Component, public CoinKeeper, public Registered<CoinSystem> {
public:
    using Registered<CoinSystem>::Instance;
    enum class VisibilityState : int32_t { IsShowen = 0, IsHidden = 1 };

    // One running count on a board.
    struct lerpClass {
        int index = 0;  // 0 coins, 1 gems
        int32_t lerpStart = 0;
        int32_t lerpTarget = 0;
        int32_t lerpCurrent = 0;
        float lerpT = 0;  // real seconds elapsed
        float lerpF = 0;  // lerpT / LerpDuration
        std::function<void()> goLerp_result;
        bool isDone = false;
    };

    static constexpr std::string_view COIN_PREFS_NAME = SavedKeys::Coin;
    static constexpr std::string_view GEM_PREFS_NAME = SavedKeys::Gem;

    engine::Ref<engine::RectTransform> CoinPos;
    engine::Ref<engine::AudioSource> Sfx;
    engine::Ref<engine::RectTransform> CoinBoardTransform;
    engine::Ref<engine::RectTransform> GemBoardTransform;
    float BoardMinSize = 160;
    float BoardMaxSize = 420;
    float EechLetterSize = 28;
    engine::Ref<engine::Text> CoinText;
    engine::Ref<engine::Text> GemText;
    engine::Ref<engine::RectTransform> CoinBoardEndTransform;
    engine::Ref<engine::RectTransform> GemBoardEndTransform;
    std::vector<engine::Ref<CoinSystem_AddNumber>> AddNumbers;
    engine::Ref<CoinSystem_AddNumber> AN_AC, AN_UC, AN_AG, AN_UG;
    engine::Ref<engine::Animator> BaseAnimator;
    std::vector<lerpClass> Lerps;
    float LerpDuration = 1;  // real seconds
    float coinBoardTargetX = 0;
    float gemBoardTargetX = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The stored balances, read and written directly: no HUD effect, no checks; a set says
    // whether it was kept. A coin balance that is stored but cannot be read (damaged or edited
    // bytes) reads as 0, never as a fresh profile's 1000.
    static int32_t Coin();
    static bool SetCoin(int32_t value);
    static int32_t Gem();
    static bool SetGem(int32_t value);

    void AddCoin(int32_t value, bool mute) override;
    // A gain kept in one transaction with `alongside`, values of the profile that change with
    // it (what the gain pays for): after a kill the store holds both or neither. True when kept.
    bool AddCoin(int32_t value, bool mute, UserData::Batch alongside);
    void AddGem(int32_t value);
    // Spends when the balance allows it. `onResult` (may be empty) runs exactly once, before
    // this returns; on a shortage it runs before the shop is opened (only when
    // `showStoreNotEnough` and a shop is loaded). A negative amount is refused.
    void UseCoin(int32_t value, bool showStoreNotEnough,
                 std::function<void(bool)> onResult) override;
    void UseGem(int32_t value, bool showStoreNotEnough, std::function<void(bool)> onResult);
    // UseCoin that keeps the per-profile flag `record` set to true in the same write as the new
    // balance: after a crash the store holds both or neither (a purchase that was paid for).
    void UseCoinRecorded(int32_t value, std::string_view record,
                         std::function<void(bool)> onResult);

    VisibilityState CurrentState() const { return _currentState; }
    void SetState(VisibilityState state);
    bool IsVisible() const { return _currentState == VisibilityState::IsShowen; }

    void RefreshSizes();
    // -1 shows the stored balance.
    void RefreshCoinText(int32_t coin);
    void RefreshGemText(int32_t gem);
    engine::RectTransform* GetWorldCoinPos() const { return CoinPos.Get(); }
    CoinSystem_AddNumber* GetFree() const;
    void goLerp(int index, int32_t start, int32_t end, std::function<void()> result);

    void OnClickCoinBoard();
    void OnClickGemBoard();

    static void Describe(engine::Fields<CoinSystem>& f) {
        f.Field("CoinPos", &CoinSystem::CoinPos)
            .Field("Sfx", &CoinSystem::Sfx)
            .Field("CoinBoardTransform", &CoinSystem::CoinBoardTransform)
            .Field("GemBoardTransform", &CoinSystem::GemBoardTransform)
            .Field("BoardMinSize", &CoinSystem::BoardMinSize)
            .Field("BoardMaxSize", &CoinSystem::BoardMaxSize)
            .Field("EechLetterSize", &CoinSystem::EechLetterSize)
            .Field("CoinText", &CoinSystem::CoinText)
            .Field("GemText", &CoinSystem::GemText)
            .Field("CoinBoardEndTransform", &CoinSystem::CoinBoardEndTransform)
            .Field("GemBoardEndTransform", &CoinSystem::GemBoardEndTransform)
            .Field("AddNumbers", &CoinSystem::AddNumbers)
            .Field("BaseAnimator", &CoinSystem::BaseAnimator)
            .Field("LerpDuration", &CoinSystem::LerpDuration)
            .Action("OnClickCoinBoard", &CoinSystem::OnClickCoinBoard)
            .Action("OnClickGemBoard", &CoinSystem::OnClickGemBoard)
            .Action("RefreshSizes", &CoinSystem::RefreshSizes)
            .Action("SetState", &CoinSystem::SetState)
            .Order(-20);
    }

    // The animator bool that shows (true) or hides (false) the boards.
    static constexpr const char* kShowenParameter = "IsShowen";

private:
    using Slot = engine::Ref<CoinSystem_AddNumber> CoinSystem::*;

    // The two balances go through the same rules; `type` says which.
    bool Gain(CurrencyDB::CurrencyType type, int32_t value, bool sound,
              UserData::Batch* alongside = nullptr);
    void Spend(CurrencyDB::CurrencyType type, int32_t value, bool showStoreNotEnough,
               std::function<void(bool)> onResult, std::string_view record = {});
    void ShowNumber(int index, int32_t number);
    // Shows `number` at once; a count running on that board holds it from now on, so its
    // end cannot put back an older target.
    void ShowAtOnce(int index, int32_t number);
    void ShowChange(int index, int32_t before, int32_t after, bool sound, Slot slot,
                    const engine::Ref<engine::RectTransform>& at);
    void MoveBoard(engine::RectTransform* board, float target);

    VisibilityState _currentState = VisibilityState::IsShowen;
};

template <>
struct engine::EnumNames<CoinSystem::VisibilityState> {
    static constexpr std::array<std::string_view, 2> names{"IsShowen", "IsHidden"};
};
