#pragma once

namespace game {

// Registers the game's component types and process-wide values with the engine.
void RegisterGame();

}  // namespace game
