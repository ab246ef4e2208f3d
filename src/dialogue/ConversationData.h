#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Reflect.h"

// A conversation is a JSON data asset under content/data/Conversations/ (one file per scripted
// exchange), read by Conversation::ConversationData::Load or as a component field written as the
// file's asset path. Every field but "Dialogues" and "DialogueID" may be left out; the defaults
// are the ones declared below. Texts are Persian in logical (reading) order, as a person writes
// them; they are shaped when they are shown. Example (content/data/Conversations/Sample.json):
//
//   {
//     "Avatars": ["prefabs/portraits/YoungMan.json", "prefabs/portraits/Shopkeeper.json"],
//     "IsStartWithCustomSound": false,
//     "Dialogues": [
//       {"AvatarIndex": 1, "Vision": "Left", "FaceModeAnim": "smile",
//        "DialogueID": "سلام پسرم، چی لازم داری؟", "AudioClip": "audio/voice/Sample/00.ogg"},
//       {"AvatarIndex": 0, "Vision": "Right", "FaceModeAnim": "talk",
//        "DialogueID": "سلام خاله، یه نون می‌خوام."},
//       {"WithoutAvatar": true, "TextColor": "#ffe9a8", "DialogueID": "..."}
//     ]
//   }
//
// "Avatars" are portrait prefabs (a root with a ConversationAvatar); a line names its speaker by
// index. "Vision" is the side panel, "Right" or "Left". "FaceModeAnim" names one of the
// speaker's faces (talk, blink, smile, angry, sad, fear), matched without regard to case or
// surrounding spaces. "AudioClip" is the line's voice (tools/make-voice writes them); without
// one the line types at the panel's per-letter time. tests/content checks every conversation.
namespace Conversation {

enum class FaceMode : int { Normal = 0, Angry = 1, Sad = 2, Fear = 3, Smile = 4 };
enum class VisionAlign : int { Right = 0, Left = 1 };
}  // namespace Conversation

namespace engine {
template <>
struct EnumNames<Conversation::FaceMode> {
    static constexpr std::array<std::string_view, 5> names{"Normal", "Angry", "Sad", "Fear",
                                                           "Smile"};
};
template <>
struct EnumNames<Conversation::VisionAlign> {
    static constexpr std::array<std::string_view, 2> names{"Right", "Left"};
};
}  // namespace engine

namespace Conversation {

struct ConversationData {
    struct Dialogue {
        int AvatarIndex = 0;
        bool WithoutAvatar = false;  // narration: no portrait
        std::string DialogueID;      // the text itself, logical order
        bool IsAudible = true;
        std::string AudioClip;  // asset path under content/, "" for none
        Conversation::FaceMode FaceMode = Conversation::FaceMode::Normal;  // not read by the player
        std::string FaceModeAnim;
        Conversation::VisionAlign Vision = Conversation::VisionAlign::Right;
        bool isCustomColor = false;
        engine::Color TextColor{};  // white

        static void Describe(engine::Fields<Dialogue>& f) {
            f.Field("AvatarIndex", &Dialogue::AvatarIndex)
                .Field("WithoutAvatar", &Dialogue::WithoutAvatar)
                .Field("DialogueID", &Dialogue::DialogueID)
                .Field("IsAudible", &Dialogue::IsAudible)
                .Field("AudioClip", &Dialogue::AudioClip)
                .Field("FaceMode", &Dialogue::FaceMode)
                .Field("FaceModeAnim", &Dialogue::FaceModeAnim)
                .Field("Vision", &Dialogue::Vision)
                .Field("isCustomColor", &Dialogue::isCustomColor)
                .Field("TextColor", &Dialogue::TextColor);
        }
    };

    std::vector<std::string> Avatars;  // portrait prefab asset paths
    bool IsStartWithCustomSound = false;
    std::string StartSound;  // asset path, set whenever IsStartWithCustomSound is
    std::vector<Dialogue> Dialogues;

    // The conversation at `assetPath` (e.g. "data/Conversations/Sample.json") read with the
    // current world's loader; nullptr, with an error line naming the file, when it is bad.
    static std::shared_ptr<const ConversationData> Load(const std::string& assetPath);

    static void Describe(engine::Fields<ConversationData>& f) {
        f.Field("Avatars", &ConversationData::Avatars)
            .Field("IsStartWithCustomSound", &ConversationData::IsStartWithCustomSound)
            .Field("StartSound", &ConversationData::StartSound)
            .Field("Dialogues", &ConversationData::Dialogues);
    }
};

}  // namespace Conversation
