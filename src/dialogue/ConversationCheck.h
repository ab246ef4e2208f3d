#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace Conversation {

struct ConversationData;

// What is wrong with a conversation asset, one line per problem naming the asset and the
// line: the file reads; every portrait builds and has a ConversationAvatar; every AvatarIndex
// of a line with a portrait is in range; every named clip exists and has a length; every face
// name is one of the speaker's faces; no Arabic yeh or kaf (U+064A, U+0643) where Persian
// writes U+06CC and U+06A9; and `covered` holds for every character that the shaped text
// draws. Empty when the conversation is sound.
std::vector<std::string> CheckConversation(engine::World& world, const std::string& assetPath,
                                           const std::function<bool(char32_t)>& covered);
// The same for a conversation already read; `assetPath` only names it.
std::vector<std::string> CheckConversation(engine::World& world, const std::string& assetPath,
                                           const ConversationData& data,
                                           const std::function<bool(char32_t)>& covered);

}  // namespace Conversation
