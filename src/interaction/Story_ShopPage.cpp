/*
 * Offers one item for coins and reports the outcome to the caller. Ask stores the price and
 * callback, fills in the page and shows it; after that either OnBuyClick spends through CoinSystem
 * or OnCancelClick gives up, and both ignore clicks while nothing is being asked. A paid purchase
 * or a cancel closes the page and then runs the callback, while a failed payment leaves the page
 * and its callback in place for another try.
 */
#include "interaction/Story_ShopPage.h"

#include <algorithm>

#include "core/MathHelper.h"
#include "economy/CoinSystem.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace {

// The item's title, "$" a line break.
std::string Title(std::string t) {
    std::replace(t.begin(), t.end(), '$', '\n');
    return t;
}

}  // namespace

std::string Story_ShopPage::PriceLabel(std::int32_t price) {
    std::string label(kPriceText);
    const std::size_t star = label.find('*');
    // Only the first star is replaced; a text without one comes back unchanged.
    if (star != std::string::npos) label.replace(star, 1, MathHelper::GetStringWithComma(price));
    return label;
}

void Story_ShopPage::Ask(const std::string& s, const std::string& t, std::int32_t price,
                         std::function<void(bool)> onResult) {
    _end = std::move(onResult);
    _price = price;
    if (_iconImage) _iconImage->sprite = s;
    if (_textTitle) _textTitle->text = Title(t);
    if (_textPrice) _textPrice->text = PriceLabel(price);
    // Hides an error left over from an earlier attempt.
    if (_textError) _textError->gameObject().SetActive(false);
    asking_ = true;
    gameObject().SetActive(true);
}

void Story_ShopPage::OnBuyClick() {
    if (!asking_) return;
    CoinSystem* coins = CoinSystem::Instance();
    if (!coins) {
        engine::Log::Error("Story_ShopPage: no coin keeper; nothing bought");
        return;
    }
    // Told apart afterwards: a shortage opens the coin shop, a refused write is shown here.
    const std::int32_t before = CoinSystem::Coin();
    // Judged before the spend, since the balance may have changed by the time the callback runs.
    const bool affordable = before >= _price;
    engine::Ref<Story_ShopPage> self(this);
    // The result is checked against the balance: with 500 coins and a price of 200, a real spend
    // must leave 300. If 500 is still read back, paid becomes false, and because the price was
    // affordable the error text appears.
    coins->UseCoin(_price, true, [self, affordable, before](bool paid) {
        if (!self) return;
        // A spend whose write was lost leaves the stored balance as it was: nothing was paid.
        if (paid && CoinSystem::Coin() != before - self->_price) paid = false;
        if (!paid) {
            if (affordable) {
                engine::Log::Error("Story_ShopPage: the coins could not be taken; nothing bought");
                if (self->_textError) {
                    self->_textError->text = "خرید انجام نشد. دوباره امتحان کن.";
                    self->_textError->gameObject().SetActive(true);
                }
            }
            return;
        }
        // The callback is taken out and the page closed before it runs, so it may call Ask again.
        // In the other order, Deactive would hide the new request and clearing _end would lose its
        // callback.
        auto end = std::move(self->_end);
        self->_end = nullptr;
        self->Deactive();
        if (end) end(true);
    });
}

// Keeps the same order as a purchase, but reports false and touches no coins.
void Story_ShopPage::OnCancelClick() {
    if (!asking_) return;
    auto end = std::move(_end);
    _end = nullptr;
    Deactive();
    if (end) end(false);
}

// Runs no callback itself; the buy and cancel paths take theirs out before calling it.
void Story_ShopPage::Deactive() {
    asking_ = false;
    gameObject().SetActive(false);
}

void Story_ShopPage::Update() {
    // Scaling by the frame time keeps the spin independent of the frame rate: 90 degrees per
    // second over a 0.02 second frame is 1.8 degrees.
    const float turn = rotateSpeed * engine::Time::deltaTime();
    for (const auto& sparkle : sparklesTransform) {
        if (sparkle) sparkle->transform.localRotation += turn;
    }
}

void Story_ShopPage::Describe(engine::Fields<Story_ShopPage>& f) {
    f.Field("_iconImage", &Story_ShopPage::_iconImage)
        .Field("_textTitle", &Story_ShopPage::_textTitle)
        .Field("_textPrice", &Story_ShopPage::_textPrice)
        .Field("_textError", &Story_ShopPage::_textError)
        .Field("sparklesTransform", &Story_ShopPage::sparklesTransform)
        .Field("rotateSpeed", &Story_ShopPage::rotateSpeed)
        .Action("OnBuyClick", &Story_ShopPage::OnBuyClick)
        .Action("OnCancelClick", &Story_ShopPage::OnCancelClick)
        .Action("Deactive", &Story_ShopPage::Deactive);
}
