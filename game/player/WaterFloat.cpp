/*
 * Sets only a lower limit on height, so an object above the water moves freely.
 */
#include "game/player/WaterFloat.h"

#include "engine/core/Object.h"

namespace game {

void WaterFloat::OnFrame() {
    engine::Object& o = GetObject();
    const engine::Vec3 p = o.Position();
    if (p.y < WaterHeight) o.SetPosition({p.x, WaterHeight, p.z});
}

}  // namespace game
