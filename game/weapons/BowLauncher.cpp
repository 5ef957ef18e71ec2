#include "game/weapons/BowLauncher.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/common/Names.h"
#include "game/weapons/ArrowBowScript.h"
#include "game/weapons/BinocularsView.h"
#include "game/weapons/WeaponHandler.h"

namespace game {

namespace {
constexpr double kFirePause = 2;  // seconds of game time between arrows, as between shots
// Slack for rounding, so that a pause ending on this very frame is not stretched by another one.
constexpr double kEpsilon = 1e-6;
}  // namespace

void BowLauncher::Describe(engine::Fields& f) {
    f.Designer("fireButton", fireButton);
    f.Designer("arrow", arrow);
    f.Designer("spawnPoint", spawnPoint);
    f.Designer("mainCamera", mainCamera);
    f.Designer("arrowLifetime", arrowLifetime).Min(0);
    f.RunTime("is_Firing", is_Firing);
}

void BowLauncher::OnCreate() { mHandler = GetObject().Get<WeaponHandler>(); }

void BowLauncher::OnBegin() {
    if (!mainCamera) mainCamera = engine::Camera::Main(GetWorld());
}

// A timestamp, not a timed sequence: the pause must outlast the bow being put away and taken out.
void BowLauncher::OnFrame() {
    engine::World& w = GetWorld();
    is_Firing = w.Time() + kEpsilon < mReadyAt;
    if (!fireButton || !fireButton->Pressed || !mHandler) return;
    if (BinocularsUp(w)) {
        fireButton->Pressed = false;  // the bow is down behind the binoculars
        return;
    }
    const bool ready = WeaponHandler::static_currentBullet > 0 && !WeaponHandler::is_Reloading && !is_Firing;
    const bool empty = WeaponHandler::static_currentBullet == 0;
    if (!ready && !empty) return;  // pending while the finger stays down
    if (ready) {
        mHandler->ShootAnimation();
        Launch();
        mReadyAt = w.WaitBase() + kFirePause;
        is_Firing = true;
    } else {
        mHandler->EmptyAnimation();
    }
    if (auto* clips = fireButton->GetObject().Get<engine::ClipPlayer>()) clips->Play(clip::kPressedAnime);
    fireButton->Pressed = false;
}

void BowLauncher::Launch() {
    engine::World& w = GetWorld();
    const engine::Object& from = spawnPoint ? *spawnPoint : GetObject();
    engine::Object* copy = w.Instantiate(arrow, from.Position(), from.Rotation());
    if (!copy) return;
    if (auto* script = copy->GetInChildren<ArrowBowScript>(true); script && mainCamera) script->Launch(*mainCamera);
    // The world removes the copy even if it carried no script or there was no camera to launch it
    // along.
    w.Remove(*copy, arrowLifetime);
}

}  // namespace game
