/*
 * Moves its camera with the player through FollowFromAbove after each frame and never sets a
 * rotation, so the map does not turn.
 */
#include "game/aids/Minimap.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/aids/MiniMapScript.h"
#include "game/common/Names.h"

namespace game {

void Minimap::Describe(engine::Fields& f) { f.Designer("player", player); }

void Minimap::OnBegin() {
    if (!player) player = GetWorld().FindWithTag(Tags::PLAYER_TAG);
}

void Minimap::OnAfterFrame() {
    if (player) FollowFromAbove(GetObject(), *player);
}

}  // namespace game
