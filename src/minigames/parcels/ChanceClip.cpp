/*
 * Plays a remark at random, sparing the clip that was played last.
 */
#include "minigames/parcels/ChanceClip.h"

#include "core/PlayerAudio.h"
#include "platform/engine/Random.h"

bool PlayClipByChance(engine::AudioSource* source, const std::vector<std::string>& clips,
                      int chance, std::string& lastClip) {
    // The draw runs from 0 to 99, so a chance of 30 passes for 0 to 29, 0 never passes and 100
    // always does.
    if (engine::Random::Range(0, 100) >= chance) return false;
    const std::string* clip = DrawClipAvoiding(clips, lastClip);
    if (!clip || !source) return false;
    source->PlayOneShot(*clip);
    lastClip = *clip;
    return true;
}
