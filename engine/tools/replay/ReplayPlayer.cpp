/*
 * Sets the input module's raw state from the fed record, once per feed.
 */
#include "engine/tools/replay/ReplayPlayer.h"

#include "engine/core/World.h"

namespace engine {

void ReplayPlayer::BeginFrame() {
    if (!mNext) return;
    mWorld.Module<engine::Input>().SetRaw(*mNext);
    mNext = nullptr;
}

}  // namespace engine
