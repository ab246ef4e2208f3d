#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Registered.h"
#include "dialogue/ConversationAvatar.h"
#include "dialogue/ConversationData.h"
#include "dialogue/ConversationVision.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Scene.h"

namespace Conversation {

// Plays one conversation at a time over the scene: freezes the street's character (when the
// street is loaded), silences the cars, shows each line in the right or left panel with the
// speaker's portrait, goes on at the player's taps, and calls back when the last panel has
// closed. One per scene that has dialogue (content/prefabs/Dialogue.json).
class ConversationSystem : public engine::Component, public Registered<ConversationSystem> {
public:
    ConversationSystem();
    ConversationSystem(const ConversationSystem& other);

    // Raised when a conversation starts, with the speakers' names in avatar order.
    engine::Event<const std::vector<std::string>&> OnStartConversationEvent;
    engine::Event<> OnEndConversationEvent;

    engine::Ref<engine::GameObject> Overlay;  // on only while a conversation plays
    engine::Ref<ConversationVision> RightVision;
    engine::Ref<ConversationVision> LeftVision;
    // Where this conversation's portrait copies wait while no panel shows them.
    engine::Ref<engine::GameObject> AvatarStore;
    // Set from PlayConversation until the conversation is released (before its callback), so
    // a conversation asked for while another plays is refused, and one started from inside the
    // end callback plays.
    bool IsPlaying = false;
    int PersianTextLineSize = 60;
    int PersianTextLineSizeWithoutAvatar = 80;
    int EnglishTextLineSize = 60;
    int EnglishTextLineSizeWithoutAvatar = 80;
    int EnglishTextLineSize_iPad = 45;
    int EnglishTextLineSizeWithoutAvatar_iPad = 60;
    engine::Ref<engine::AudioSource> AudioSource;  // plays StartSound

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Plays `data`; `onEndConversation` gets true once, after the last line was dismissed and
    // the overlay closed. False (and no callback) when another conversation is playing.
    bool PlayConversation(const ConversationData& data,
                          std::function<void(bool)> onEndConversation = {});
    // The conversation asset at `assetPath`; false when it cannot be read or one is playing.
    bool PlayConversationAsset(const std::string& assetPath,
                               std::function<void(bool)> onEndConversation = {});
    void OnClickOnScreen();

    // From the panels.
    void visionReadyForEnd();
    void EndVisionDialogue(ConversationVision* vision);
    void FinalVisionFinished();

    // True when no conversation plays, or the line on show waits for the player's tap: what
    // an automation script waits for before it taps.
    bool WaitsForPlayer() const;

    // For tests and tools.
    const ConversationData* CurrentData() const { return _currentData.get(); }
    int CurrentLine() const { return _conversationCounter; }
    ConversationVision* CurrentVision() const;
    const std::vector<engine::Ref<ConversationAvatar>>& CurrentAvatars() const {
        return _currentAvatars;
    }

    // Reads a portrait prefab into a template (kept for the system's life); nullptr, with an
    // error line, when the prefab is bad or has no ConversationAvatar at its root.
    ConversationAvatar* AvatarTemplate(const std::string& prefabPath);
    // The hidden copies of every portrait the game's conversations name, kept while the street
    // is loaded (see KeepPortraitsReady); null otherwise.
    engine::GameObject* ReadyPortraits() const { return _readyPortraits.Get(); }

    static void Describe(engine::Fields<ConversationSystem>& f) {
        f.Field("Overlay", &ConversationSystem::Overlay)
            .Field("RightVision", &ConversationSystem::RightVision)
            .Field("LeftVision", &ConversationSystem::LeftVision)
            .Field("AvatarStore", &ConversationSystem::AvatarStore)
            .Field("PersianTextLineSize", &ConversationSystem::PersianTextLineSize)
            .Field("PersianTextLineSizeWithoutAvatar",
                   &ConversationSystem::PersianTextLineSizeWithoutAvatar)
            .Field("EnglishTextLineSize", &ConversationSystem::EnglishTextLineSize)
            .Field("EnglishTextLineSizeWithoutAvatar",
                   &ConversationSystem::EnglishTextLineSizeWithoutAvatar)
            .Field("EnglishTextLineSize_iPad", &ConversationSystem::EnglishTextLineSize_iPad)
            .Field("EnglishTextLineSizeWithoutAvatar_iPad",
                   &ConversationSystem::EnglishTextLineSizeWithoutAvatar_iPad)
            .Field("AudioSource", &ConversationSystem::AudioSource)
            .Action("PlayConversationAsset", &ConversationSystem::PlayConversationAssetAction)
            .Action("OnClickOnScreen", &ConversationSystem::OnClickOnScreen);
    }

private:
    void PlayConversationAssetAction(const std::string& assetPath);
    void KeepPortraitsReady();
    bool Play(const ConversationData& data, std::function<void(bool)> onEnd, std::string name);
    void _playConversationList();
    void _playNewDialogueStaff(ConversationAvatar* ca);
    void EndTalk();
    ConversationAvatar* AvatarOfLine(const ConversationData::Dialogue& d);

    std::shared_ptr<const ConversationData> _currentData;
    std::string _currentName;  // the asset path, when known, for error lines
    std::function<void(bool)> _onEndConversation;
    int _conversationCounter = 0;
    std::vector<engine::Ref<ConversationAvatar>> _currentAvatars;
    engine::Ref<ConversationVision> _currentVision;
    int _lastAvatarUsedIndex = -1;
    engine::Ref<ConversationAvatar> ca;
    long startFrame_ = -1;  // the tap that started a conversation does not reach its panels
    std::map<std::string, std::unique_ptr<engine::Scene>> templates_;
    engine::Ref<engine::GameObject> _readyPortraits;
    std::vector<std::string> portraitPaths_;  // read once, with the first street
};

}  // namespace Conversation
