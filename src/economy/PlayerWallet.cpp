/*
 * Credits a gain to the saved balance through MainManager, measures what arrived, and adds that to
 * the shared total and to the wallet's own round income before raising OnCoinIncreased. The order
 * matters: CoinText listens to that event and prints the shared total, so the sums must be current
 * when it fires. The burst on the circle and the flight to the coin icon come last and are display
 * only; neither changes a sum.
 */
#include "economy/PlayerWallet.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "core/MainManager.h"
#include "economy/CoinPool.h"
#include "economy/CoinSystem.h"
#include "economy/CoinVisualizer.h"
#include "platform/engine/Log.h"

namespace {

// Flight ids stay unique across wallets, so a new flight never takes an earlier one's place.
std::uint64_t nextFlight = 0;

}  // namespace

void PlayerWallet::Awake() {
    totalCoins = 0;
}

engine::GameObject* PlayerWallet::Circle() const {
    if (engine::GameObject* own = coinCircleSpawnPosesParent.Get()) return own;
    const CoinPool* pool = CoinPool::Instance();
    return pool ? pool->circle.Get() : nullptr;
}

void PlayerWallet::Start() {
    coinCircleSpawnPoses.clear();
    if (engine::GameObject* parent = Circle()) {
        // The children's order is the order in which a burst deals its coins to them. The parent
        // then stays hidden until a burst shows it.
        for (const auto& child : parent->Children()) coinCircleSpawnPoses.emplace_back(child.get());
        parent->SetActive(false);
    }
}

std::int32_t PlayerWallet::IncreaseCoins(std::int32_t coinAmount) {
    // What reached the saved balance is what the round has earned: read back, not assumed.
    const std::int32_t before = CoinSystem::Coin();
    if (MainManager* main = MainManager::Instance()) main->AddCoin(coinAmount);
    // Widened to 64 bits so the difference cannot overflow. If 50 coins are asked for and the
    // balance moves from 980 to 1000, credited and gained are both 20 and the shortfall is logged.
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow.
    const std::int64_t credited = static_cast<std::int64_t>(CoinSystem::Coin()) - before;
    const std::int32_t gained =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(credited, 0, std::max(coinAmount, 0)));
    if (gained != coinAmount) {
        engine::Log::Error("PlayerWallet: " + std::to_string(coinAmount) +
                           " coins earned, but the saved balance took " + std::to_string(gained));
    }
    // With nothing credited there is no event, no burst and no flight.
    if (gained == 0) return 0;
    auto add = [gained](std::int32_t& sum) {
        // Added in 64 bits and capped, so a sum stays at the int32 maximum instead of wrapping
        // round.
        sum = static_cast<std::int32_t>(std::min<std::int64_t>(
            static_cast<std::int64_t>(sum) + gained, std::numeric_limits<std::int32_t>::max()));
    };
    add(totalCoins);
    add(roundIncome);
    OnCoinIncreased.Raise();
    ActivateCoinsInSphere();
    FlyToCoinBoard();
    return gained;
}

engine::Vec2 PlayerWallet::SpawnPoint() const {
    return coinSpawnPos ? coinSpawnPos->transform.position() : transform().position();
}

void PlayerWallet::FlyToCoinBoard() {
    CoinVisualizer* visualizer = CoinVisualizer::Instance();
    CoinSystem* keeper = CoinSystem::Instance();
    engine::RectTransform* icon = keeper ? keeper->GetWorldCoinPos() : nullptr;
    if (!visualizer || !icon) return;
    // The board has already taken the gain; the flight only shows where it went.
    const engine::Vec2 p = SpawnPoint();
    visualizer->ShowCoin("wallet-" + std::to_string(++nextFlight), {p.x, p.y + kCircleRise}, icon,
                         kBoardCoins, nullptr);
}

void PlayerWallet::ActivateCoinsInSphere() {
    CoinPool* pool = CoinPool::Instance();
    const engine::Vec2 p = SpawnPoint();
    const engine::Vec2 centre{p.x, p.y + kCircleRise};
    if (engine::GameObject* parent = Circle()) {
        parent->transform.SetPosition(centre);
        // Shown afresh, so a burst during a burst turns the circle again.
        parent->SetActive(false);
        parent->SetActive(true);
        engine::Ref<engine::GameObject> circle(parent);
        // The circle may be destroyed before the timer fires, so the callback holds a Ref and
        // tests it.
        Invoke(kCircleSeconds, [circle] {
            if (circle) circle->SetActive(false);
        });
    }
    if (!pool) return;
    for (int i = 0; i < kBurstCoins; ++i) {
        Coin* coin = pool->GetObjFromPool(centre);
        if (!coin) continue;  // a dry pool shows fewer coins
        const std::size_t n = coinCircleSpawnPoses.size();
        // Poses are dealt round robin: with 4 of them the six coins take 0, 1, 2, 3, 0, 1. The
        // check on n also avoids a modulo by zero.
        coin->CircleTarget(n ? coinCircleSpawnPoses[static_cast<std::size_t>(i) % n].Get()
                             : nullptr);
        coin->FinalTarget({p.x, p.y + kCircleRise + kFinalRise});
        // Staggers the coins: the first gets delay 0, the sixth 5 * 0.07 = 0.35.
        coin->Delay(kCoinDelay * static_cast<float>(i));
    }
}

void CoinText::Start() {
    UpdateCoinText();
}

void CoinText::OnEnable() {
    if (!playerWallet) return;
    // Remembers the wallet actually subscribed to, so OnDisable unsubscribes from that one even if
    // playerWallet has been changed since.
    listening_ = playerWallet;
    token_ = playerWallet->OnCoinIncreased.Add(*this, [this] { UpdateCoinText(); });
}

void CoinText::OnDisable() {
    if (listening_ && token_) listening_->OnCoinIncreased.Remove(token_);
    listening_ = nullptr;
    token_ = 0;
}

void CoinText::UpdateCoinText() {
    if (coinText) coinText->text = std::to_string(PlayerWallet::totalCoins);
}
