/*
 * Counts the player's blows in static totals and shows them as marks by comparing those totals
 * with the ones seen last frame. The Strike overloads deal the damage and raise hits and kills,
 * while NoteZoneHit leaves the last zone and reaction in the world's ZoneHits module. OnFrame
 * picks up both: ShowZone colours the mark and writes the line, and Show switches marks and sets
 * the time to hide.
 */
#include "game/weapons/HitMarker.h"

#include <cctype>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Ui.h"
#include "game/common/HuntRules.h"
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
    // Read before the damage: afterwards a fresh kill and an old carcass look the same, and Count
    // needs to tell them apart.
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

void NoteZoneHit(engine::World& world, Zone zone, HitReaction reaction) {
    ZoneHits& z = world.Module<ZoneHits>();
    // The count is what the marker compares, so two hits in the same zone with the same reaction
    // still register as two.
    ++z.count;
    z.zone = zone;
    z.reaction = reaction;
}

engine::Color HitMarker::ZoneColor(Zone zone) {
    switch (zone) {
        case Zone::head: return {1.0f, 0.85f, 0.2f, 0.95f};
        case Zone::vitals: return {1.0f, 0.2f, 0.15f, 0.95f};
        case Zone::legs: return {0.35f, 0.65f, 1.0f, 0.95f};
        case Zone::body: break;
    }
    return {1, 1, 1, 0.88f};
}

void HitMarker::Describe(engine::Fields& f) {
    f.Designer("hitMark", hitMark);
    f.Designer("killMark", killMark);
    f.Designer("markSeconds", markSeconds).Min(0);
    f.Designer("reactionSeconds", reactionSeconds).Min(0);
}

void HitMarker::OnBegin() {
    // Blows of an earlier level are not this one's.
    mSeenHits = hits;
    mSeenKills = kills;
    if (auto* z = GetWorld().FindModule<ZoneHits>()) mSeenZones = z->count;
    Show(nullptr);
}

void HitMarker::OnFrame() {
    // Zones come before the marks, so the hit mark already has its new colour when Show reveals it
    // below.
    if (const auto* z = GetWorld().FindModule<ZoneHits>(); z && z->count != mSeenZones) {
        mSeenZones = z->count;
        ShowZone();
    }
    if (mReaction && mReaction->Shown() && GetWorld().Time() >= mReactionHideAt) mReaction->SetShown(false);
    // A killing blow raises both totals, so kills are tested first; otherwise the hit mark would
    // show instead.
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

void HitMarker::ShowZone() {
    const HuntRules* rules = ActiveHuntRules(GetWorld());
    if (!rules || !rules->hitZones) return;
    const ZoneHits& z = GetWorld().Module<ZoneHits>();
    const engine::Color color = ZoneColor(z.zone);
    if (hitMark)
        if (auto* image = hitMark->Get<engine::Image>()) image->color = color;
    engine::Text* line = Reaction();
    if (!line) return;
    // The enum values index the name tables, so their orders must match: Zone::head with
    // HitReaction::DOWN takes the head's name and "DOWN".
    line->text = std::string(kZoneNames[int(z.zone)]) + " - " + kHitReactionNames[int(z.reaction)];
    // The cast matters because toupper is undefined for negative char values.
    for (char& c : line->text) c = char(std::toupper(static_cast<unsigned char>(c)));
    line->color = color;
    mReaction->SetShown(true);
    mReactionHideAt = GetWorld().Time() + reactionSeconds;
}

// The line under the marks, made the first time a zone is hit.
engine::Text* HitMarker::Reaction() {
    if (!mReaction) {
        engine::Object& o = GetWorld().Create("HitReaction", &GetObject());
        auto& rect = o.Add<engine::UiRect>();
        rect.position = {0, 44};
        rect.size = {320, 28};
        auto& text = o.Add<engine::Text>();
        text.fontSize = 20;
        mReaction = &o;
    }
    return mReaction->Get<engine::Text>();
}

}  // namespace game
