/*
 * Finds the two stamina bars by object name and writes the same fill to both. The lookup runs in
 * OnBegin, and Display_StaminaStats then uses the images it stored, skipping one that was not
 * found.
 */
#include "game/player/PlayerStats.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/common/Names.h"

namespace game {

void PlayerStats::Describe(engine::Fields& f) {
    f.Designer("stamina_StatsL", stamina_StatsL);
    f.Designer("stamina_StatsR", stamina_StatsR);
    f.Designer("stamina_StatsObjectL", stamina_StatsObjectL);
    f.Designer("stamina_StatsObjectR", stamina_StatsObjectR);
    f.Operation<float>("Display_StaminaStats", &PlayerStats::Display_StaminaStats);
}

void PlayerStats::OnBegin() {
    engine::World& w = GetWorld();
    stamina_StatsObjectL = w.Find(objectName::kStaminaBarL);
    stamina_StatsObjectR = w.Find(objectName::kStaminaBarR);
    // A bar object that is absent leaves its image null, so the other bar still works alone.
    stamina_StatsL = stamina_StatsObjectL ? stamina_StatsObjectL->Get<engine::Image>() : nullptr;
    stamina_StatsR = stamina_StatsObjectR ? stamina_StatsObjectR->Get<engine::Image>() : nullptr;
}

void PlayerStats::Display_StaminaStats(float staminaValue) {
    // 45 gives a fill of 0.45; 103, a refill just past full, gives 1.
    const float fill = engine::Clamp01(staminaValue / 100);
    if (stamina_StatsL) stamina_StatsL->fillAmount = fill;
    if (stamina_StatsR) stamina_StatsR->fillAmount = fill;
}

}  // namespace game
