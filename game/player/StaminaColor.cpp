/*
 * Reads the bar's fill each frame and recolours the image from it; without an image nothing
 * happens.
 */
#include "game/player/StaminaColor.h"

#include "engine/core/Object.h"

namespace game {

void StaminaColor::Describe(engine::Fields& f) {
    f.Designer("stamina_Stats", stamina_Stats);
    f.RunTime("stamina_Value", stamina_Value);
}

void StaminaColor::OnFrame() {
    if (!stamina_Stats) return;
    stamina_Value = stamina_Stats->fillAmount;
    if (stamina_Value >= 0.5f) stamina_Stats->color = kGreen;
    // The tests overlap, so their order matters: 0.2 passes this one and the next, and red wins by
    // being written last.
    if (stamina_Value <= 0.49f) stamina_Stats->color = kOrange;
    if (stamina_Value <= 0.29f) stamina_Stats->color = kRed;
}

}  // namespace game
