/*
 * Holds a camera over the player and turns it with his heading, the moving done by
 * FollowFromAbove, which Minimap shares.
 */
#include "game/aids/MiniMapScript.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/common/Names.h"

namespace game {

void FollowFromAbove(engine::Object& camera, const engine::Object& player) {
    const engine::Vec3 p = player.Position();
    camera.SetPosition({p.x, camera.Position().y, p.z});
}

void MiniMapScript::Describe(engine::Fields& f) { f.Designer("player", player); }

void MiniMapScript::OnBegin() {
    // The tag is looked up just once, and a player already set is kept.
    if (!player) player = GetWorld().FindWithTag(Tags::PLAYER_TAG);
}

void MiniMapScript::OnAfterFrame() {
    if (!player) return;
    FollowFromAbove(GetObject(), *player);
    GetObject().SetRotation(engine::Quat::Euler(90, player->Rotation().EulerAngles().y, 0));
}

}  // namespace game
