#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/engine/Reflect.h"

// The game's scenes; a scene's name is its member's name.
enum class SceneEnum : std::int32_t {
    Core = 0,
    Menu = 1,
    Market = 2,
    Story_City = 3,
    GamePlay_1 = 4,
    GamePlay_2 = 5,
    GamePlay_3 = 6,
    GamePlay_4 = 7,
    GamePlay_5 = 8,
    // The connecting page between the splash and the menu.
    Connection = 9,
};

template <>
struct engine::EnumNames<SceneEnum> {
    static constexpr std::array<std::string_view, 10> names{
        "Core",       "Menu",       "Market",     "Story_City", "GamePlay_1",
        "GamePlay_2", "GamePlay_3", "GamePlay_4", "GamePlay_5", "Connection"};
};
