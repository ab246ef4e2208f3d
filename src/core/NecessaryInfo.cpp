#include "core/NecessaryInfo.h"

#include "core/GameSettings.h"

void NecessaryInfo::Awake() {
    _refrence = this;
    const GameSettings& s = GameSettings::Current();
    CafeBazaarLink = s.CafeBazaarLink;
    MyketLink = s.MyketLink;
    CafeBazaarRatePageUrl = s.CafeBazaarRatePageUrl;
    MyketRatePageUrl = s.MyketRatePageUrl;
    FreeCoin_Telegram = s.FreeCoin_Telegram;
    FreeCoin_Instagram = s.FreeCoin_Instagram;
    FreeCoin_Share = s.FreeCoin_Share;
}

void NecessaryInfo::OnDestroy() {
    if (_refrence == this) _refrence = nullptr;
}
