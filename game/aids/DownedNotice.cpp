/*
 * Compares the shared count of downed animals with the notice each frame and switches it only when
 * the two disagree.
 */
#include "game/aids/DownedNotice.h"

#include "engine/core/Object.h"
#include "game/creatures/AnimalsController.h"

namespace game {

void DownedNotice::Describe(engine::Fields& f) { f.Designer("notice", notice); }

void DownedNotice::OnFrame() {
    if (!notice) return;
    const bool down = AnimalsController::animalsDown > 0;
    if (notice->Shown() != down) notice->SetShown(down);
}

}  // namespace game
