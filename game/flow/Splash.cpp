/*
 * Starts a timed sequence when the component begins; the wait spans frames without blocking them.
 */
#include "game/flow/Splash.h"

#include "engine/core/World.h"
#include "game/common/Names.h"

namespace game {

void Splash::OnBegin() { Begin(ToMainMenu()); }

engine::Sequence Splash::ToMainMenu() {
    co_await engine::Seconds(6);
    GetWorld().LoadScene(scene::kMainMenu);
}

}  // namespace game
