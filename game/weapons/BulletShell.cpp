/*
 * Looks up the shell's own audio source at begin and plays it on each collision; without one the
 * shell is silent.
 */
#include "game/weapons/BulletShell.h"

#include "engine/audio/Audio.h"
#include "engine/core/Object.h"

namespace game {

void BulletShell::Describe(engine::Fields& f) { f.RunTime("shellclip", shellclip); }

void BulletShell::OnBegin() { shellclip = GetObject().Get<engine::AudioSource>(); }

void BulletShell::OnCollision(engine::Component& /*other*/) {
    if (shellclip) shellclip->Play();
}

}  // namespace game
