/*
 * Keeps one process-wide table of four levels in decibels, clamped when written and converted to a
 * linear gain on each request, with an unmatched name giving full gain.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

struct Parameter {
    std::string_view name;
    float db;
};

std::array<Parameter, 4>& Parameters() {
    static std::array<Parameter, 4> parameters{
        {{"Music", 0}, {"Dialogue", 0}, {"Car", 0}, {"Environment", 0}}};
    return parameters;
}

Parameter* Find(std::string_view name) {
    for (Parameter& p : Parameters()) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

}  // namespace

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    Parameter* p = Find(parameter);
    if (!p) return false;
    p->db = std::clamp(decibels, kSilentDb, 20.0f);
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) {
    const Parameter* p = Find(parameter);
    if (!p) return false;
    decibels = p->db;
    return true;
}

float AudioMixer::GroupGain(std::string_view group) {
    const Parameter* p = Find(group);
    if (!p) return 1;
    // The floor counts as true silence; the formula below would still leave 10^-4 = 0.0001.
    if (p->db <= kSilentDb) return 0;
    // -20 dB gives 10^-1 = 0.1. Levels above 0 dB, which SetFloat stores up to 20, are held to 1.
    return std::min(1.0f, std::pow(10.0f, p->db / 20.0f));
}

void AudioMixer::Reset() {
    for (Parameter& p : Parameters()) p.db = 0;
}

}  // namespace engine
