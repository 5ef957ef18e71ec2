/*
 * Hands the name of a hit zone to the trophy record of the creature's controller.
 */
#include "game/creatures/TrophyHits.h"

#include <string>

#include "engine/core/Object.h"
#include "game/creatures/AnimalsController.h"
#include "game/creatures/DinosaursController.h"

namespace game {

// Climbs from the object hit towards the root and stops at the first controller, so a hit on a
// child counts for its creature. Without a controller on the way nothing happens.
void ReportHitZone(engine::Object& creature, std::string_view zone) {
    for (engine::Object* o = &creature; o; o = o->Parent()) {
        if (auto* animal = o->Get<AnimalsController>()) {
            animal->trophy.nextZone = std::string(zone);
            return;
        }
        if (auto* dinosaur = o->Get<DinosaursController>()) {
            dinosaur->trophy.nextZone = std::string(zone);
            return;
        }
    }
}

}  // namespace game
