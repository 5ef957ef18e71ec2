#pragma once
namespace engine {
class Object;
}

namespace game {

// The player's controls take the devices for play (the cursor hidden and held, the mouse's
// presses kept from the on-screen elements) in a frame in which the player steers: alive, and
// seen through a camera of its own. A security camera's view or the death camera leaves the
// pointer to their screens.
void ClaimPlayIfSteering(engine::Object& player);

}  // namespace game
