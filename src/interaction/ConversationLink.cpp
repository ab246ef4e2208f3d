/*
 * Starts a conversation either through the registered play function or, when none is set, on the
 * scene's conversation system. A path is handed over as it is, while an asset without one is first
 * decoded from its JSON value. An asset without a value is answered with false on both ways, so a
 * chain of jobs waiting for the callback can go on.
 */
#include "interaction/ConversationLink.h"

#include <filesystem>

#include "dialogue/ConversationData.h"
#include "dialogue/ConversationSystem.h"
#include "platform/engine/Log.h"

namespace interaction {

std::string ConversationAsset::Name() const {
    // Only the last extension is dropped: "data/Conversations/E02_Malook_Where.json" gives
    // "E02_Malook_Where".
    if (!path.empty()) return std::filesystem::path(path).stem().string();
    if (value.is_object() && value.contains("Name") && value["Name"].is_string())
        return value["Name"].get<std::string>();
    return {};
}

namespace {

// The conversation player's answer: it calls back only for a conversation it started.
bool PlayOnSystem(const ConversationAsset& data, std::function<void(bool)>& onEnd) {
    auto* system = Conversation::ConversationSystem::Instance();
    if (!system) return false;
    if (!data.path.empty()) return system->PlayConversationAsset(data.path, onEnd);
    Conversation::ConversationData conversation;
    engine::LoadContext context;
    engine::FieldCodec<Conversation::ConversationData>::Read(data.value, conversation, context, "");
    if (!context.ok()) {
        engine::Log::Error("Conversation: " + context.errors.front().pointer + ": " +
                           context.errors.front().message);
        return false;
    }
    return system->PlayConversation(conversation, onEnd);
}

}  // namespace

bool Conversations::Busy() {
    // A registered player takes the scene's system out of play, so its state must not make callers
    // wait.
    if (play_) return false;
    const auto* system = Conversation::ConversationSystem::Instance();
    return system && system->IsPlaying;
}

void Conversations::Play(const ConversationAsset& data, std::function<void(bool)> onEnd) {
    if (play_) {
        if (data) {
            play_(data, std::move(onEnd));
        } else if (onEnd) {
            onEnd(false);
        }
        return;
    }
    // PlayOnSystem takes onEnd by reference, so a refusal before the system is reached leaves it
    // here to be called.
    if (!data || !PlayOnSystem(data, onEnd)) {
        if (onEnd) onEnd(false);
    }
}

}  // namespace interaction
