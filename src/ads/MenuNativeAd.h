#pragma once

#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"
#include "platform/services/AdNetwork.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// The main menu's native ad: a button with the ad's headline and icon, on show only once the
// network has delivered an ad; tapping it records a click, and the network opens the ad.
class MenuNativeAd : public engine::Component {
public:
    std::string NativeAdID;
    engine::Ref<engine::GameObject> NativeButtonObj;
    engine::Ref<engine::Text> NativeButtonText;
    engine::Ref<engine::Image> NativeButtonImage;

    void Start() override;
    void OnNativeAdClick();

    static void Describe(engine::Fields<MenuNativeAd>& f) {
        f.Field("NativeAdID", &MenuNativeAd::NativeAdID)
            .Field("NativeButtonObj", &MenuNativeAd::NativeButtonObj)
            .Field("NativeButtonText", &MenuNativeAd::NativeButtonText)
            .Field("NativeButtonImage", &MenuNativeAd::NativeButtonImage)
            .Action("OnNativeAdClick", &MenuNativeAd::OnNativeAdClick);
    }

private:
    void Init();
    void OnLoaded();

    std::unique_ptr<services::NativeAd> nativeAd_;
};
