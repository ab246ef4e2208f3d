/*
 * Small value types and helpers for 2D positions, colours and rectangles, with no state shared
 * between calls.
 */
#pragma once

#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Multiplies component by component; this is not a dot product.
    constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

// Colour with components in [0, 1].
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;
    constexpr bool operator==(const Color&) const = default;
};

// An axis-aligned rectangle: the corner with the smallest coordinates and the size.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    // Edges count as inside: with x 0 and width 10, both 0 and 10 pass.
    constexpr bool Contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
};

// t is not clamped: Lerp(2, 6, 1.5) gives 8.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// `v` turned by `degrees` counter-clockwise about the origin.
inline Vec2 Rotate(Vec2 v, float degrees) {
    if (degrees == 0) return v;
    // cos and sin take radians; {1, 0} turned by 90 degrees comes to about {0, 1}.
    const float r = degrees * 3.14159265358979f / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
inline float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

}  // namespace engine
