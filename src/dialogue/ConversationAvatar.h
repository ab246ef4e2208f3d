#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/ConversationData.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflect.h"
#include "platform/ui/RectTransform.h"

namespace Conversation {

// The animated graphic of a portrait: parts (body, head, eyes, brows, mouth, hands), each an
// Image with its own Animator whose property tracks make the faces. A face is a state name
// shared by the parts; a part without that state shows its "idle" state.
class PortraitGraphic : public engine::Component {
public:
    static constexpr const char* kRestState = "idle";

    std::vector<engine::Ref<engine::Animator>> Parts;

    // Replaces what plays on every part with the animation `name` (track 0 is the only track).
    void SetAnimation(int track, const std::string& name, bool loop);
    const std::string& CurrentAnimation() const { return current_; }
    // True when some part has a state of that name.
    bool HasAnimation(std::string_view name) const;

    static void Describe(engine::Fields<PortraitGraphic>& f) {
        f.Field("Parts", &PortraitGraphic::Parts);
    }

private:
    std::string current_;
};

// A speaker's portrait template; the conversation player plays a copy of it per conversation.
class ConversationAvatar : public engine::Component {
public:
    struct FaceClass {
        Conversation::FaceMode Mode = Conversation::FaceMode::Normal;  // not read by name choice
        std::string AnimName;
        bool IsLoop = true;
        static void Describe(engine::Fields<FaceClass>& f) {
            f.Field("Mode", &FaceClass::Mode)
                .Field("AnimName", &FaceClass::AnimName)
                .Field("IsLoop", &FaceClass::IsLoop);
        }
    };

    std::string CharacterName;
    engine::Ref<engine::RectTransform> MyRect;
    engine::Ref<PortraitGraphic> Graphic;  // may be absent: no face animation then
    engine::Color TextColor{};             // white
    FaceClass NormalFace;
    std::vector<FaceClass> Faces;

    // Under `parent` at its origin, scale 1, switched on, showing the face `mode`.
    void Active(engine::RectTransform* parent, const std::string& mode);
    void SetMode(const std::string& name);
    void Deactive();
    void Destroy();

    // The face a name chooses: the last face whose name matches (lower case, trimmed), else
    // the normal face; also when the match has an empty name.
    const FaceClass& FaceFor(std::string_view name) const;
    // True when `name` matches one of Faces or the normal face.
    bool NamesFace(std::string_view name) const;
    static std::string NormalizedFaceName(std::string_view name);

    static void Describe(engine::Fields<ConversationAvatar>& f) {
        f.Field("CharacterName", &ConversationAvatar::CharacterName)
            .Field("MyRect", &ConversationAvatar::MyRect)
            .Field("Graphic", &ConversationAvatar::Graphic)
            .Field("TextColor", &ConversationAvatar::TextColor)
            .Field("NormalFace", &ConversationAvatar::NormalFace)
            .Field("Faces", &ConversationAvatar::Faces)
            .Action("SetMode", &ConversationAvatar::SetMode);
    }

private:
    // Face names asked for that this portrait does not have, each told once.
    std::set<std::string> unknownFaces_;
};

}  // namespace Conversation
