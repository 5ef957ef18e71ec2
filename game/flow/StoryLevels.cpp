/*
 * Counts the unbroken run of scenes after index 0 of the build list, up to the first one in a
 * fixed set of names; the range test builds on that count.
 */
#include "game/flow/StoryLevels.h"

#include <string_view>

#include "engine/core/World.h"
#include "game/common/Names.h"

namespace game {

namespace {
bool LoadedByName(std::string_view scene) {
    return scene == scene::kMainMenu || scene == scene::kLevelSelect || scene == scene::kDayHunt ||
           scene == scene::kNightHunt || scene == scene::kStalkHunt || scene == scene::kReserve;
}
}  // namespace

int StoryLevelCount(const engine::World& world) {
    const auto& list = world.BuildList();
    int count = 0;
    // For the list Splash, A, B, MainMenu, C the count is 2: C comes after the stop.
    for (std::size_t i = 1; i < list.size() && !LoadedByName(list[i]); ++i) ++count;
    return count;
}

bool IsStoryLevel(const engine::World& world, int buildIndex) {
    return buildIndex >= 1 && buildIndex <= StoryLevelCount(world);
}

}  // namespace game
