#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/ConversationData.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "text/LanguageHandler.h"

namespace Conversation {

class ConversationAvatar;

// One of the two speech panels of the dialogue overlay. It breaks a line into rows, types it
// out in time with its voice clip (every partial row shaped on its own for Persian), completes
// it on a tap, and tells the conversation player when the player dismissed it and when it has
// finished leaving it.
//
// The animator's triggers are "ShowAvatar", "ShowNull" and "Hide"; the show animation ends by
// calling EndStartAnimation and the hide animation by calling OnEndAniamtion (animation
// events). Without an animator both happen at once.
class ConversationVision : public engine::Component {
public:
    Conversation::VisionAlign MyVision = Conversation::VisionAlign::Right;
    engine::Ref<engine::RectTransform> AvatarPlaceRect;
    engine::Ref<engine::Text> MyText;
    float EachLetterTypeTime = 0.05f;  // seconds per character of a line without a voice clip
    engine::Ref<engine::Animator> BaseAnimator;
    engine::Ref<engine::AudioSource> AudioPlayer;
    engine::Ref<engine::GameObject> Tail;  // the box's pointer to the portrait; off for narration
    engine::Ref<engine::GameObject> NameTag;  // holds the speaker's name; off for narration
    engine::Ref<engine::Text> NameText;
    engine::Ref<engine::GameObject> ContinueCue;  // on while the whole line waits for the tap
    // The font sizes below are those of a phone canvas about 870 units wide; the label gets
    // them times this, for our 1920-wide one.
    float FontScale = 1;

    // Run-time state of the current line.
    float _eachLetterTypeTime = 0;
    int LineLength = 0;
    bool isAudible = false;
    std::string currentSplitedText;
    bool messageShowEnd = false;
    LanguageHandler::TranslatedText _currentTT;
    bool isTyping = false;
    float typingT = 0;
    float typingD = 0;
    bool FullEnd = false;
    int FontSize = 0;  // before FontScale
    float LineSpacing = 1;

    void Update() override;

    void Active(ConversationAvatar* ca, const std::string& clip,
                const LanguageHandler::TranslatedText& tt, const std::string& currentFace,
                engine::Color textColor, int lineLength, int lineLengthWithoutAvatar,
                int lineLengthIpadSize, int lineLengthIpadSizeWithourAvatar);
    void EndStartAnimation();
    void PlayerTouched();
    void GoForEnd(bool withHide, bool fullEnd);
    void Hide();
    void OnEndAniamtion();
    void Deactive();

    ConversationAvatar* CurrentAvatar() const;
    // True once the whole line is on show and waits for the dismissing tap.
    bool WaitsForTap() const { return messageShowEnd; }

    // Rows of at most about `lineLength` characters, broken at spaces (U+0020 only; the space
    // is dropped). The count restarts at each break while the characters after the chosen
    // space are carried over, so a row can hold more; a row with no space at all is cut at
    // `lineLength` characters. Characters are code points.
    static std::vector<std::string> GetLines(std::string_view text, int lineLength);
    static std::string GetLiensAsString(const std::vector<std::string>& lines);
    // Each row of `text` shaped and put in visual order on its own, rows kept top to bottom.
    static void ShapeRows(std::string_view text, std::string& out, std::string& scratch);
    // Screens at least this much wider than tall take the wide layout.
    static constexpr float kWideAspect = 1.69f;

    static void Describe(engine::Fields<ConversationVision>& f) {
        f.Field("MyVision", &ConversationVision::MyVision)
            .Field("AvatarPlaceRect", &ConversationVision::AvatarPlaceRect)
            .Field("MyText", &ConversationVision::MyText)
            .Field("EachLetterTypeTime", &ConversationVision::EachLetterTypeTime)
            .Field("BaseAnimator", &ConversationVision::BaseAnimator)
            .Field("AudioPlayer", &ConversationVision::AudioPlayer)
            .Field("Tail", &ConversationVision::Tail)
            .Field("FontScale", &ConversationVision::FontScale)
            .Field("NameTag", &ConversationVision::NameTag)
            .Field("NameText", &ConversationVision::NameText)
            .Field("ContinueCue", &ConversationVision::ContinueCue)
            .Action("EndStartAnimation", &ConversationVision::EndStartAnimation)
            .Action("OnEndAniamtion", &ConversationVision::OnEndAniamtion);
    }

private:
    // The parts of Active, in the order it runs them.
    void PrepareVoice(const std::string& clip, std::size_t characters);
    void TakeAvatar(ConversationAvatar* ca, const std::string& currentFace);
    void ChooseLayout(bool withAvatar, int lineLength, int lineLengthWithoutAvatar,
                      int lineLengthIpadSize, int lineLengthIpadSizeWithourAvatar);
    void SetUpLabel(engine::Color textColor);
    void StartShowing(bool withAvatar);

    void SetCue(bool on);
    void GoEndTyping();
    void ShowPrefix(std::size_t characters);
    void ReleaseAvatar();

    engine::Ref<ConversationAvatar> _currentAvatar;
    std::vector<std::size_t> charEnds_;  // byte end of each character of currentSplitedText
    std::size_t shownChars_ = static_cast<std::size_t>(-1);
    long shownFrame_ = -1;  // the frame the whole line came on show
    bool showing_ = false;  // the show animation runs
    bool hiding_ = false;
};

}  // namespace Conversation
