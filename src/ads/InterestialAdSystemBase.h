#pragma once

#include <string>

#include "ads/AdShowResult.h"
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

// One ad network adapter of the ad manager. It is asked only while enabled: switched on by
// hand in the scene and not switched off by the stored disable mask.
class InterestialAdSystemBase : public engine::Component {
public:
    std::string systemName;
    bool ManualEnabled = true;
    bool systemEnabled = true;  // cleared by the manager's disable mask

    bool IsEnabled() const { return ManualEnabled && systemEnabled; }

    // An ad of either kind is loaded. Asking may start a load.
    virtual bool IsAdAvailable() = 0;
    // A rewarded ad is loaded.
    virtual bool IsRewardAdAvailable() = 0;
    // Shows a forced (interstitial) ad when `isForce`, else a rewarded one; `done` hears the
    // outcome once, when the ad is over or could not be shown.
    virtual void ShowAd(AdDone done, bool isForce) = 0;

    template <class T>
    static void DescribeBase(engine::Fields<T>& f) {
        f.Field("systemName", &T::systemName)
            .Field("ManualEnabled", &T::ManualEnabled)
            .Field("systemEnabled", &T::systemEnabled);
    }
};
