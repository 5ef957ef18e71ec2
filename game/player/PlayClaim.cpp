#include "game/player/PlayClaim.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/player/HealthScript.h"

namespace game {

void ClaimPlayIfSteering(engine::Object& player) {
    if (auto* health = player.Get<HealthScript>(); health && health->health <= 0) return;
    engine::World& world = player.GetWorld();
    if (engine::Camera* view = engine::Camera::Main(world)) {
        for (engine::Object* o = &view->GetObject(); o; o = o->Parent())
            if (o == &player) {
                world.Module<engine::Input>().ClaimPlay();
                return;
            }
        return;  // another camera shows the world
    }
    // No main camera: the player's own switched off (a security camera's view), unless it has none.
    auto hasCamera = [](auto& self, engine::Object& o) -> bool {
        if (o.Get<engine::Camera>()) return true;
        for (engine::Object* child : o.Children())
            if (self(self, *child)) return true;
        return false;
    };
    if (!hasCamera(hasCamera, player)) world.Module<engine::Input>().ClaimPlay();
}

}  // namespace game
