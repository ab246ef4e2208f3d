#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"

// A station's or passer-by's remark: with `chance` percent, one of `clips` played once over
// `source`, never the clip played last while another is on offer. Remembers what it played.
bool PlayClipByChance(engine::AudioSource* source, const std::vector<std::string>& clips,
                      int chance, std::string& lastClip);
