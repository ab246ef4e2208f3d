#pragma once

#include "minigames/common/Player.h"

// The laundry's figure: the carrying figure as it is.
class LaundryPlayer : public Player {};
