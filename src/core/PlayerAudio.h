#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"

// The moments at which a workplace figure may say something.
enum class AudioDialogueType : std::int32_t {
    itemRecieved = 0,
    itemStartInspecting = 1,
    itemDelivered = 2,
    placeAdded = 3,
    placeRemoved = 4,
};

template <>
struct engine::EnumNames<AudioDialogueType> {
    static constexpr std::array<std::string_view, 5> names{
        "itemRecieved", "itemStartInspecting", "itemDelivered", "placeAdded", "placeRemoved"};
};

// The voice lines of one moment: clips (asset paths), the chance in percent that one plays,
// and whether it may cut off a line that is still playing.
struct DialogueAudio {
    AudioDialogueType dialogueType = AudioDialogueType::itemRecieved;
    std::vector<std::string> dialogueClips;
    std::int32_t dialogueChance = 100;  // 0..100
    bool force = false;

    static void Describe(engine::Fields<DialogueAudio>& f) {
        f.Field("dialogueType", &DialogueAudio::dialogueType)
            .Field("dialogueClips", &DialogueAudio::dialogueClips)
            .Field("dialogueChance", &DialogueAudio::dialogueChance)
            .Field("force", &DialogueAudio::force);
    }
};

// One clip of `clips` drawn uniformly, never `lastClip` while another clip is on offer (so a
// single clip is drawn every time). Null for an empty list.
const std::string* DrawClipAvoiding(const std::vector<std::string>& clips,
                                    const std::string& lastClip);

// Random voice barks of a mini-game character, never the same clip twice in a row while the
// moment has another one to offer.
class PlayerAudio : public engine::Component {
public:
    engine::Ref<engine::AudioSource> audioSource;
    std::vector<DialogueAudio> dialouges;
    std::string lastClip;  // "" until something has played

    void PlayDialogue(AudioDialogueType dialogueType);

    static void Describe(engine::Fields<PlayerAudio>& f) {
        f.Field("audioSource", &PlayerAudio::audioSource)
            .Field("dialouges", &PlayerAudio::dialouges)
            .Action("PlayDialogue", &PlayerAudio::PlayDialogue);
    }
};
