#pragma once

#include <cstdint>

// How the game's reading texts (conversation lines and tutorial entries) type out and how large
// they are set: the player's choice in the options, saved in the plain store and read on every
// use, so a change applies from the next line on without a restart.
namespace ReadingSettings {

enum class Speed : std::int32_t { Slow = 0, Normal = 1, Fast = 2, Instant = 3 };

Speed TextSpeed();  // a stored value out of range reads as Normal
void SetTextSpeed(Speed speed);
bool LargeText();
void SetLargeText(bool large);

// Seconds per character at the saved speed, given those of the normal pace; 0 for instant.
float LetterSeconds(float normalSeconds);
// How much larger than normal the text is set (1 for the normal size).
float SizeFactor();

inline constexpr float kNormalLetterSeconds = 0.05f;  // about 20 characters a second
inline constexpr float kLargeFactor = 1.25f;

}  // namespace ReadingSettings
