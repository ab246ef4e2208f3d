#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Component.h"

// Links and amounts that other parts read from the core object: the game's page and rating
// page in each market and the free-coin rewards. Taken from the build's settings when the
// component is created.
class NecessaryInfo : public engine::Component {
public:
    std::string CafeBazaarLink;
    std::string MyketLink;
    std::string CafeBazaarRatePageUrl;
    std::string MyketRatePageUrl;
    std::int32_t FreeCoin_Telegram = 100;
    std::int32_t FreeCoin_Instagram = 100;
    std::int32_t FreeCoin_Share = 100;

    static NecessaryInfo* Instance() { return _refrence; }

    void Awake() override;
    void OnDestroy() override;

private:
    static inline NecessaryInfo* _refrence = nullptr;
};
