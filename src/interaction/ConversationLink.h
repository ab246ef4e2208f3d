#pragma once

#include <functional>
#include <string>

#include "platform/engine/Reflect.h"

namespace interaction {

// A conversation named by a job: the asset path it was written as (its file's stem is the
// asset's name, from which end triggers are derived) and the asset itself.
struct ConversationAsset {
    std::string path;
    engine::Json value;

    explicit operator bool() const { return !value.is_null(); }
    // The asset's name: its file name without folder and extension (an inline one's "Name").
    std::string Name() const;
};

// Plays conversations for the street's jobs on the conversation player. A refusal (no player
// in the scene, one already playing, a bad asset) calls back false at once. Tests may put a
// player of their own in its place.
class Conversations {
public:
    using PlayFn = std::function<void(const ConversationAsset&, std::function<void(bool)>)>;
    static void Register(PlayFn play) { play_ = std::move(play); }
    static void Reset() { play_ = nullptr; }
    static void Play(const ConversationAsset& data, std::function<void(bool)> onEnd);
    // The conversation player is in the middle of a conversation, so it would refuse another.
    static bool Busy();

private:
    static inline PlayFn play_;
};

}  // namespace interaction

template <>
struct engine::FieldCodec<interaction::ConversationAsset> {
    static void Read(const Json& j, interaction::ConversationAsset& v, LoadContext& c,
                     const std::string& p) {
        v = {};
        if (j.is_null()) return;
        if (j.is_string()) v.path = j.get<std::string>();
        if (ReadNamedAsset(j, c, p, [&](const Json& asset) { v.value = asset; })) return;
        if (!j.is_object()) return c.Fail(p, "expected a conversation asset path or object");
        v.value = j;
    }
    static void Visit(interaction::ConversationAsset&, RefVisitor&) {}
};
