#pragma once

#include <array>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

// A blocking object: while enabled it narrows the character's walkable interval. A Right block
// at Pos keeps the character from going right of Pos; a Left block from going left of it.
class Story_EnvBlock : public engine::Component {
public:
    enum class Direction { Right = 0, Left = 1 };
    Direction BlockDirection = Direction::Right;
    float Pos = 0;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    static void Describe(engine::Fields<Story_EnvBlock>& f) {
        f.Field("BlockDirection", &Story_EnvBlock::BlockDirection)
            .Field("Pos", &Story_EnvBlock::Pos);
    }
};

template <>
struct engine::EnumNames<Story_EnvBlock::Direction> {
    static constexpr std::array<std::string_view, 2> names{"Right", "Left"};
};
