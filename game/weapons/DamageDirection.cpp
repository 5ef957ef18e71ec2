/*
 * Watches the player's HealthScript for a change in its hit counter and turns the place of the
 * blow into one of four arrow indices. OnBegin takes the counter as it stands, so earlier hits
 * show nothing. OnFrame then either hides an arrow whose time is up or picks a new one and
 * restarts the timer.
 */
#include "game/weapons/DamageDirection.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/common/Names.h"
#include "game/player/HealthScript.h"

namespace game {

void DamageDirection::Describe(engine::Fields& f) {
    f.Designer("arrows", arrows);
    f.Designer("showSeconds", showSeconds).Min(0);
    f.RunTime("health", health);
}

void DamageDirection::OnBegin() {
    if (engine::Object* player = GetWorld().FindWithTag(Tags::PLAYER_TAG)) health = player->Get<HealthScript>();
    if (health) mSeenHits = health->hitsFrom;
    ShowOnly(-1);
}

void DamageDirection::OnFrame() {
    engine::World& w = GetWorld();
    if (!health) return;
    if (health->hitsFrom == mSeenHits) {
        if (w.Time() >= mHideAt) ShowOnly(-1);
        return;
    }
    mSeenHits = health->hitsFrom;
    const engine::Camera* eye = engine::Camera::Main(w);
    const engine::Object& view = eye ? eye->GetObject() : health->GetObject();
    const engine::Vec3 to = health->hitFrom - view.Position();
    const engine::Vec3 forward = view.Forward();
    const engine::Vec3 flatForward{forward.x, 0, forward.z};
    // Forward turned a quarter to the right on the ground. Both vectors have the same length, so
    // Atan2 needs neither normalized.
    const engine::Vec3 right{flatForward.z, 0, -flatForward.x};
    const float degrees = engine::Atan2(engine::Dot(to, right), engine::Dot(to, flatForward)) * engine::kRadToDeg;
    // Quarters of the turn centred on ahead, right, behind and left.
    const int quarter = int(std::floor((degrees + 45) / 90));
    // C++ remainders can be negative: -170 degrees gives quarter -2, which becomes 2, behind.
    ShowOnly((quarter % 4 + 4) % 4);
    mHideAt = w.Time() + showSeconds;
}

void DamageDirection::ShowOnly(int arrow) {
    for (int i = 0; i < int(arrows.size()); ++i)
        if (engine::Object* a = arrows[std::size_t(i)]; a && a->Shown() != (i == arrow)) a->SetShown(i == arrow);
}

}  // namespace game
