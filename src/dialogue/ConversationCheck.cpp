/*
 * Checks a conversation asset without playing it and gathers what it finds as text, so one run
 * reports many problems instead of stopping at the first. The overload that takes a path reads the
 * file, then hands the data to the other, which does the rest. That one builds the portraits
 * first, because the pass over the lines looks up speakers by index among them. Each line is then
 * checked for its speaker, face, clip and letters, and last for glyphs, on the shaped text.
 */
#include "dialogue/ConversationCheck.h"

#include <map>
#include <memory>

#include "dialogue/ConversationAvatar.h"
#include "dialogue/ConversationData.h"
#include "dialogue/ConversationVision.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/World.h"
#include "platform/render/TextLayout.h"

namespace Conversation {
namespace {

std::string Hex(char32_t c) {
    char buffer[16];
    // Pads to at least four digits, so 0x64A gives "U+064A", while a longer code such as 0x1F600
    // keeps its five.
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
    return buffer;
}

// Characters that take no glyph of their own.
bool Invisible(char32_t c) {
    // These are the newline, the zero-width non-joiner and joiner, and the left-to-right and
    // right-to-left marks; a font without them is not reported.
    return c == '\n' || c == 0x200C || c == 0x200D || c == 0x200E || c == 0x200F;
}

}  // namespace

std::vector<std::string> CheckConversation(engine::World& world, const std::string& assetPath,
                                           const std::function<bool(char32_t)>& covered) {
    std::vector<std::string> problems;
    auto problem = [&](const std::string& where, const std::string& what) {
        problems.push_back(assetPath + where + ": " + what);
    };
    ConversationData data;
    // Counted before the read, so that a log line left by earlier work is not taken for the reason
    // this read failed.
    const std::size_t logged = engine::Log::Captured().size();
    if (!world.loader().ReadData(assetPath, data)) {
        const auto& lines = engine::Log::Captured();
        problem("", lines.size() > logged ? lines.back().text : "cannot be read");
        return problems;
    }
    return CheckConversation(world, assetPath, data, covered);
}

std::vector<std::string> CheckConversation(engine::World& world, const std::string& assetPath,
                                           const ConversationData& data,
                                           const std::function<bool(char32_t)>& covered) {
    std::vector<std::string> problems;
    auto problem = [&](const std::string& where, const std::string& what) {
        problems.push_back(assetPath + where + ": " + what);
    };

    // Owns the built scenes until the function returns; `avatars` holds bare pointers into them.
    std::vector<std::unique_ptr<engine::Scene>> portraits;
    std::vector<const ConversationAvatar*> avatars;
    for (std::size_t i = 0; i < data.Avatars.size(); ++i) {
        const std::string& path = data.Avatars[i];
        // A scene with the prefab as its single object, so the first root below is the portrait's
        // own root.
        const engine::Json scene = {{"objects", engine::Json::array({{{"prefab", path}}})}};
        portraits.push_back(world.loader().Build(scene, path, "Check " + path));
        const ConversationAvatar* avatar =
            portraits.back() ? portraits.back()->Roots().front()->GetComponent<ConversationAvatar>()
                             : nullptr;
        if (!avatar) problem(" avatar " + std::to_string(i), path + " is no portrait prefab");
        // A bad portrait still takes its place as null, so AvatarIndex keeps matching. Lines that
        // name it skip the face check, and the fault is reported once, here.
        avatars.push_back(avatar);
    }

    auto clipProblem = [&](const std::string& where, const std::string& clip) {
        const std::filesystem::path file = engine::ResolveAsset(world.contentRoot(), clip);
        if (file.empty() || !std::filesystem::exists(file))
            problem(where, "the clip " + clip + " is missing");
        else if (engine::AudioClips::Find(world.contentRoot(), clip) <= 0)
            problem(where, "the clip " + clip + " has no length");
    };
    if (data.IsStartWithCustomSound) {
        if (data.StartSound.empty())
            problem("", "IsStartWithCustomSound without a StartSound");
        else
            clipProblem("", data.StartSound);
    }

    std::string shaped, scratch;
    for (std::size_t k = 0; k < data.Dialogues.size(); ++k) {
        const ConversationData::Dialogue& d = data.Dialogues[k];
        const std::string where = " line " + std::to_string(k);
        const ConversationAvatar* speaker = nullptr;
        if (!d.WithoutAvatar) {
            // With two avatars, 0 and 1 pass while -1 and 2 are reported; the speaker then stays
            // null and the line's other checks still run.
            if (d.AvatarIndex < 0 || d.AvatarIndex >= static_cast<int>(avatars.size()))
                problem(where, "AvatarIndex " + std::to_string(d.AvatarIndex) + " is out of range");
            else
                speaker = avatars[static_cast<std::size_t>(d.AvatarIndex)];
        }
        if (speaker && !d.FaceModeAnim.empty() && !speaker->NamesFace(d.FaceModeAnim))
            problem(where, "the face \"" + d.FaceModeAnim + "\" is not one of " +
                               speaker->CharacterName + "'s");
        // The clip of an inaudible line is not looked at, since the player passes the panel an
        // empty clip for it.
        if (d.IsAudible && !d.AudioClip.empty()) clipProblem(where, d.AudioClip);
        if (d.DialogueID.empty()) problem(where, "the text is empty");

        // Looks at the text as written, before shaping. Each occurrence counts, so two U+064A in a
        // line give two problems.
        for (char32_t c : engine::TextLayout::Decode(d.DialogueID)) {
            if (c == 0x064A || c == 0x0643)
                problem(where, "Arabic " + Hex(c) + " where Persian writes " +
                                   (c == 0x064A ? "U+06CC" : "U+06A9"));
        }
        ConversationVision::ShapeRows(d.DialogueID, shaped, scratch);
        // Keyed by character, so a glyph missing five times in a line is reported once, in code
        // point order.
        std::map<char32_t, bool> missing;
        for (char32_t c : engine::TextLayout::Decode(shaped)) {
            if (!Invisible(c) && !covered(c)) missing[c] = true;
        }
        for (const auto& [c, _] : missing) problem(where, "no shipped font draws " + Hex(c));
    }
    return problems;
}

}  // namespace Conversation
