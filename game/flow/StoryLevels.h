#pragma once
// Which build indices hold story levels: those after the splash scene (index 0) up to the first
// of the scenes loaded by name ("MainMenu", "LevelSelect", the hunts), or to the end of the list.
namespace engine {
class World;
}

namespace game {

// Story levels in the build list: they take build indices 1 to the count.
int StoryLevelCount(const engine::World& world);
bool IsStoryLevel(const engine::World& world, int buildIndex);

}  // namespace game
