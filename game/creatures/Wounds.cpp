/*
 * Drives a creature from its first wound to where it lies down. Take records the hit and, if the
 * creature is one that flees, switches its controller off and sends its agent away from the shot.
 * OnFrame then slows the run by the time since the last hit, until BedDown ends it. The zone of
 * the worst wound sets the rate that Bleeding reports.
 */
#include "game/creatures/Wounds.h"

#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/nav/NavWorld.h"
#include "game/common/HuntRules.h"
#include "game/common/Names.h"
#include "game/creatures/AnimalsController.h"
#include "game/creatures/CreatureAnimator.h"
#include "game/creatures/DinosaursController.h"
#include "game/creatures/TrailMarks.h"

namespace game {

namespace {
constexpr float kDownHealth = 50;           // an animal at or below lies where it fell
constexpr float kArrived = 0.5f;            // metres from the end of its flight
constexpr int kBedDrops = 4;                // a pool where it lies
constexpr int kHitDrops = 2;                // at the place of the hit
// Indexed by the Zone value; a higher number is a worse wound. The order is fixed here and does
// not follow the drops a designer sets.
constexpr int kZoneOrder[] = {2, 3, 1, 0};  // head, vitals, body, legs: which wound bleeds most

int Rank(Zone z) { return kZoneOrder[int(z)]; }
}  // namespace

void Wounds::Describe(engine::Fields& f) {
    f.Designer("fleeDistance", fleeDistance).Min(0);
    f.Designer("fleeSeconds", fleeSeconds).Min(0);
    f.Designer("bedSeconds", bedSeconds).Min(0);
    f.Designer("slowSpeed", slowSpeed).Min(0);
    f.Designer("headDrops", headDrops).Min(0);
    f.Designer("vitalsDrops", vitalsDrops).Min(0);
    f.Designer("bodyDrops", bodyDrops).Min(0);
    f.Designer("legsDrops", legsDrops).Min(0);
    f.RunTime("wounded", wounded);
    f.RunTime("zone", zone, kZoneNames);
    f.RunTime("bedded", bedded);
    f.RunTime("woundSeconds", woundSeconds);
    f.RunTime("bedPosition", bedPosition);
    f.Operation<std::string>("Wound", &Wounds::Wound);
}

void Wounds::Wound(std::string_view zoneName) {
    for (int z = 0; z < int(std::size(kZoneNames)); ++z) {
        if (zoneName != kZoneNames[z]) continue;
        const engine::Object* player = GetWorld().FindWithTag(Tags::PLAYER_TAG);
        // Without a player the shot is placed just behind the creature, so it flees straight
        // ahead.
        Take(Zone(z), player ? player->Position() : GetObject().Position() - GetObject().Forward());
        return;
    }
    engine::Log("Wounds.Wound: no zone \"" + std::string(zoneName) + "\" (head, vitals, body, legs)");
}

void Wounds::OnCreate() {
    engine::Object& o = GetObject();
    mAgent = o.Get<engine::NavAgent>();
    mAnimal = o.Get<AnimalsController>();
    mDinosaur = o.Get<DinosaursController>();
    mAnim = o.Get<CreatureAnimator>();
    // Read once here as the speed at which a flight starts; later changes to the controller's
    // speed do not reach it.
    if (mAnimal) mRunSpeed = mAnimal->run_Speed;
    if (mDinosaur) mRunSpeed = mDinosaur->run_Speed;
}

// Without either controller the creature counts as not alive, so Take and Bleeding do nothing for
// it.
bool Wounds::Alive() const {
    if (mAnimal) return !mAnimal->is_Dead;
    if (mDinosaur) return !mDinosaur->is_Dead;
    return false;
}

bool Wounds::Flees() const {
    if (mAnimal) return mAnimal->health > kDownHealth;
    if (mDinosaur) return !mDinosaur->is_Enemy && !mDinosaur->is_Predator;
    return false;
}

float Wounds::Bleeding() const {
    if (!wounded || !Alive()) return 0;
    const float drops[] = {headDrops, vitalsDrops, bodyDrops, legsDrops};
    return drops[int(zone)];
}

void Wounds::Take(Zone hit, engine::Vec3 from) {
    if (!Alive()) return;
    // The `!wounded` test matters for a first hit in the legs: `zone` starts as body, which ranks
    // higher, and would otherwise stay. After that only a worse wound replaces it.
    if (!wounded || Rank(hit) > Rank(zone)) zone = hit;
    wounded = true;
    // Any further hit, even a lighter one, starts the flight again at full speed.
    woundSeconds = 0;
    engine::Object& o = GetObject();
    engine::World& world = GetWorld();
    const HuntRules* rules = ActiveHuntRules(world);
    if (rules && rules->tracking)
        for (int i = 0; i < kHitDrops; ++i) TrailMarks::Of(world).AddBlood(o.Position());
    if (!Flees() || !mAgent) return;
    // Its own ways would turn it back toward the hunter: the wound leads now.
    if (mAnimal) mAnimal->SetEnabled(false);
    if (mDinosaur) mDinosaur->SetEnabled(false);
    // A creature already lying down gets up and runs again.
    bedded = false;
    engine::Vec3 away = o.Position() - from;
    away.y = 0;
    // A shot from its own spot, or from straight above, gives no direction, so it runs the way it
    // faces.
    away = away.SqrLength() > 1e-6f ? away.Normalized() : o.Forward();
    // As far as the mesh goes that way: half as far each time it does not.
    engine::Vec3 onMesh;
    mGoal = o.Position();
    // With a fleeDistance of 60 it tries 60, 30, 15 and 7.5 m, accepting mesh within a quarter of
    // each. If no try succeeds, the goal stays where the creature stands.
    for (float reach = fleeDistance; reach >= 5; reach *= 0.5f)
        if (world.Module<engine::NavWorld>().SamplePosition(o.Position() + away * reach, reach * 0.25f, onMesh)) {
            mGoal = onMesh;
            mAgent->SetDestination(onMesh);
            break;
        }
    Run(mRunSpeed);
    if (mAnim) {
        mAnim->Walk(false);
        mAnim->Scared(true);
    }
}

void Wounds::OnFrame() {
    if (!wounded || bedded || !Alive() || !Flees() || !mAgent) return;
    woundSeconds += float(GetWorld().FrameTime());
    // Full speed at first, then slower and slower until it lies down.
    const float past = woundSeconds - fleeSeconds;
    const float slowFor = bedSeconds - fleeSeconds;
    // With 6 and 25 seconds, t is 0.5 at 15.5 s, and a run speed of 4 has fallen to 2.3. When
    // bedSeconds is not above fleeSeconds there is no slowing phase, and t jumps to 1 without
    // dividing by zero.
    const float t = past <= 0 ? 0 : (slowFor > 0 ? engine::Clamp(past / slowFor, 0.0f, 1.0f) : 1.0f);
    Run(engine::Lerp(mRunSpeed, slowSpeed, t));
    const bool pathEnds = woundSeconds > 1 && !mAgent->pathPending && mAgent->remainingDistance <= kArrived;
    // The end of a path counts as arrival only within 2 m of the goal.
    const bool arrived = pathEnds && engine::Distance(GetObject().Position(), mGoal) <= kArrived * 4;
    if (woundSeconds >= bedSeconds || arrived) {
        BedDown();
        return;
    }
    // A path across tiles may end short of the goal: on from there.
    if (pathEnds) mAgent->SetDestination(mGoal);
}

void Wounds::Run(float speed) {
    // Lifts the Stop that BedDown put on the agent, needed when a bedded creature is hit again.
    mAgent->Resume();
    mAgent->speed = speed;
}

void Wounds::BedDown() {
    bedded = true;
    mAgent->SetVelocity({});
    mAgent->Stop();
    bedPosition = GetObject().Position();
    if (mAnim) {
        mAnim->Scared(false);
        mAnim->Walk(false);
    }
    const HuntRules* rules = ActiveHuntRules(GetWorld());
    if (!rules || !rules->tracking) return;
    // A pool where it lies, a little spread.
    for (int i = 0; i < kBedDrops; ++i)
        TrailMarks::Of(GetWorld())
            .AddBlood(bedPosition + engine::Vec3{0.15f * float(i % 2) - 0.07f, 0, 0.1f * float(i / 2)});
}

}  // namespace game
