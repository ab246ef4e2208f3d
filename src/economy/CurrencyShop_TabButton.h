#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

// The pages of the currency shop.
enum class CurrencyShopTab : std::int32_t { Coin = 0, Gem = 1, Chest = 2, Free = 3 };

template <>
struct engine::EnumNames<CurrencyShopTab> {
    static constexpr std::array<std::string_view, 4> names{"Coin", "Gem", "Chest", "Free"};
};

// One tab of the shop's row: the tab of the page on show stands out, enlarged and tilted a
// little, and every tab eases towards its look frame by frame.
class CurrencyShop_TabButton : public engine::Component {
public:
    engine::Ref<engine::RectTransform> MyRect;
    CurrencyShopTab MyTab = CurrencyShopTab::Coin;
    engine::Ref<engine::Image> MyImage;
    engine::Color NormalColor{1, 1, 1, 1};
    engine::Color SelectedColor{1, 0.85f, 0.4f, 1};
    float SpeedRotate = 5;  // fraction of the way per second
    float TargetAngle = 0;  // degrees
    float TargetScale = 1;

    void Update() override;
    void OnClick();
    void Refresh(CurrencyShopTab current);

    static void Describe(engine::Fields<CurrencyShop_TabButton>& f) {
        f.Field("MyRect", &CurrencyShop_TabButton::MyRect)
            .Field("MyTab", &CurrencyShop_TabButton::MyTab)
            .Field("MyImage", &CurrencyShop_TabButton::MyImage)
            .Field("NormalColor", &CurrencyShop_TabButton::NormalColor)
            .Field("SelectedColor", &CurrencyShop_TabButton::SelectedColor)
            .Field("SpeedRotate", &CurrencyShop_TabButton::SpeedRotate)
            .Field("TargetAngle", &CurrencyShop_TabButton::TargetAngle)
            .Field("TargetScale", &CurrencyShop_TabButton::TargetScale)
            .Action("OnClick", &CurrencyShop_TabButton::OnClick);
    }

private:
    // Raised by Refresh, done at the next Update: the row is not reordered while a click that
    // walks it is being delivered.
    bool toFront_ = false;
};
