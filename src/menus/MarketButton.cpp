/*
 * Shows the button only while the environment number is 0.
 */
#include "menus/MarketButton.h"

#include "platform/ui/Button.h"

void MarketButton::Instance_OnChangeEnv(std::int32_t obj) {
    if (engine::Button* b = Button.Get()) b->gameObject().SetActive(obj == 0);
}
