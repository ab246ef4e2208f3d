#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

// The ends of the story's episodes, bound in the street to the last job of each episode: the
// episode is marked done for the player and the game goes back to the episode list (episode 2
// first says so in the message box). The story's position has already moved on by the
// point's own checkpoint; these only close the episode.
namespace EpisodeEnds {
// Marks the episode named `name` (as in the episode list) done for the current player.
void MarkDone(std::string_view name);
}  // namespace EpisodeEnds

class E01_End : public engine::Component {
public:
    void OnEnd();

    static void Describe(engine::Fields<E01_End>& f) { f.Action("OnEnd", &E01_End::OnEnd); }
};

class E02_End : public engine::Component {
public:
    void OnEnd();

    static void Describe(engine::Fields<E02_End>& f) { f.Action("OnEnd", &E02_End::OnEnd); }
};
