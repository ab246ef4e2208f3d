#include "online/Nowruz.h"

#include <algorithm>

#include "core/MathHelper.h"
#include "core/SavedKeys.h"
#include "core/TextFill.h"
#include "economy/CoinSystem.h"
#include "menus/MessageBox.h"
#include "online/ServerSystem.h"
#include "platform/device/WallClock.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/store/Preferences.h"

namespace {

// "Your New Year's money today from Uncle Nowruz: * coins!" and "Come tomorrow and take the
// next one!"
constexpr const char* kGiftLine1 = "* تا سکه عیدی امروزت از عمو نوروز!";
constexpr const char* kGiftLine2 = "فردا بیا بعدی رو بگیر!";

// The store keeps each value as its negative; absent reads as 0.
int32_t Read(std::string_view key) {
    return -store::Preferences::Plain().GetInt(key, 0);
}

int32_t Today() {
    return device::WallClock::Current().LocalDayOfYear();
}

bool FlagIsOn() {
    const ServerSystem* server = ServerSystem::Instance();
    return server &&
           std::find(server->Gifts.begin(), server->Gifts.end(), "Nowruz") != server->Gifts.end();
}

}  // namespace

int32_t Nowruz::GiftsTaken() {
    return Read(SavedKeys::ngcf);
}

int32_t Nowruz::LastGiftDay() {
    return Read(SavedKeys::lgcf);
}

void Nowruz::Start() {
    if (!FlagIsOn()) {
        gameObject().SetActive(false);
        return;
    }
    ShowIcon(LastGiftDay() != Today() && GiftsTaken() < kGifts);
}

void Nowruz::OnEydiClick() {
    ShowIcon(false);
    const int32_t today = Today();
    if (LastGiftDay() == today || GiftsTaken() >= kGifts) return;
    // The day and the count are kept before the coins are paid: a gift is never paid twice.
    const bool kept =
        store::Preferences::Plain().Write(store::WriteBatch()
                                              .SetInt(SavedKeys::lgcf, -today)
                                              .SetInt(SavedKeys::ngcf, -(GiftsTaken() + 1)));
    if (!kept) {
        engine::Log::Error("Nowruz: the gift was not kept, so it is not paid");
        return;
    }
    // Paid at the tap rather than when the message is closed, so that a player who leaves the
    // game with the message open still has the coins.
    if (CoinSystem* coins = CoinSystem::Instance()) coins->AddCoin(EYDI, false);
    if (MessageBox* box = MessageBox::Instance()) {
        box->ShowMessage(FillStar(kGiftLine1, MathHelper::GetStringWithComma(EYDI)), kGiftLine2, {},
                         this);
    }
}

void Nowruz::ShowIcon(bool on) {
    if (engine::GameObject* icon = _eydiObj.Get()) icon->SetActive(on);
}
