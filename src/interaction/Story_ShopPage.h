#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// The purchase dialog of a Buy job: the item, its price, and the coins taken through the coin
// keeper. Exactly one callback per purchase or cancel; a buy that could not be paid keeps the
// page asking.
class Story_ShopPage : public engine::Component {
public:
    // "buy with * coins" for a label marked Persian; "*" becomes the price.
    static constexpr std::string_view kPriceText = "خرید با * سکه";

    engine::Ref<engine::Image> _iconImage;
    engine::Ref<engine::Text> _textTitle;
    engine::Ref<engine::Text> _textPrice;
    // Told when the coins could be afforded but the purchase was not saved.
    engine::Ref<engine::Text> _textError;
    std::vector<engine::Ref<engine::GameObject>> sparklesTransform;
    float rotateSpeed = 90;  // degrees per second

    void Update() override;

    void Ask(const std::string& s, const std::string& t, std::int32_t price,
             std::function<void(bool)> onResult);
    void OnBuyClick();
    void OnCancelClick();
    void Deactive();

    static std::string PriceLabel(std::int32_t price);

    static void Describe(engine::Fields<Story_ShopPage>& f);

private:
    std::function<void(bool)> _end;
    std::int32_t _price = 0;
    bool asking_ = false;
};
