#include "ads/MenuNativeAd.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

void MenuNativeAd::Start() {
    if (NativeButtonObj) NativeButtonObj->SetActive(false);
    Invoke(0.1f, [this] { Init(); });
}

void MenuNativeAd::Init() {
    engine::Log::Info("Start init native ad");
    nativeAd_ = services::AdNetwork::Current().CreateNativeAd(NativeAdID);
    // The ad object lives in this component, so its events cannot outlive it.
    nativeAd_->onLoaded = [this] { OnLoaded(); };
    nativeAd_->onError = [](const std::string& error) {
        engine::Log::Error("NativeAd_OnError: " + error);
    };
    nativeAd_->Load();
}

void MenuNativeAd::OnLoaded() {
    engine::Log::Info("Native ad Loaded");
    if (NativeButtonObj) NativeButtonObj->SetActive(true);
    // The headline arrives in reading order; the label, marked Persian, shapes it.
    if (NativeButtonText) NativeButtonText->SetText(nativeAd_->Headline());
    if (NativeButtonImage) NativeButtonImage->sprite = nativeAd_->IconPath();
}

void MenuNativeAd::OnNativeAdClick() {
    if (nativeAd_) nativeAd_->RecordClick();
}
