#include "interaction/ConversationLink.h"

#include <filesystem>

namespace interaction {

std::string ConversationAsset::Name() const {
    if (!path.empty()) return std::filesystem::path(path).stem().string();
    if (value.is_object() && value.contains("Name") && value["Name"].is_string())
        return value["Name"].get<std::string>();
    return {};
}

void Conversations::Play(const ConversationAsset& data, std::function<void(bool)> onEnd) {
    if (!play_ || !data) {
        if (onEnd) onEnd(false);
        return;
    }
    play_(data, std::move(onEnd));
}

}  // namespace interaction
