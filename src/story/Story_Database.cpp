/*
 * Registers the database as itself and, only if that succeeds, as the scene table, and looks up
 * scenes by episode.
 */
#include "story/Story_Database.h"

void Story_Database::Awake() {
    if (Registered<Story_Database>::Register(*this)) {
        StorySceneTable::Register(*this);
    }
}

void Story_Database::OnDestroy() {
    StorySceneTable::Unregister(*this);
    Registered<Story_Database>::Unregister(*this);
}

std::optional<SceneEnum> Story_Database::StoryScene(std::int32_t episode) const {
    // An episode outside the table has no scene.
    if (episode < 0 || static_cast<std::size_t>(episode) >= Episodes.size()) return std::nullopt;
    return Episodes[static_cast<std::size_t>(episode)].Scene;
}
