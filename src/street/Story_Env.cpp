/*
 * Logs a reversed pair of player limits as it stood, then swaps it, so that 8 and -8 are used as
 * -8 and 8.
 */
#include "street/Story_Env.h"

#include <utility>

#include "platform/engine/Log.h"

void Story_Env::Awake() {
    if (PlayerLeftLimit <= PlayerRightLimit) return;
    engine::Log::Error("Story_Env: " + gameObject().Path() + " has its player limits reversed (" +
                       std::to_string(PlayerLeftLimit) + " > " + std::to_string(PlayerRightLimit) +
                       "); using them swapped");
    std::swap(PlayerLeftLimit, PlayerRightLimit);
}
