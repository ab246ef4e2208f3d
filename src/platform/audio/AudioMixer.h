#pragma once

#include <string>
#include <string_view>

namespace engine {

// The game's one audio mixer. Its exposed parameters, "Music", "Dialogue", "Car" and
// "Environment", are the attenuation in decibels of the sources routed to the group of the
// same name: 0 dB is full level, -80 dB silent.
class AudioMixer {
public:
    static constexpr float kSilentDb = -80;

    // False for a parameter the mixer does not expose.
    static bool SetFloat(std::string_view parameter, float decibels);
    static bool GetFloat(std::string_view parameter, float& decibels);
    // The linear gain (0..1) a group's sources are played at; 1 for no group.
    static float GroupGain(std::string_view group);
    // All parameters back to 0 dB.
    static void Reset();
};

}  // namespace engine
