/*
 * Starts one of four scenes through a shared timed sequence; the public operations differ only in
 * the scene name they hand to Open.
 */
#include "game/flow/HuntLauncher.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/common/Names.h"
#include "game/common/Refs.h"

namespace game {

void HuntLauncher::Describe(engine::Fields& f) {
    f.Designer("fadeOut", fadeOut);
    f.Designer("buttonStart", buttonStart);
    f.Designer("delay", delay).Min(0);
    f.Operation("PlayDayHunt", &HuntLauncher::PlayDayHunt);
    f.Operation("PlayNightHunt", &HuntLauncher::PlayNightHunt);
    f.Operation("PlayStalkHunt", &HuntLauncher::PlayStalkHunt);
    f.Operation("PlayReserve", &HuntLauncher::PlayReserve);
}

void HuntLauncher::PlayDayHunt() { Begin(Open(scene::kDayHunt)); }
void HuntLauncher::PlayNightHunt() { Begin(Open(scene::kNightHunt)); }
void HuntLauncher::PlayStalkHunt() { Begin(Open(scene::kStalkHunt)); }
void HuntLauncher::PlayReserve() { Begin(Open(scene::kReserve)); }

// The pointer is read again after the wait, so the string must outlive the sequence; a temporary
// string's buffer would not do.
engine::Sequence HuntLauncher::Open(const char* scene) {
    ShowIfSet(fadeOut, true);
    PlayIfSet(buttonStart);
    co_await engine::Seconds(delay);
    GetWorld().LoadScene(scene);
}

}  // namespace game
