/*
 * Carries a herd through a daily round of feeding, drinking and resting zones, either as plain
 * records or as live objects. Populate builds the records and has to run first. While the herd has
 * no bodies, WalkFar moves a single centre and the creatures exist only as offsets from it. Gather
 * turns living records into objects, Sync copies their state back, and Scatter syncs once more
 * before removing the bodies, so health, wounds and size outlast each change.
 */
#include "game/creatures/Herd.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Content.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/nav/NavWorld.h"
#include "game/common/DayHour.h"
#include "game/common/Trophies.h"
#include "game/creatures/AnimalsController.h"
#include "game/creatures/DinosaursController.h"
#include "game/creatures/Wounds.h"

namespace game {

namespace {
constexpr float kDownHealth = 50;                   // an animal at or below lies where it fell
constexpr float kArrived = 1;                       // metres from a corner
constexpr float kMillSeconds = 90;                  // between two drifts within a zone
constexpr float kSampleReach = 20;                  // metres round a creature's place to find the mesh
constexpr std::size_t kPathCorners = 256;           // the most corners a path of the mesh has
constexpr std::uint32_t kSizeOrderBase = 1u << 30;  // sizes apart from the scene's other creatures
constexpr float kGoldenAngle = 2.39996323f;         // radians: even spacing on a disc

// Only a living animal can be down, never a dinosaur. Sync leaves such a creature out of the
// centre, and Scatter leaves its body in the world.
bool Down(const HerdCreature& c) { return c.animal && !c.animal->is_Dead && c.animal->health <= kDownHealth; }
}  // namespace

// Each span includes its start and excludes its end: 8.9 is feed, 9.0 is drink. The hours from 21
// round to 5 match no test and fall through to rest.
Need NeedAt(float hour) {
    const float h = WrapHour(hour);
    if (h >= 5 && h < 9) return Need::feed;
    if (h >= 9 && h < 11) return Need::drink;
    if (h >= 11 && h < 16) return Need::rest;
    if (h >= 16 && h < 19) return Need::feed;
    if (h >= 19 && h < 21) return Need::drink;
    return Need::rest;
}

void Herd::Describe(engine::Fields& f) {
    f.Designer("creature", creature);
    f.Designer("count", count).Range(0, kMaxHerdCount);
    f.Designer("feed", feed);
    f.Designer("drink", drink);
    f.Designer("rest", rest);
    f.Designer("zoneRadius", zoneRadius).Min(1);
    f.Designer("spread", spread).Min(0);
    f.Designer("speed", speed).Min(0);
    f.RunTime("need", need, kNeedNames);
    f.RunTime("centre", centre);
    f.RunTime("near", near);
    f.RunTime("alive", alive);
}

void Herd::Populate(engine::World& world, int firstId) {
    mCreatures.clear();
    mCreatures.reserve(std::size_t(std::clamp(count, 0, kMaxHerdCount)));
    mPath.reserve(kPathCorners);
    centre = GetObject().Position();
    // The multiplier is odd, so under 32-bit wrap-around different first ids always give different
    // starting states; id 0 gives 1.
    mRandom = std::uint32_t(firstId) * 2654435761u + 1;
    float sizeMin = 0, sizeMax = 0, health = 100;
    // Without a prototype, or with neither controller on it, sizes stay 0 and health stays 100.
    if (const engine::Object* prototype = engine::TemplatePrototype(creature)) {
        if (const auto* a = prototype->Get<AnimalsController>())
            sizeMin = a->trophy.sizeMin, sizeMax = a->trophy.sizeMax, health = a->health;
        else if (const auto* d = prototype->Get<DinosaursController>())
            sizeMin = d->trophy.sizeMin, sizeMax = d->trophy.sizeMax, health = d->health;
    }
    const std::uint32_t seed = world.Rand().CurrentSeed();
    for (int i = 0; i < std::clamp(count, 0, kMaxHerdCount); ++i) {
        HerdCreature c;
        c.id = firstId + i;
        c.size = DrawTrophySize(seed, kSizeOrderBase + std::uint32_t(c.id), sizeMin, sizeMax);
        c.health = health;
        // The square root spreads the creatures evenly by area instead of crowding the middle.
        // With `spread` 10 and `count` 4 the radii run from about 3.5 to 9.4; the added half keeps
        // the last one inside the ring.
        const float r = spread * std::sqrt((float(i) + 0.5f) / float(count));
        const float a = float(i) * kGoldenAngle;
        c.offset = {r * engine::Cos(a), 0, r * engine::Sin(a)};
        mCreatures.push_back(c);
    }
    alive = int(mCreatures.size());
}

std::uint32_t Herd::NextRandom() {
    mRandom = mRandom * 1664525u + 1013904223u;
    return mRandom;
}

// Always leaves at least one corner to walk to: with no mesh or no path, the herd goes straight to
// the goal.
void Herd::PlanTo(engine::Vec3 goal, const engine::NavWorld* nav) {
    mCorner = 0;
    mPlanned = true;
    if (nav && nav->HasMesh() && nav->FindPath(centre, goal, mPath) && !mPath.empty()) {
        // A path that ends short (a partial one) is walked on straight to the goal.
        if (engine::Distance(mPath.back(), goal) > zoneRadius) mPath.push_back(goal);
        return;
    }
    mPath.clear();
    mPath.push_back(goal);
}

void Herd::WalkFar(float seconds, float hour, const engine::NavWorld* nav) {
    need = NeedAt(hour);
    // Plans only when the need changes or after Gather has dropped the plan; otherwise the walk
    // resumes at the corner it had reached.
    if (!mPlanned || mPlannedNeed != need) {
        mPlannedNeed = need;
        mMillSeconds = kMillSeconds;
        PlanTo(ZoneOf(need), nav);
    }
    float step = speed * seconds;
    // One call may pass several corners: with a step of 5 and a corner 3 away, the centre lands on
    // it and spends the remaining 2 towards the next.
    while (step > 0 && mCorner < mPath.size()) {
        const engine::Vec3 to = mPath[mCorner];
        const float d = engine::Distance(centre, to);
        // A corner within `kArrived` is taken even by a shorter step. A step of 0.2 at distance
        // 0.8 leaves -0.6, which ends the loop. It also means the division below never sees a zero
        // distance.
        if (d <= std::max(step, kArrived)) {
            centre = to;
            step -= d;
            ++mCorner;
            continue;
        }
        centre = centre + (to - centre) * (step / d);
        step = 0;
    }
    // Still on the way, so the drift timer does not run yet.
    if (mCorner < mPath.size()) return;
    // In its zone it drifts from place to place within it.
    mMillSeconds -= seconds;
    if (mMillSeconds > 0) return;
    mMillSeconds = kMillSeconds;
    // Up to about 0.7 of the zone radius, measured from the zone's centre and not from the herd:
    // radius 30 and a draw of 500 give 10.5. The angle below covers a full turn in thousandths of
    // a radian.
    const float r = zoneRadius * 0.7f * float(NextRandom() % 1000) / 1000.0f;
    const float a = float(NextRandom() % 6283) / 1000.0f;
    engine::Vec3 goal = ZoneOf(need) + engine::Vec3{r * engine::Cos(a), 0, r * engine::Sin(a)};
    // The drift is a straight line that does not consult the mesh, so the herd keeps its present
    // height.
    goal.y = centre.y;
    mPath.clear();
    mPath.push_back(goal);
    mCorner = 0;
}

// Returns the deaths found since the last call. Each is counted once, because a record that is no
// longer alive is skipped from then on.
int Herd::Sync() {
    int killed = 0;
    engine::Vec3 sum;
    int standing = 0;
    for (HerdCreature& c : mCreatures) {
        if (!c.alive || !c.body) continue;
        if (AnimalsController* a = c.animal.get()) {
            c.health = a->health;
            c.shotsTaken = a->trophy.shotsTaken;
            c.alive = !a->is_Dead;
        } else if (DinosaursController* d = c.dinosaur.get()) {
            c.health = d->health;
            c.shotsTaken = d->trophy.shotsTaken;
            c.alive = !d->is_Dead;
        }
        if (const Wounds* w = c.wounds.get()) {
            c.wounded = w->wounded;
            c.zone = w->zone;
        }
        if (!c.alive) {
            ++killed;
            --alive;
            continue;  // its controller removes its body
        }
        if (Down(c)) continue;
        sum = sum + c.body->Position();
        ++standing;
    }
    // With nobody standing the old centre is kept, which also avoids dividing by zero.
    if (near && standing > 0) centre = sum * (1.0f / float(standing));
    return killed;
}

void Herd::Gather(engine::World& world, const engine::NavWorld* nav) {
    near = true;
    mPlanned = false;  // the walk starts again from wherever they leave it
    for (HerdCreature& c : mCreatures) {
        // A downed animal that kept its body through Scatter is skipped here, so it is not made
        // twice.
        if (!c.alive || c.body) continue;
        engine::Vec3 at = centre + c.offset;
        engine::Vec3 onMesh;
        if (nav && nav->HasMesh() && nav->SamplePosition(at, kSampleReach, onMesh)) at = onMesh;
        const float heading = float(NextRandom() % 360);
        engine::Object* o = world.Instantiate(creature, at, engine::Quat::Euler(0, heading, 0));
        // The record stays alive without a body, so the next Gather tries it again.
        if (!o) continue;
        c.body = o;
        c.animal = o->Get<AnimalsController>();
        c.dinosaur = o->Get<DinosaursController>();
        c.wounds = o->Get<Wounds>();
        o->Add<HerdMember>().id = c.id;
        // Puts the saved state over the template's own values; without this a hurt creature would
        // come back with fresh health.
        if (AnimalsController* a = c.animal.get()) {
            a->health = c.health;
            a->trophy.size = c.size;
            a->trophy.shotsTaken = c.shotsTaken;
        } else if (DinosaursController* d = c.dinosaur.get()) {
            d->health = c.health;
            d->trophy.size = c.size;
            d->trophy.shotsTaken = c.shotsTaken;
        }
        if (Wounds* w = c.wounds.get()) {
            w->wounded = c.wounded;
            w->zone = c.zone;
        }
    }
}

void Herd::Scatter(engine::World& world) {
    // Has to run while `near` is still true, or the centre would not be updated and the offsets
    // below would be measured from an old one.
    Sync();
    near = false;
    for (HerdCreature& c : mCreatures) {
        if (!c.body || Down(c)) continue;
        if (c.alive) {
            engine::Vec3 off = c.body->Position() - centre;
            off.y = 0;
            // One that strayed far walks back into the herd's ring.
            const float most = std::max(spread, 1.0f) * 2;
            // With `spread` 10 the limit is 20, so an offset of 50 is scaled by 0.4. The limit is
            // at least 2, even for a spread of 0.
            if (off.Length() > most) off = off * (most / off.Length());
            c.offset = off;
            world.Remove(*c.body);
        }
        // Reached by the dead as well: their links are dropped here, but their bodies are not
        // removed.
        c.body = engine::Ref<engine::Object>();
        c.animal = engine::Ref<AnimalsController>();
        c.dinosaur = engine::Ref<DinosaursController>();
        c.wounds = engine::Ref<Wounds>();
    }
}

}  // namespace game
