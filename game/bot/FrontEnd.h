#pragma once
// Walks the front end to a scene as a player does: through the splash, the main menu's PLAY and
// hunt buttons, the level selection's pages and its level buttons.
#include <functional>
#include <string>

namespace engine {
class World;
}

namespace game::bot {

class BotPilot;

// Runs frames, tapping the buttons that lead to `scene`, until it is the running scene (true)
// or `limitSeconds` of game time have gone by (false: a locked level, a missing button).
bool WalkTo(engine::World& world, BotPilot& pilot, const std::function<bool()>& frame, const std::string& scene,
            double limitSeconds);

}  // namespace game::bot
