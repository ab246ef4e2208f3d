/*
 * Loads conversations and runs one at a time, from the opening freeze to the end callback. Play
 * sets up the state and the portrait copies, then _playConversationList compares the line at
 * _conversationCounter with the panel on show and either opens a panel or asks the current one to
 * finish. Taps go to the panel, and the panels answer through visionReadyForEnd, EndVisionDialogue
 * and FinalVisionFinished, which move the conversation on or release it. What Play switches on,
 * FinalVisionFinished switches off, so a conversation has to end there.
 */
#include "dialogue/ConversationSystem.h"

#include <filesystem>
#include <set>

#include "core/CharacterFreeze.h"
#include "core/MainManager.h"
#include "dialogue/ConversationAvatar.h"
#include "dialogue/ConversationVision.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "text/LanguageHandler.h"

namespace Conversation {
namespace {

// The street's character, when the street is loaded: one freeze per conversation.
void FreezeStreet() {
    if (CharacterFreeze* street = CharacterFreeze::Instance()) street->FreezeCharacter();
}

void UnfreezeStreet() {
    if (CharacterFreeze* street = CharacterFreeze::Instance()) street->UnFreeze();
}

// With no handler the id itself is shown, which works because DialogueID holds the text and not a
// key.
LanguageHandler::TranslatedText Translate(const std::string& id) {
    if (const LanguageHandler* handler = LanguageHandler::Instance())
        return handler->GetTranslatedText(id);
    return {id, true, true};
}

// No handler counts as Persian, in step with Translate, which then returns the asset's own Persian
// text.
bool IsPersian() {
    const LanguageHandler* handler = LanguageHandler::Instance();
    return !handler || handler->CurrentLanguage == LanguageHandler::Language::Persian;
}

}  // namespace

// Gives null when the file does not read or names itself as a portrait. A conversation without
// lines is still returned, with a warning: when played, its counter 0 is already at the end, so it
// goes straight to EndTalk.
std::shared_ptr<const ConversationData> ConversationData::Load(const std::string& assetPath) {
    auto data = std::make_shared<ConversationData>();
    if (!engine::World::Current().loader().ReadData(assetPath, *data)) return nullptr;
    // A portrait is a prefab; the conversation's own file read as one would fail on its first
    // field, which says nothing of the mistake.
    for (std::size_t i = 0; i < data->Avatars.size(); ++i) {
        if (data->Avatars[i] != assetPath) continue;
        engine::Log::Error("Load failed: " + assetPath + " at /Avatars/" + std::to_string(i) +
                           ": the conversation names itself as a portrait; a portrait prefab "
                           "(prefabs/portraits/...) is expected");
        return nullptr;
    }
    if (data->Dialogues.empty())
        engine::Log::Warning("Conversation " + assetPath +
                             ": it has no lines; it ends as it opens");
    return data;
}

ConversationSystem::ConversationSystem() = default;

// A copy is a new system of its own: the scene-set values, none of the running conversation.
ConversationSystem::ConversationSystem(const ConversationSystem& other)
    : Component(other),
      Registered(other),
      Overlay(other.Overlay),
      RightVision(other.RightVision),
      LeftVision(other.LeftVision),
      AvatarStore(other.AvatarStore),
      PersianTextLineSize(other.PersianTextLineSize),
      PersianTextLineSizeWithoutAvatar(other.PersianTextLineSizeWithoutAvatar),
      EnglishTextLineSize(other.EnglishTextLineSize),
      EnglishTextLineSizeWithoutAvatar(other.EnglishTextLineSizeWithoutAvatar),
      EnglishTextLineSize_iPad(other.EnglishTextLineSize_iPad),
      EnglishTextLineSizeWithoutAvatar_iPad(other.EnglishTextLineSizeWithoutAvatar_iPad),
      AudioSource(other.AudioSource) {}

// The IsPlaying test leaves the overlay on when something that woke earlier has already started a
// conversation here.
void ConversationSystem::Awake() {
    Register(*this);
    // Before any Start of the scene, so a conversation asked for at once is not switched off.
    if (!IsPlaying) {
        if (engine::GameObject* overlay = Overlay.Get()) overlay->SetActive(false);
    }
}

// While the street is loaded (where conversations play), every portrait the game's
// conversations name is read into its template and a copy of it waits, switched off, in the
// right panel's portrait place: the renderer rasterises the pictures of the loaded scenes'
// objects, shown or not, on the first frame after a scene loads (behind the black page), so a
// conversation's first frame neither reads a prefab nor rasterises a face. Without the street
// the copies go, and their pictures with them.
void ConversationSystem::KeepPortraitsReady() {
    const bool street = CharacterFreeze::Instance() != nullptr;
    engine::GameObject* ready = _readyPortraits.Get();
    // Acts just when the street and the copies disagree, so the call in each Update usually ends
    // here.
    if (street == (ready != nullptr)) return;
    if (!street) {
        world().Destroy(*ready);
        // Cleared so that the next time the street loads, the test above finds no copies and
        // builds a new set.
        _readyPortraits = nullptr;
        return;
    }
    ConversationVision* vision = RightVision.Get();
    engine::RectTransform* place = vision ? vision->AvatarPlaceRect.Get() : nullptr;
    // Without a place nothing is recorded, so the next Update tries again.
    if (!place) return;
    // The paths outlive the copies: a second visit to the street reuses them without reading the
    // folder again.
    if (portraitPaths_.empty()) {
        const std::filesystem::path folder = world().contentRoot() / "data" / "Conversations";
        // A set gives a fixed order, which directory iteration does not promise.
        std::set<std::string> conversations;
        // With an error code a missing or unreadable folder ends the loop instead of throwing, and
        // the list is then built from what was found.
        std::error_code ec;
        for (auto it = std::filesystem::directory_iterator(folder, ec);
             !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
            if (it->path().extension() == ".json")
                conversations.insert("data/Conversations/" + it->path().filename().string());
        }
        std::set<std::string> portraits;
        for (const std::string& path : conversations) {
            // A conversation that does not load is passed over, and the others still give their
            // portraits. A portrait named by several conversations enters the set once, so one
            // copy is made.
            if (const auto data = ConversationData::Load(path))
                portraits.insert(data->Avatars.begin(), data->Avatars.end());
        }
        portraitPaths_.assign(portraits.begin(), portraits.end());
    }
    engine::GameObject& holder = world().CreateObject("Ready portraits", &place->gameObject());
    // Switched off before the copies go in, so none of them shows, even for a frame.
    holder.SetActive(false);
    _readyPortraits = &holder;
    for (const std::string& path : portraitPaths_) {
        // A portrait that has no usable template is skipped; AvatarTemplate remembers the failure.
        if (ConversationAvatar* t = AvatarTemplate(path))
            world().Instantiate(t->gameObject(), &holder);
    }
}

void ConversationSystem::OnDestroy() {
    Unregister(*this);
}

void ConversationSystem::Update() {
    KeepPortraitsReady();
    engine::GameObject* overlay = Overlay.Get();
    // Taps count only while the overlay is really on show, its parents included.
    if (!IsPlaying || !overlay || !overlay->activeInHierarchy()) return;
#ifndef NDEBUG
    // Debug builds can skip a conversation with Z. This goes directly to the release without
    // asking the panel to finish; the next Play calls Deactive on both panels before it uses them.
    if (engine::Input::GetKeyDown("Z")) {
        FinalVisionFinished();
        return;
    }
#endif
    if (engine::Input::pointerDown() && engine::Time::frameCount() != startFrame_)
        OnClickOnScreen();
}

// Builds a prefab the first time its path is asked for and answers from templates_ afterwards. The
// template stays owned by that map, so callers make copies and must not destroy it.
ConversationAvatar* ConversationSystem::AvatarTemplate(const std::string& prefabPath) {
    auto it = templates_.find(prefabPath);
    if (it == templates_.end()) {
        const engine::Json scene = {{"objects", engine::Json::array({{{"prefab", prefabPath}}})}};
        auto built = world().loader().Build(scene, prefabPath, "Portrait " + prefabPath);
        // A failed build is stored too, as null, so a bad prefab is read once and not again for
        // each conversation that names it.
        it = templates_.emplace(prefabPath, std::move(built)).first;
        if (it->second && !it->second->Roots().front()->GetComponent<ConversationAvatar>())
            engine::Log::Error("Conversation: the portrait " + prefabPath +
                               " has no ConversationAvatar at its root");
    }
    if (!it->second) return nullptr;
    return it->second->Roots().front()->GetComponent<ConversationAvatar>();
}

// A file that does not load gives false and its callback is dropped uncalled. Play keeps its own
// copy of the data, so the one loaded here may go on return.
bool ConversationSystem::PlayConversationAsset(const std::string& assetPath,
                                               std::function<void(bool)> onEndConversation) {
    auto data = ConversationData::Load(assetPath);
    return data && Play(*data, std::move(onEndConversation), assetPath);
}

void ConversationSystem::PlayConversationAssetAction(const std::string& assetPath) {
    PlayConversationAsset(assetPath);
}

bool ConversationSystem::PlayConversation(const ConversationData& data,
                                          std::function<void(bool)> onEndConversation) {
    return Play(data, std::move(onEndConversation), "(unnamed)");
}

// Refuses while another conversation plays, leaving that one untouched. Otherwise it takes the
// street, the cars and the overlay, resets the line state and shows the first line, at once or
// after the start sound. Without a start sound, a conversation with no lines has already ended,
// callback included, when this returns true.
bool ConversationSystem::Play(const ConversationData& data,
                              std::function<void(bool)> onEndConversation, std::string name) {
    if (IsPlaying) {
        engine::Log::Error("PlayConversation: another conversation is playing; refused");
        return false;
    }
    engine::Log::Info("PlayConversation");
    // Set before the start event is raised, so a listener that asks for a conversation from there
    // is refused.
    IsPlaying = true;
    startFrame_ = engine::Time::frameCount();
    _currentName = std::move(name);

    std::vector<ConversationAvatar*> templates;
    // Null templates are kept, so positions still match data.Avatars.
    for (const std::string& path : data.Avatars) templates.push_back(AvatarTemplate(path));
    if (!OnStartConversationEvent.Empty()) {
        std::vector<std::string> names;
        // A portrait that failed gives an empty name, which keeps the names in avatar order.
        for (ConversationAvatar* t : templates) names.push_back(t ? t->CharacterName : "");
        OnStartConversationEvent.Raise(names);
    }

    // Adds one freeze; FinalVisionFinished takes one off. A return between the two would leave the
    // character frozen.
    FreezeStreet();
    if (MainManager* manager = MainManager::Instance()) manager->MuteCars();

    if (engine::GameObject* overlay = Overlay.Get()) overlay->SetActive(true);
    if (ConversationVision* v = RightVision.Get()) v->Deactive();
    if (ConversationVision* v = LeftVision.Get()) v->Deactive();
    // With no current panel, the first line opens one directly instead of waiting for an earlier
    // one to finish.
    _currentVision = nullptr;
    _conversationCounter = 0;
    _lastAvatarUsedIndex = -1;
    // A copy of its own, so the caller's data may go while the conversation plays. The pointer
    // also tells this run from a later one in the delayed start below.
    _currentData = std::make_shared<const ConversationData>(data);
    _onEndConversation = std::move(onEndConversation);

    _currentAvatars.clear();
    // Without a store the copies wait under the overlay.
    engine::GameObject* store = AvatarStore ? AvatarStore.Get() : Overlay.Get();
    for (ConversationAvatar* t : templates) {
        ConversationAvatar* copy = nullptr;
        if (t && store) {
            if (engine::GameObject* o = world().Instantiate(t->gameObject(), store)) {
                o->SetActive(false);
                copy = o->GetComponent<ConversationAvatar>();
            }
        }
        // Null goes in as well: if the second of three portraits fails, the list is copy, null,
        // copy, and AvatarIndex 2 still finds the third.
        _currentAvatars.emplace_back(copy);
    }

    engine::AudioSource* source = AudioSource.Get();
    if (data.IsStartWithCustomSound && source && !data.StartSound.empty()) {
        source->clip = data.StartSound;
        source->Play();
        const float length = engine::AudioClips::Find(world().contentRoot(), data.StartSound);
        // The delayed call may come after this conversation has ended and another has begun; the
        // comparison then fails and nothing is shown. Holding the pointer keeps the old data
        // alive, so new data cannot land at the same address and pass for it.
        const std::shared_ptr<const ConversationData> playing = _currentData;
        Invoke(length, [this, playing] {
            if (_currentData == playing) _playConversationList();
        });
    } else {
        _playConversationList();
    }
    return true;
}

// Null has three causes: narration, an index out of range, which is logged, and a portrait that
// failed to build. The line is shown in each case, without a portrait.
ConversationAvatar* ConversationSystem::AvatarOfLine(const ConversationData::Dialogue& d) {
    if (d.WithoutAvatar) return nullptr;
    const int count = static_cast<int>(_currentAvatars.size());
    if (d.AvatarIndex < 0 || d.AvatarIndex >= count) {
        engine::Log::Error("Conversation " + _currentName + ": line " +
                           std::to_string(_conversationCounter) + " names avatar " +
                           std::to_string(d.AvatarIndex) + " of " + std::to_string(count) +
                           "; shown without a portrait");
        return nullptr;
    }
    return _currentAvatars[static_cast<std::size_t>(d.AvatarIndex)].Get();
}

// Decides how the line at _conversationCounter comes up; the counter has already been moved on by
// the time this runs. Past the last line it ends the talk.
void ConversationSystem::_playConversationList() {
    if (!_currentData) {
        EndTalk();
        return;
    }
    const auto& lines = _currentData->Dialogues;
    engine::Log::Info(std::to_string(_conversationCounter) + ":" + std::to_string(lines.size()));
    if (_conversationCounter >= static_cast<int>(lines.size())) {
        EndTalk();
        return;
    }
    const ConversationData::Dialogue& d = lines[static_cast<std::size_t>(_conversationCounter)];
    // Kept in a member because the line may open later, when the old panel calls
    // EndVisionDialogue.
    ca = AvatarOfLine(d);
    ConversationVision* current = _currentVision.Get();
    engine::Log::Info((ca ? ca->CharacterName : std::string("none")) + ", " +
                      (current ? current->gameObject().name : std::string("none")));
    if (!current) {
        _playNewDialogueStaff(ca.Get());
    } else if (_lastAvatarUsedIndex == d.AvatarIndex && current->MyVision == d.Vision) {
        current->GoForEnd(false, false);
    } else {
        current->GoForEnd(true, false);
    }
}

void ConversationSystem::EndVisionDialogue(ConversationVision* /*vision*/) {
    // The counter was moved in visionReadyForEnd, so it already names the line to open and must
    // not be moved again here.
    if (_currentData && _conversationCounter < static_cast<int>(_currentData->Dialogues.size())) {
        _playNewDialogueStaff(ca.Get());
    } else {
        EndTalk();
    }
}

// Opens the line at _conversationCounter in the panel on its side. Callers make sure that the data
// is there and the counter is below the number of lines, since neither is tested here.
void ConversationSystem::_playNewDialogueStaff(ConversationAvatar* speaker) {
    engine::Log::Info("_playNewDialogueStaff: " +
                      (speaker ? speaker->CharacterName : std::string("none")));
    const ConversationData::Dialogue& d =
        _currentData->Dialogues[static_cast<std::size_t>(_conversationCounter)];
    // Recorded only now, as the line opens, so _playConversationList can compare the next line
    // with this one.
    _lastAvatarUsedIndex = d.AvatarIndex;
    engine::Color colour{};
    // Narration and lines with a custom colour use their own TextColor, other lines their
    // speaker's; a line whose speaker is missing keeps the default.
    if (d.WithoutAvatar || d.isCustomColor)
        colour = d.TextColor;
    else if (speaker)
        colour = speaker->TextColor;

    const LanguageHandler::TranslatedText tt = Translate(d.DialogueID);
    engine::Log::Info("CurrentTranslatedText: " + tt.Text);
    const bool persian = IsPersian();
    const int lineLength = persian ? PersianTextLineSize : EnglishTextLineSize;
    const int lineLengthWithout =
        persian ? PersianTextLineSizeWithoutAvatar : EnglishTextLineSizeWithoutAvatar;
    const std::string clip = d.IsAudible ? d.AudioClip : std::string();

    ConversationVision* panel =
        d.Vision == VisionAlign::Left ? LeftVision.Get() : RightVision.Get();
    // No panel means none would call back, so the conversation is released at once; otherwise
    // IsPlaying would stay set and the street frozen.
    if (!panel) {
        engine::Log::Error("Conversation: no panel for the line's side");
        _currentVision = nullptr;
        FinalVisionFinished();
        return;
    }
    // Set before Active, so a call back from the panel already finds it as the current one.
    _currentVision = panel;
    panel->Active(speaker, clip, tt, d.FaceModeAnim, colour, lineLength, lineLengthWithout,
                  EnglishTextLineSize_iPad, EnglishTextLineSizeWithoutAvatar_iPad);
}

void ConversationSystem::OnClickOnScreen() {
    // While the start sound plays there is no current panel, and taps do nothing.
    if (ConversationVision* v = _currentVision.Get()) v->PlayerTouched();
}

void ConversationSystem::visionReadyForEnd() {
    engine::Log::Info("visionReadyForEnd:" + std::to_string(_conversationCounter));
    // The one place that moves the counter on. With three lines it goes from 2 to 3 after the
    // last, and _playConversationList then ends the talk.
    ++_conversationCounter;
    _playConversationList();
}

void ConversationSystem::EndTalk() {
    engine::Log::Info("EndTalk");
    // A panel on show is asked to finish first, with the second argument true only here, and
    // FinalVisionFinished is left for it to call. With no panel the release is made directly.
    if (ConversationVision* v = _currentVision.Get()) {
        v->GoForEnd(true, true);
    } else {
        FinalVisionFinished();
    }
}

// Releases the conversation in a fixed order: portraits, cars and overlay first, then the state,
// then the callback, and the street last.
void ConversationSystem::FinalVisionFinished() {
    // Only the conversation that plays ends, once, so the freeze stack stays balanced.
    if (!IsPlaying) return;
    for (const auto& avatar : _currentAvatars) {
        if (ConversationAvatar* a = avatar.Get()) a->Destroy();
    }
    _currentAvatars.clear();
    ca = nullptr;
    // The cars and the overlay are put back before the callback, because a conversation started
    // there sets both again, and a later reset would undo it.
    if (MainManager* manager = MainManager::Instance()) manager->UnMuteCars();
    if (engine::GameObject* overlay = Overlay.Get()) overlay->SetActive(false);

    // Moved to a local first: a conversation started inside the callback stores its own function
    // in the member, which must not replace the one that is running.
    std::function<void(bool)> onEnd = std::move(_onEndConversation);
    _onEndConversation = nullptr;
    _currentData.reset();
    IsPlaying = false;
    if (onEnd) onEnd(true);

    engine::Log::Info("End");
    // Comes after the callback, so a listener may find a new conversation already playing.
    OnEndConversationEvent.Raise();
    // Takes off one freeze. If the callback started another conversation, that one has added its
    // own, so two less one leaves the character frozen for it.
    UnfreezeStreet();
}

ConversationVision* ConversationSystem::CurrentVision() const {
    return _currentVision.Get();
}

bool ConversationSystem::WaitsForPlayer() const {
    if (!IsPlaying) return true;
    const ConversationVision* v = _currentVision.Get();
    // False during the start sound, when no panel is up, so a script does not tap too early.
    return v && v->WaitsForTap();
}

}  // namespace Conversation
