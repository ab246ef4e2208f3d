/*
 * Shows a speaker's portrait and switches its faces by name. SetMode turns a requested name into a
 * FaceClass through FaceFor and hands its animation to PortraitGraphic, which starts it on each
 * part separately. Names are compared in normalized form when choosing a face, but animator states
 * must match AnimName exactly.
 */
#include "dialogue/ConversationAvatar.h"

#include "platform/engine/Log.h"

#include "platform/engine/World.h"

namespace Conversation {

void PortraitGraphic::SetAnimation(int /*track*/, const std::string& name, bool loop) {
    current_ = name;
    for (const auto& part : Parts) {
        engine::Animator* a = part.Get();
        if (!a) continue;
        engine::AnimatorState* chosen = nullptr;
        for (auto& s : a->controller.states) {
            // There is no break, so the last of several states with the same name wins; FaceFor
            // treats its faces the same way.
            if (s.name == name) chosen = &s;
        }
        if (!chosen) {
            for (auto& s : a->controller.states) {
                if (s.name == kRestState) chosen = &s;
            }
        }
        // A part with neither the wanted state nor the rest state is left playing what it was.
        if (!chosen) continue;
        // Each copy of a portrait owns its controllers, so the loop flag is this play's own.
        chosen->loop = chosen->name == name ? loop : true;
        a->Play(chosen->name);
    }
}

// Looks for the exact name only; the fall back to the rest state does not count as having it.
bool PortraitGraphic::HasAnimation(std::string_view name) const {
    for (const auto& part : Parts) {
        const engine::Animator* a = part.Get();
        if (!a) continue;
        for (const auto& s : a->controller.states) {
            if (s.name == name) return true;
        }
    }
    return false;
}

// Trims spaces, tabs and line ends and lowers A to Z, so " Happy " becomes "happy". Other bytes,
// such as those of accented letters, stay as they are.
std::string ConversationAvatar::NormalizedFaceName(std::string_view name) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!name.empty() && space(name.front())) name.remove_prefix(1);
    while (!name.empty() && space(name.back())) name.remove_suffix(1);
    std::string out(name);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// The result refers into this avatar, so it must not be kept across a change of Faces or
// NormalFace.
const ConversationAvatar::FaceClass& ConversationAvatar::FaceFor(std::string_view name) const {
    const std::string wanted = NormalizedFaceName(name);
    const FaceClass* match = nullptr;
    for (const FaceClass& face : Faces) {
        if (NormalizedFaceName(face.AnimName) == wanted) match = &face;
    }
    if (!match || match->AnimName.empty()) return NormalFace;
    return *match;
}

bool ConversationAvatar::NamesFace(std::string_view name) const {
    const std::string wanted = NormalizedFaceName(name);
    if (NormalizedFaceName(NormalFace.AnimName) == wanted) return true;
    for (const FaceClass& face : Faces) {
        if (NormalizedFaceName(face.AnimName) == wanted) return true;
    }
    return false;
}

void ConversationAvatar::Active(engine::RectTransform* parent, const std::string& mode) {
    // Moved under the parent first, because the anchored position and local scale set next are
    // relative to it. A null parent leaves the object where it is.
    if (parent) gameObject().SetParent(&parent->gameObject());
    if (engine::RectTransform* rect = MyRect.Get()) rect->anchoredPosition = {0, 0};
    transform().localScale = {1, 1};
    gameObject().SetActive(true);
    SetMode(mode);
}

void ConversationAvatar::SetMode(const std::string& name) {
    PortraitGraphic* graphic = Graphic.Get();
    if (!graphic) return;
    // The insert comes last, so only unknown names enter the set, and its result is true only the
    // first time. The name is stored as given: "Sad" and "sad" are warned about separately.
    if (!name.empty() && !NamesFace(name) && unknownFaces_.insert(name).second) {
        engine::Log::Warning("Conversation: the portrait " + gameObject().name + " has no face \"" +
                             name + "\"; it shows its normal face");
    }
    const FaceClass& face = FaceFor(name);
    graphic->SetAnimation(0, face.AnimName, face.IsLoop);
}

// Only switches the object off, so Active can show it again; Destroy removes it from the world.
void ConversationAvatar::Deactive() {
    gameObject().SetActive(false);
}

void ConversationAvatar::Destroy() {
    world().Destroy(gameObject());
}

}  // namespace Conversation
