#include "core/PlayerAudio.h"

#include <algorithm>
#include <filesystem>

#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

const std::string* DrawClipAvoiding(const std::vector<std::string>& clips,
                                    const std::string& lastClip) {
    if (clips.empty()) return nullptr;
    // One draw among the clips other than the last one is the same choice as drawing again
    // until it differs, and it ends even when the last clip is the only one on offer.
    std::vector<const std::string*> choices;
    for (const std::string& clip : clips) {
        if (clip != lastClip) choices.push_back(&clip);
    }
    if (choices.empty()) choices.push_back(&clips.front());
    return choices[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(choices.size())))];
}

void PlayerAudio::PlayDialogue(AudioDialogueType dialogueType) {
    const auto entry =
        std::find_if(dialouges.begin(), dialouges.end(),
                     [&](const DialogueAudio& d) { return d.dialogueType == dialogueType; });
    if (entry == dialouges.end()) return;
    if (engine::Random::Range(0, 100) >= entry->dialogueChance) return;
    engine::AudioSource* source = audioSource.Get();
    if (!source || entry->dialogueClips.empty()) return;
    if (source->isPlaying()) {
        if (!entry->force) return;
        source->Stop();
    }
    const std::string clip = *DrawClipAvoiding(entry->dialogueClips, lastClip);
    source->PlayOneShot(clip);
    lastClip = clip;
    engine::Log::Info("Played " + std::filesystem::path(clip).stem().string());
}
