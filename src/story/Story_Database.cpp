/*
 * Answers which scene belongs to a story episode, registered as the scene table from Awake to
 * OnDestroy; an index outside Episodes gives nullopt.
 */
#include "story/Story_Database.h"

void Story_Database::Awake() {
    _refrence = this;
    StorySceneTable::Register(this);
}

void Story_Database::OnDestroy() {
    StorySceneTable::Unregister(this);
    if (_refrence == this) _refrence = nullptr;
}

std::optional<SceneEnum> Story_Database::StoryScene(std::int32_t episode) const {
    if (episode < 0 || static_cast<std::size_t>(episode) >= Episodes.size()) return std::nullopt;
    return Episodes[static_cast<std::size_t>(episode)].Scene;
}
