#include "game/weapons/HitMarker.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/creatures/AnimalsController.h"
#include "game/creatures/DinosaursController.h"
#include "game/player/HealthScript.h"

namespace game {

int HitMarker::hits = 0;
int HitMarker::kills = 0;

namespace {

void Count(bool wasAlive, bool alive) {
    if (!wasAlive) return;  // a carcass takes the bullet, but it is no hit
    ++HitMarker::hits;
    if (!alive) ++HitMarker::kills;
}

}  // namespace

void Strike(DinosaursController& dinosaur, float damage) {
    const bool wasAlive = !dinosaur.is_Dead;
    dinosaur.ApplyDamage(damage);
    Count(wasAlive, !dinosaur.is_Dead);
}

void Strike(AnimalsController& animal, float damage) {
    const bool wasAlive = !animal.is_Dead;
    animal.ApplyDamage(damage);
    Count(wasAlive, !animal.is_Dead);
}

void Strike(HealthScript& health, float damage) {
    const bool wasAlive = health.health > 0;
    health.ApplyDamage(damage);
    Count(wasAlive, health.health > 0);
}

void HitMarker::Describe(engine::Fields& f) {
    f.Designer("hitMark", hitMark);
    f.Designer("killMark", killMark);
    f.Designer("markSeconds", markSeconds).Min(0);
}

void HitMarker::OnBegin() {
    // Blows of an earlier level are not this one's.
    mSeenHits = hits;
    mSeenKills = kills;
    Show(nullptr);
}

void HitMarker::OnFrame() {
    if (kills != mSeenKills) Show(killMark);
    else if (hits != mSeenHits) Show(hitMark);
    else if (GetWorld().Time() >= mHideAt) Show(nullptr);
    mSeenHits = hits;
    mSeenKills = kills;
}

void HitMarker::Show(engine::Object* mark) {
    for (engine::Object* m : {hitMark.get(), killMark.get()})
        if (m && m->Shown() != (m == mark)) m->SetShown(m == mark);
    if (mark) mHideAt = GetWorld().Time() + markSeconds;
}

}  // namespace game
