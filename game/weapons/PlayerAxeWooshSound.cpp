/*
 * Plays a randomly drawn clip from a list through an audio source, when the operation it registers
 * by name is called. Validate reports an empty list, and PlayWooshSound still checks for one
 * before it draws.
 */
#include "game/weapons/PlayerAxeWooshSound.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

void PlayerAxeWooshSound::Describe(engine::Fields& f) {
    f.Designer("audioSource", audioSource);
    f.Designer("woosh_Sounds", woosh_Sounds);
    f.Operation("PlayWooshSound", &PlayerAxeWooshSound::PlayWooshSound);
}

bool PlayerAxeWooshSound::Validate(std::string& field, std::string& error) const {
    if (!woosh_Sounds.empty()) return true;
    field = "woosh_Sounds";
    error = "needs at least one clip";
    return false;
}

void PlayerAxeWooshSound::PlayWooshSound() {
    if (woosh_Sounds.empty()) {
        if (!mToldEmpty)
            engine::Log("PlayerAxeWooshSound on " + GetObject().Path() + ": woosh_Sounds is empty, no swing sound");
        mToldEmpty = true;
        return;
    }
    if (!audioSource) return;
    // The bound passed is the size itself, so the draw has to exclude it: with three clips the
    // index must be 0, 1 or 2.
    const int index = GetWorld().Rand().Range(0, static_cast<int>(woosh_Sounds.size()));
    audioSource->clip = woosh_Sounds[static_cast<std::size_t>(index)];
    audioSource->Play();
}

}  // namespace game
