#include "game/player/scr_camera.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

void scr_camera::OnFrame() {
    const float t = float(GetWorld().RealTime());
    engine::Object& o = GetObject();
    // Heading is the last turn of the Euler order: turning about up changes it alone.
    o.localRotation = engine::Quat::AngleAxis(engine::Sin(t) * rotate_amount, engine::Vec3::Up()) * o.localRotation;
}

}  // namespace game
