/*
 * Takes one dialogue line through a speech panel: layout, show animation, typing, the wait for a
 * tap, and leaving. Active prepares the text and pace, and EndStartAnimation starts the typing,
 * called either directly or by the animation's event. Update then reveals growing prefixes of the
 * split text until GoEndTyping shows it whole. PlayerTouched completes a line still being typed,
 * or reports a finished one to ConversationSystem. The flags isTyping, messageShowEnd and hiding_
 * mark the stage, so that late animation events and repeated taps do nothing.
 */
#include "dialogue/ConversationVision.h"

#include <algorithm>
#include <cmath>

#include "core/ReadingSettings.h"
#include "dialogue/ConversationAvatar.h"
#include "dialogue/ConversationSystem.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/render/Screen.h"
#include "text/PersianLang.h"
#include "text/Utf8.h"

namespace Conversation {
namespace {

// Byte ends of the code points of `s` (a broken sequence counts as one character).
void CharacterEnds(std::string_view s, std::vector<std::size_t>& out) {
    out.clear();
    const auto* begin = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = begin + s.size();
    for (const unsigned char* p = begin; p < end;) {
        p = text::DecodeCodePoint(p, end).next;
        // Offsets count from the start of `s`: a one-byte letter followed by a two-byte one gives
        // 1 and 3.
        out.push_back(static_cast<std::size_t>(p - begin));
    }
}

std::size_t CharacterCount(std::string_view s) {
    std::vector<std::size_t> ends;
    CharacterEnds(s, ends);
    return ends.size();
}

LanguageHandler::Language CurrentLanguage() {
    const LanguageHandler* handler = LanguageHandler::Instance();
    // Without a handler the language counts as Persian, which keeps ChooseLayout from shrinking
    // long lines.
    return handler ? handler->CurrentLanguage : LanguageHandler::Language::Persian;
}

}  // namespace

std::vector<std::string> ConversationVision::GetLines(std::string_view text, int lineLength) {
    std::vector<std::size_t> ends;
    CharacterEnds(text, ends);
    // The byte where character `ch` starts is the end of the one before it, so cuts made through
    // byteAt never split a code point.
    auto byteAt = [&](std::size_t ch) { return ch == 0 ? 0 : ends[ch - 1]; };
    auto piece = [&](std::size_t from, std::size_t to) {
        return std::string(text.substr(byteAt(from), byteAt(to) - byteAt(from)));
    };
    std::vector<std::string> lines;
    // A length of zero or less means no breaking: the whole text is one row.
    if (lineLength <= 0) {
        lines.emplace_back(text);
        return lines;
    }
    std::ptrdiff_t lastSpace = -1;
    std::size_t start = 0;
    int count = 0;
    for (std::size_t i = 0; i < ends.size(); ++i) {
        ++count;
        if (text[byteAt(i)] == ' ') lastSpace = static_cast<std::ptrdiff_t>(i);
        if (count < lineLength) continue;
        // A space before `start` belongs to an earlier row and cannot be used again. With length
        // 4, "ab cd ef" reaches 'c' on the fourth character, cuts at the space before it, and ends
        // as "ab", "cd", "ef".
        if (lastSpace >= static_cast<std::ptrdiff_t>(start)) {
            lines.push_back(piece(start, static_cast<std::size_t>(lastSpace)));
            start = static_cast<std::size_t>(lastSpace) + 1;
        } else {
            // No space since the last break: cut the run here rather than overflow the panel.
            lines.push_back(piece(start, i + 1));
            start = i + 1;
        }
        count = 0;
    }
    // The rest after the last break is pushed even when empty, so empty text still gives one row.
    lines.push_back(piece(start, ends.size()));
    return lines;
}

std::string ConversationVision::GetLiensAsString(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += '\n';
        out += lines[i];
    }
    return out;
}

void ConversationVision::ShapeRows(std::string_view text, std::string& out, std::string& scratch) {
    out.clear();
    while (true) {
        const std::size_t cut = text.find('\n');
        // On the last row `cut` is npos, and substr then takes all that remains.
        PersianLang::GetText(text.substr(0, cut), scratch);
        out += scratch;
        if (cut == std::string_view::npos) break;
        out += '\n';
        text.remove_prefix(cut + 1);
    }
}

ConversationAvatar* ConversationVision::CurrentAvatar() const {
    return _currentAvatar.Get();
}

void ConversationVision::ReleaseAvatar() {
    // Unlike the replacement in TakeAvatar, this calls Deactive without Destroy.
    if (ConversationAvatar* held = _currentAvatar.Get()) held->Deactive();
    _currentAvatar = nullptr;
}

void ConversationVision::Active(ConversationAvatar* ca, const std::string& clip,
                                const LanguageHandler::TranslatedText& tt,
                                const std::string& currentFace, engine::Color textColor,
                                int lineLength, int lineLengthWithoutAvatar, int lineLengthIpadSize,
                                int lineLengthIpadSizeWithourAvatar) {
    engine::Log::Info("Conversation vision: " + (ca ? ca->CharacterName : std::string("none")));
    if (engine::Text* label = MyText.Get()) label->text.clear();
    // Stored before the layout steps, because ChooseLayout and SetUpLabel read the alignment and
    // text from it.
    _currentTT = tt;
    messageShowEnd = false;
    isTyping = false;
    SetCue(false);
    PrepareVoice(clip, CharacterCount(tt.Text));
    TakeAvatar(ca, currentFace);
    ChooseLayout(ca != nullptr, lineLength, lineLengthWithoutAvatar, lineLengthIpadSize,
                 lineLengthIpadSizeWithourAvatar);
    // Needs the LineLength that ChooseLayout has just set. The character ends are then taken from
    // the split text, since ShowPrefix cuts that string and not the original.
    currentSplitedText = GetLiensAsString(GetLines(tt.Text, LineLength));
    CharacterEnds(currentSplitedText, charEnds_);
    // No prefix has this length, so the first ShowPrefix of the new line is not skipped as
    // unchanged, even one of zero characters.
    shownChars_ = static_cast<std::size_t>(-1);
    SetUpLabel(textColor);
    // Comes last because a panel already on show starts typing inside this call and needs the
    // pace, the split text and the label ready.
    StartShowing(ca != nullptr);
}

// The line types in time with its voice clip, or at the letter time without one; the
// player's text speed scales either pace.
void ConversationVision::PrepareVoice(const std::string& clip, std::size_t characters) {
    const float clipLength =
        clip.empty() ? 0 : engine::AudioClips::Find(world().contentRoot(), clip);
    isAudible = !clip.empty() && clipLength > 0;
    if (!clip.empty() && !isAudible)
        engine::Log::Info("Conversation vision: warning: no voice clip \"" + clip +
                          "\"; the line types at the letter time");
    engine::AudioSource* player = AudioPlayer.Get();
    if (isAudible && player) player->clip = clip;
    // A 3 s clip over 60 characters gives 0.05 s each before the text speed is applied. The check
    // on `characters` avoids dividing by zero for an empty line.
    const float pace = isAudible && characters > 0 ? clipLength / static_cast<float>(characters)
                                                   : EachLetterTypeTime;
    _eachLetterTypeTime = ReadingSettings::LetterSeconds(pace);
}

void ConversationVision::TakeAvatar(ConversationAvatar* ca, const std::string& currentFace) {
    // A portrait still held from an earlier line is this conversation's copy: let it go.
    if (ConversationAvatar* held = _currentAvatar.Get(); held && held != ca) {
        held->Deactive();
        held->Destroy();
    }
    _currentAvatar = ca;
    if (ca) ca->Active(AvatarPlaceRect.Get(), currentFace);
    if (engine::GameObject* tail = Tail.Get()) tail->SetActive(ca != nullptr);
    const bool named = ca && !ca->CharacterName.empty();
    if (engine::GameObject* tag = NameTag.Get()) tag->SetActive(named);
    if (engine::Text* name = NameText.Get())
        name->text = named ? PersianLang::GetText(ca->CharacterName) : "";
}

// Row length, font size and spacing for the screen's shape and the line's language; a larger
// text size fits fewer characters in a row.
void ConversationVision::ChooseLayout(bool withAvatar, int lineLength, int lineLengthWithoutAvatar,
                                      int lineLengthIpadSize, int lineLengthIpadSizeWithourAvatar) {
    LineSpacing = _currentTT.IsAlignRight ? 1.2f : 0.9f;
    const float aspect =
        static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    // A 1920x1080 screen has an aspect of about 1.78 and takes the wide layout; 1024x768 has about
    // 1.33 and takes the other.
    if (aspect >= kWideAspect) {
        LineLength = withAvatar ? lineLength : lineLengthWithoutAvatar;
        FontSize = _currentTT.IsAlignRight ? 26 : 23;
        const auto language = CurrentLanguage();
        // The rows are counted at the unscaled LineLength, before the player's text size shortens
        // it below. More than three rows switch to the smaller font and tighter spacing.
        if (language != LanguageHandler::Language::Persian &&
            language != LanguageHandler::Language::English &&
            GetLines(_currentTT.Text, LineLength).size() > 3) {
            FontSize = 21;
            LineSpacing = 0.7f;
        }
    } else {
        FontSize = _currentTT.IsAlignRight ? 21 : 18;
        LineLength = withAvatar ? lineLengthIpadSize : lineLengthIpadSizeWithourAvatar;
    }
    const float size = ReadingSettings::SizeFactor();
    // A size factor of 1.25 turns 40 characters into 32. The floor of 1 matters because GetLines
    // treats 0 as "do not break".
    if (size != 1 && LineLength > 0)
        LineLength = std::max(1, static_cast<int>(std::lround(LineLength / size)));
}

void ConversationVision::SetUpLabel(engine::Color textColor) {
    engine::Text* label = MyText.Get();
    if (!label) return;
    const float size = FontSize * FontScale * ReadingSettings::SizeFactor();
    label->text.clear();
    label->color = textColor;
    label->fontSize = std::max(1, static_cast<int>(std::lround(size)));
    label->lineSpacing = LineSpacing;
    label->alignment = _currentTT.IsAlignRight ? engine::Text::Alignment::UpperRight
                                               : engine::Text::Alignment::UpperLeft;
    // Right-aligned text keeps only the row breaks made by GetLines; left-aligned text may also be
    // wrapped by the label.
    label->wrap = !_currentTT.IsAlignRight;
}

// A panel already on show types the new line at once; otherwise its show animation runs first.
void ConversationVision::StartShowing(bool withAvatar) {
    // Cleared first: EndStartAnimation refuses to type while it is set, and a hide event that
    // still arrives is then ignored by OnEndAniamtion.
    hiding_ = false;
    if (gameObject().activeSelf()) {
        showing_ = false;
        EndStartAnimation();
        return;
    }
    gameObject().SetActive(true);
    showing_ = true;
    if (engine::Animator* animator = BaseAnimator.Get()) {
        // A "Hide" trigger not yet consumed could otherwise fire during the new showing.
        animator->ResetTrigger("Hide");
        animator->SetTrigger(withAvatar ? "ShowAvatar" : "ShowNull");
    } else {
        EndStartAnimation();
    }
}

void ConversationVision::SetCue(bool on) {
    if (engine::GameObject* cue = ContinueCue.Get()) cue->SetActive(on);
}

void ConversationVision::EndStartAnimation() {
    showing_ = false;
    // A repeated show event must not restart a line that is typing or already complete, nor start
    // one while the panel is leaving.
    if (isTyping || messageShowEnd || hiding_) return;
    if (engine::AudioSource* player = AudioPlayer.Get(); isAudible && player) player->Play();
    typingT = 0;
    // A break at a space swaps it for a newline and leaves the count as it was, so typing keeps to
    // the clip's length; each cut inside a run adds one character.
    typingD = _eachLetterTypeTime * static_cast<float>(charEnds_.size());
    isTyping = true;
    // An empty line or a zero pace completes at once, which also keeps Update from dividing by
    // zero.
    if (typingD <= 0) GoEndTyping();
}

void ConversationVision::Update() {
    if (!isTyping) return;
    typingT += engine::Time::deltaTime();
    const float f = typingT / typingD;
    if (f >= 1) {
        GoEndTyping();
        return;
    }
    const std::size_t length = charEnds_.size();
    const float last = static_cast<float>(length - 1);
    // Typing stops one short of the full length, and GoEndTyping adds the last character. With 11
    // characters, halfway through the time gives round(0.5 * 10) = 5 characters.
    const float k = std::clamp(std::round(std::clamp(f, 0.0f, 1.0f) * last), 0.0f, last);
    ShowPrefix(static_cast<std::size_t>(k));
}

void ConversationVision::ShowPrefix(std::size_t characters) {
    // Many frames land on the same character count; skipping them spares the label from setting
    // and shaping the same text again.
    if (characters == shownChars_) return;
    shownChars_ = characters;
    engine::Text* label = MyText.Get();
    if (!label) return;
    const std::size_t bytes = characters == 0 ? 0 : charEnds_[characters - 1];
    const std::string_view shown = std::string_view(currentSplitedText).substr(0, bytes);
    // The label keeps the typed rows in reading order and shapes each row when it changes.
    label->persian = _currentTT.RTLRequired;
    label->text.assign(shown);
}

void ConversationVision::GoEndTyping() {
    isTyping = false;
    ShowPrefix(charEnds_.size());
    messageShowEnd = true;
    SetCue(true);
    // Remembered so that PlayerTouched can tell a tap in this same frame from a later one.
    shownFrame_ = engine::Time::frameCount();
}

void ConversationVision::PlayerTouched() {
    if (isTyping) {
        // Completing the line early leaves the voice clip playing; only the dismissing tap stops
        // it.
        GoEndTyping();
        return;
    }
    // The tap that would have completed the line, landing in the frame its typing ran out,
    // must not also dismiss it.
    if (messageShowEnd && shownFrame_ != engine::Time::frameCount()) {
        if (engine::AudioSource* player = AudioPlayer.Get(); player && player->isPlaying())
            player->Stop();
        // Cleared before the system is told, so a further tap cannot report the same line twice.
        messageShowEnd = false;
        SetCue(false);
        if (ConversationSystem* system = ConversationSystem::Instance())
            system->visionReadyForEnd();
    }
}

void ConversationVision::GoForEnd(bool withHide, bool fullEnd) {
    // Kept for OnEndAniamtion, which runs only after the hide animation and needs it to decide
    // whether to report the final end.
    FullEnd = fullEnd;
    if (withHide) {
        Hide();
        return;
    }
    // Without hiding, the panel stays active and the system is told at once. The old line is
    // dropped before that call, so one started from within it would not be wiped.
    ReleaseAvatar();
    _currentTT = {};
    if (ConversationSystem* system = ConversationSystem::Instance())
        system->EndVisionDialogue(this);
}

void ConversationVision::Hide() {
    // A panel that is off has nothing to hide.
    if (!gameObject().activeInHierarchy() || hiding_) return;
    hiding_ = true;
    isTyping = false;
    messageShowEnd = false;
    SetCue(false);
    if (engine::Animator* animator = BaseAnimator.Get()) {
        // Show triggers left pending could bring the panel back after it has begun to hide.
        animator->ResetTrigger("ShowAvatar");
        animator->ResetTrigger("ShowNull");
        animator->SetTrigger("Hide");
    } else {
        OnEndAniamtion();
    }
}

void ConversationVision::OnEndAniamtion() {
    // Only a hide begun by Hide is finished here; an event left over from one that Active or
    // Deactive cancelled does nothing.
    if (!hiding_) return;
    hiding_ = false;
    gameObject().SetActive(false);
    ReleaseAvatar();
    _currentTT = {};
    ConversationSystem* system = ConversationSystem::Instance();
    if (system) system->EndVisionDialogue(this);
    // FinalVisionFinished follows EndVisionDialogue, so the system hears of this panel's end
    // before that of the whole conversation.
    if (FullEnd && system) system->FinalVisionFinished();
}

// Switches the panel off with no hide animation and no call to the system. A portrait still held
// stays in _currentAvatar until TakeAvatar replaces it or ReleaseAvatar lets it go.
void ConversationVision::Deactive() {
    isTyping = false;
    messageShowEnd = false;
    SetCue(false);
    showing_ = false;
    hiding_ = false;
    if (engine::AudioSource* player = AudioPlayer.Get()) player->Stop();
    gameObject().SetActive(false);
}

}  // namespace Conversation
