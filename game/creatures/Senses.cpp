/*
 * Gives a creature hearing, sight and smell of the player and leads it when they call for it, in
 * scenes whose hunt rules turn senses on. Each frame OnFrame calls Sense, which sets this frame's
 * findings and lastKnown, then compares health with the last frame, and Decide steps the state
 * machine on both. Decide changes state through Enter, which restarts the timers; Take switches
 * the creature's own controller off, and Release gives it back on CALM. Prey flees, at once or
 * after an ALERT look, while a predator investigates and stalks until its controller can take
 * over.
 */
#include "game/creatures/Senses.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Sky.h"
#include "game/common/DayClock.h"
#include "game/common/HuntRules.h"
#include "game/common/Names.h"
#include "game/common/SenseDebug.h"
#include "game/common/Wind.h"
#include "game/creatures/AnimalsController.h"
#include "game/creatures/CreatureAnimator.h"
#include "game/creatures/DinosaursController.h"
#include "game/player/PlayerNoise.h"

namespace game {

namespace {
constexpr float kHeldSeconds = 1;        // what it sensed shows for a second
constexpr float kStillAirScent = 4;      // metres a nose smells all round without a wind
constexpr float kAnimalDownHealth = 50;  // an animal at or below this is down
constexpr float kPlayerEyes = 1.5f;      // metres above the player's feet, standing
constexpr float kPlayerEyesCrouched = 0.9f;
constexpr float kRayStart = 0.9f;       // metres out from the eyes: past the creature's own body
constexpr float kRayShort = 0.6f;       // metres short of the player: past his own capsule
constexpr float kRepathSeconds = 0.5f;  // between two new destinations while it follows him
constexpr float kArrived = 3;           // metres from a place it walks to

engine::Vec3 Flat(engine::Vec3 v) { return {v.x, 0, v.z}; }

// Degrees from +z toward +x, so {0, 0, 1} is 0 and {1, 0, 0} is 90; FromHeading is the inverse and
// gives a unit vector.
float HeadingOf(engine::Vec3 d) { return engine::Atan2(d.x, d.z) * engine::kRadToDeg; }

engine::Vec3 FromHeading(float degrees) {
    const float r = degrees * engine::kDegToRad;
    return {engine::Sin(r), 0, engine::Cos(r)};
}

// A ring of `n` segments about `c`, flat.
void Ring(SenseDebug& d, engine::Vec3 c, float radius, int n, engine::Color color) {
    // The last segment ends at 360 degrees, back on the first point, so the ring closes: 10
    // segments span 36 degrees each.
    for (int i = 0; i < n; ++i) {
        const float a0 = 360.0f * float(i) / float(n), a1 = 360.0f * float(i + 1) / float(n);
        d.Add(c + FromHeading(a0) * radius, c + FromHeading(a1) * radius, color);
    }
}

// A flat cone from `apex` about `heading`, `width` degrees wide, out to `reach`.
void Cone(SenseDebug& d, engine::Vec3 apex, float heading, float width, float reach, engine::Color color) {
    constexpr int kArc = 8;
    const float from = heading - 0.5f * width;
    engine::Vec3 last = apex + FromHeading(from) * reach;
    d.Add(apex, last, color);
    for (int i = 1; i <= kArc; ++i) {
        const engine::Vec3 next = apex + FromHeading(from + width * float(i) / float(kArc)) * reach;
        d.Add(last, next, color);
        last = next;
    }
    d.Add(apex, last, color);
}

constexpr engine::Color kDim{0.6f, 0.6f, 0.6f, 0.6f};
constexpr engine::Color kHeardColor{1, 0.85f, 0.1f};
constexpr engine::Color kSawColor{1, 0.15f, 0.1f};
constexpr engine::Color kSmeltColor{0.2f, 1, 0.3f};
// Indexed by int(state), so the order must follow SenseState's.
constexpr engine::Color kStateColors[] = {
    {0.3f, 0.5f, 1},   // CALM
    {1, 0.85f, 0.1f},  // ALERT
    {1, 1, 1},         // FLEE
    {1, 0.5f, 0.1f},   // INVESTIGATE
    {1, 0.1f, 0.6f},   // STALK
};
}  // namespace

void Senses::Describe(engine::Fields& f) {
    f.Designer("hearing", hearing).Min(0);
    f.Designer("sightRange", sightRange).Min(0);
    f.Designer("sightDegrees", sightDegrees).Range(0, 360);
    f.Designer("eyeHeight", eyeHeight).Min(0);
    f.Designer("crouchedSight", crouchedSight).Range(0, 1);
    f.Designer("stillSight", stillSight).Range(0, 1);
    f.Designer("nightSight", nightSight).Range(0, 1);
    f.Designer("smell", smell);
    f.Designer("lookSeconds", lookSeconds).Min(0);
    f.Designer("fleeDistance", fleeDistance).Above(0);
    f.Designer("calmDistance", calmDistance).Min(0);
    f.Designer("calmSeconds", calmSeconds).Min(0);
    f.Designer("investigateSeconds", investigateSeconds).Min(0);
    f.Designer("turnSpeed", turnSpeed).Above(0);
    f.RunTime("state", state, kSenseStateNames);
    f.RunTime("heard", heard);
    f.RunTime("saw", saw);
    f.RunTime("smelled", smelled);
    f.RunTime("heardShot", heardShot);
    f.RunTime("lastKnown", lastKnown);
    f.RunTime("stateTimer", stateTimer);
    f.RunTime("unsensedTimer", unsensedTimer);
    f.RunTime("predator", predator);
}

void Senses::OnBegin() {
    engine::World& world = GetWorld();
    mRules = ActiveHuntRules(world);
    // Without the rules nothing below runs: its controller and trigger colliders stay as they
    // were, and OnFrame returns on the same test.
    if (!mRules || !mRules->senses) return;
    engine::Object& self = GetObject();
    mPlayer = world.FindWithTag(Tags::PLAYER_TAG);
    mNoise = mPlayer ? mPlayer->Get<PlayerNoise>() : nullptr;
    mAnimal = self.Get<AnimalsController>();
    mDinosaur = self.Get<DinosaursController>();
    mAgent = self.Get<engine::NavAgent>();
    if (auto* a = self.Get<AnimalsAnimator>()) mAnim = a;
    if (auto* a = self.Get<DinosaursAnimator>()) mAnim = a;
    predator = mDinosaur && (mDinosaur->is_Predator || mDinosaur->is_Enemy);
    const auto* sky = world.FindComponent<engine::Sky>();
    mNight = sky && sky->night;
    // Starts from the present count of shots and the present health, so that neither an earlier
    // shot nor the first comparison reads as an alarm.
    mReportsSeen = mNoise ? mNoise->reports : 0;
    mLastHealth = Health();
    // These ears hear the shots by their reach: the plain hearing sphere would scare it at once.
    for (const auto& c : self.Components())
        if (auto* col = c->As<engine::Collider>(); col && col->isTrigger) col->SetEnabled(false);
}

void Senses::OnFrame() {
    if (!mRules || !mRules->senses || !mPlayer) return;
    if (!Alive()) {
        state = SenseState::CALM;
        return;
    }
    const float dt = float(GetWorld().FrameTime());
    const engine::Vec3 player = mPlayer->Position();
    Sense(player, dt);
    const float health = Health();
    // mLastHealth must be renewed on each pass, or one wound would read as a new hit on every
    // later frame.
    const bool hurt = health < mLastHealth;
    mLastHealth = health;
    Decide(player, dt, hurt);
    if (auto* debug = GetWorld().FindModule<SenseDebug>(); debug && debug->on) DrawDebug(player);
}

// Hearing and sight range go by flat distance, so height matters to sight only through the ray.
// This frame's findings go to mSensedNow and mShotNow, which Decide acts on, while heard, saw,
// smelled and heardShot linger for kHeldSeconds.
void Senses::Sense(engine::Vec3 player, float dt) {
    const engine::Vec3 self = GetObject().Position();
    const engine::Vec3 d = player - self;
    const float sq = Flat(d).SqrLength();
    bool hear = false, see = false, scent = false, shot = false;

    if (mNoise) {
        const float reach = mNoise->Reach() * hearing;
        // The test for reach > 0 keeps a silent player unheard even at distance 0, where 0 <= 0
        // would pass.
        hear = sq <= reach * reach && reach > 0;
        // A changed count means new fire. It is marked as seen even when out of earshot, so a
        // creature that comes into reach later does not react to an old shot; several shots
        // between two frames count as one.
        if (mNoise->reports != mReportsSeen) {
            mReportsSeen = mNoise->reports;
            const float r = mNoise->reportReach * hearing;
            if ((Flat(mNoise->reportAt - self)).SqrLength() <= r * r) {
                shot = true;
                lastKnown = mNoise->reportAt;
            }
        }
    }

    const bool crouched = mNoise && mNoise->crouched;
    const float range = SightRange();
    if (sq <= range * range && sq > 0) {
        const engine::Vec3 forward = Flat(GetObject().Forward());
        // Compares cosines without normalising: the dot product is the flat distance times
        // forward's length times the cosine of the angle. At sightDegrees 120 the half angle is 60
        // and cosHalf 0.5, so with a forward of length 1 a player 20 m off is in view when the
        // product reaches 10.
        const float cosHalf = engine::Cos(0.5f * std::min(sightDegrees, 359.9f) * engine::kDegToRad);
        const float dist = std::sqrt(sq);
        if (engine::Dot(forward, Flat(d)) >= cosHalf * dist * forward.Length()) {
            // One ray for cover, from the eyes to his.
            const engine::Vec3 eye = self + engine::Vec3{0, eyeHeight, 0};
            const engine::Vec3 to = player + engine::Vec3{0, crouched ? kPlayerEyesCrouched : kPlayerEyes, 0};
            const engine::Vec3 ray = to - eye;
            const float len = ray.Length();
            const engine::Vec3 dir = ray * (1.0f / len);
            engine::RaycastHit hit;
            // With 10 m between the eyes the ray covers 8.5 m. At 1.5 m or less no length is left
            // to test and he counts as seen.
            const float span = len - kRayStart - kRayShort;
            see = span <= 0 || !GetWorld().Module<engine::PhysicsWorld>().Raycast(eye + dir * kRayStart, dir, hit, span,
                                                                                  engine::kDefaultRaycastLayers,
                                                                                  engine::QueryTriggers::Ignore);
        }
    }

    if (smell) {
        if (const Wind* wind = ActiveWind(GetWorld())) scent = wind->Carries(player, self);
        else scent = sq <= kStillAirScent * kStillAirScent;
    }

    mSensedNow = hear || see || scent;
    mShotNow = shot;
    if (mSensedNow) lastKnown = player;
    // A finding sets its timer to a full second and each frame without it takes dt off, so the
    // flag drops about a second after the last finding.
    auto hold = [dt](bool now, float& timer) {
        if (now) timer = kHeldSeconds;
        else if (timer > 0) timer -= dt;
        return timer > 0;
    };
    heard = hold(hear, mHeardTimer);
    saw = hold(see, mSawTimer);
    smelled = hold(scent, mSmeltTimer);
    heardShot = hold(shot, mShotTimer);
}

void Senses::Decide(engine::Vec3 player, float dt, bool hurt) {
    stateTimer += dt;
    // A shot alone does not restart this count; hearing, seeing or smelling him does.
    unsensedTimer = mSensedNow ? 0 : unsensedTimer + dt;
    const float dist = engine::Distance(Flat(player), Flat(GetObject().Position()));
    switch (state) {
        case SenseState::CALM:
            if (predator) {
                // A player sensed at or within SafeDistance is left to the controller's own chase,
                // and a wound alone changes nothing for a calm predator.
                if (mSensedNow && dist > SafeDistance()) Enter(SenseState::STALK);
                else if (mShotNow) Enter(SenseState::INVESTIGATE);
            } else if (mShotNow || hurt) {
                Enter(SenseState::FLEE);
            } else if (mSensedNow) {
                Enter(SenseState::ALERT);
            }
            break;
        case SenseState::ALERT:
            Face(player, dt);
            // ALERT has no way back to CALM: while the creature lives it ends in flight, at the
            // latest after lookSeconds, even if the player is no longer sensed.
            if (mShotNow || hurt || stateTimer >= lookSeconds) Enter(SenseState::FLEE);
            break;
        case SenseState::FLEE:
            mRepathTimer -= dt;
            // A new goal every 3 seconds, or sooner once it is within kArrived of the last;
            // remainingDistance is read only when no path is pending.
            if (mRepathTimer <= 0 || (mAgent && !mAgent->pathPending && mAgent->remainingDistance < kArrived)) {
                FleeFrom(player);
                mRepathTimer = 3;
            }
            if (dist >= calmDistance && unsensedTimer >= calmSeconds) Enter(SenseState::CALM);
            break;
        case SenseState::INVESTIGATE:
            if (mSensedNow || hurt) {
                Enter(SenseState::STALK);
                break;
            }
            if (engine::Distance(Flat(lastKnown), Flat(GetObject().Position())) > kArrived) {
                mRepathTimer -= dt;
                if (mRepathTimer <= 0) {
                    GoTo(lastKnown, WalkSpeed() * 2);
                    mRepathTimer = 2;
                }
                stateTimer = 0;  // the look about starts on arrival
            } else {
                if (mAgent) mAgent->Stop();
                // The target lies 90 degrees to one side of wherever it faces now, so it never
                // gets there and keeps turning at turnSpeed: at 45 degrees per second, a full
                // circle in 8 seconds.
                Face(GetObject().Position() + FromHeading(HeadingOf(GetObject().Forward()) + 90), dt);
                if (stateTimer >= investigateSeconds) Enter(SenseState::CALM);
            }
            break;
        case SenseState::STALK:
            // Close enough for its own chase, or hit: the controller takes it from here.
            if (dist <= SafeDistance() || hurt || unsensedTimer >= calmSeconds * 2) {
                Enter(SenseState::CALM);
                break;
            }
            mRepathTimer -= dt;
            if (mRepathTimer <= 0) {
                // At least 1.5, so a walk speed of 0.5 gives 1.5 and one of 2 gives 4. lastKnown
                // follows the player for as long as he is sensed.
                GoTo(lastKnown, std::max(1.5f, WalkSpeed() * 2));
                mRepathTimer = kRepathSeconds;
            }
            break;
    }
}

void Senses::Enter(SenseState next) {
    state = next;
    stateTimer = 0;
    // Zero makes FLEE, INVESTIGATE and STALK choose a destination on their first frame instead of
    // waiting out an old interval.
    mRepathTimer = 0;
    switch (next) {
        case SenseState::CALM: Release(); break;
        case SenseState::ALERT:
            Take();
            if (mAgent) {
                mAgent->SetVelocity({});
                mAgent->Stop();
            }
            if (mAnim) {
                mAnim->Walk(false);
                mAnim->Run(false);
                mAnim->Scared(false);
            }
            break;
        case SenseState::FLEE:
            Take();
            if (mAnim) {
                mAnim->Walk(false);
                mAnim->Scared(true);
            }
            if (mAnimal && mAnimal->animals_Audio) mAnimal->animals_Audio->Play_ScreamSound();
            break;
        case SenseState::INVESTIGATE:
        case SenseState::STALK:
            Take();
            if (mAnim) {
                mAnim->Scared(false);
                mAnim->Run(false);
                mAnim->Walk(true);
            }
            break;
    }
}

// The controller stands aside while the senses lead; it keeps taking hits.
void Senses::Take() {
    engine::Component* controller = mAnimal ? static_cast<engine::Component*>(mAnimal.get()) : mDinosaur.get();
    // A controller already off is left alone and mTook unchanged: from ALERT to FLEE it stays
    // true, while a controller that something else switched off is not switched on by Release.
    if (!controller || !controller->Enabled()) return;
    controller->SetEnabled(false);
    mTook = true;
}

// Back to its controller's patrol, which draws a new destination at once.
void Senses::Release() {
    if (!mTook) return;
    mTook = false;
    // A dead or downed creature does not get its controller back.
    if (!Alive()) return;
    if (mAnim) {
        mAnim->Scared(false);
        mAnim->Run(false);
    }
    if (mAnimal) {
        mAnimal->animals_State = AnimalsState::PATROL;
        mAnimal->patrol_Timer = mAnimal->patrol_For_This_Time;
        mAnimal->SetEnabled(true);
    }
    if (mDinosaur) {
        mDinosaur->dinosaurs_State = DinosaursState::PATROL;
        mDinosaur->patrol_Timer = mDinosaur->patrol_For_This_Time;
        mDinosaur->SetEnabled(true);
    }
}

// Picks a goal fleeDistance away on the side opposite `from`. When both stand on the same spot
// there is no such side, and its own forward serves. If none of the five headings has mesh within
// 10 of its point, no new destination is set and the agent keeps the one it had.
void Senses::FleeFrom(engine::Vec3 from) {
    const engine::Vec3 self = GetObject().Position();
    engine::Vec3 away = Flat(self - from);
    away = away.SqrLength() > 1e-6f ? away.Normalized() : Flat(GetObject().Forward()).Normalized();
    const float heading = HeadingOf(away);
    const auto& nav = GetWorld().Module<engine::NavWorld>();
    // Straight away first, then a little to either side where the mesh ends.
    for (float turn : {0.0f, 35.0f, -35.0f, 70.0f, -70.0f}) {
        engine::Vec3 onMesh;
        if (!nav.SamplePosition(self + FromHeading(heading + turn) * fleeDistance, 10, onMesh)) continue;
        GoTo(onMesh, RunSpeed());
        return;
    }
}

void Senses::GoTo(engine::Vec3 p, float speed) {
    if (!mAgent) return;
    mAgent->Resume();
    mAgent->speed = speed;
    mAgent->SetDestination(p);
}

void Senses::Face(engine::Vec3 p, float dt) {
    const engine::Vec3 d = Flat(p - GetObject().Position());
    if (d.SqrLength() < 1e-6f) return;
    const float now = HeadingOf(GetObject().Forward());
    // Both headings lie between -180 and 180, so the plain difference can go the long way round:
    // from 170 to -170 it is -340, which becomes a turn of 20.
    float turn = std::fmod(HeadingOf(d) - now, 360.0f);
    if (turn > 180) turn -= 360;
    if (turn < -180) turn += 360;
    const float most = turnSpeed * dt;
    GetObject().SetRotation(engine::Quat::Euler(0, now + std::clamp(turn, -most, most), 0));
}

bool Senses::Alive() const {
    // An animal at 50 health or less is down even while is_Dead is false, and the senses stop
    // leading it.
    if (mAnimal) return !mAnimal->is_Dead && mAnimal->health > kAnimalDownHealth;
    if (mDinosaur) return !mDinosaur->is_Dead;
    return true;
}

float Senses::Health() const {
    if (mAnimal) return mAnimal->health;
    if (mDinosaur) return mDinosaur->health;
    return 0;
}

float Senses::WalkSpeed() const {
    if (mAnimal) return mAnimal->walk_Speed;
    if (mDinosaur) return mDinosaur->walk_Speed;
    return 1;
}

float Senses::RunSpeed() const {
    if (mAnimal) return mAnimal->run_Speed;
    if (mDinosaur) return mDinosaur->run_Speed;
    return 4;
}

// The factors multiply: a range of 100 with crouchedSight and stillSight at 0.5 gives 25 by day
// for a crouched, still player. Without a PlayerNoise he counts as standing and still. mNight is
// fixed at OnBegin, while DayClock::isNight is read on each call.
float Senses::SightRange() const {
    const bool crouched = mNoise && mNoise->crouched;
    const bool still = !mNoise || mNoise->speed <= mNoise->stillSpeed;
    return sightRange * (crouched ? crouchedSight : 1.0f) * (still ? stillSight : 1.0f) *
           (mNight || DayClock::isNight ? nightSight : 1.0f);
}

float Senses::SafeDistance() const { return mDinosaur ? mDinosaur->safe_Distance : 0; }

void Senses::DrawDebug(engine::Vec3 player) {
    SenseDebug& d = GetWorld().Module<SenseDebug>();
    const engine::Vec3 self = GetObject().Position();
    const engine::Vec3 eye = self + engine::Vec3{0, eyeHeight, 0};
    const float range = SightRange();
    Cone(d, eye, HeadingOf(GetObject().Forward()), std::min(sightDegrees, 359.9f), range, saw ? kSawColor : kDim);
    Ring(d, self + engine::Vec3{0, 0.2f, 0}, 1.5f, 10, heard || heardShot ? kHeardColor : kDim);
    const engine::Vec3 top = self + engine::Vec3{0, eyeHeight + 0.6f, 0};
    d.Add(top, top + engine::Vec3{0, 1.2f, 0}, kStateColors[int(state)]);
    if (smelled) d.Add(top + engine::Vec3{0.3f, 0, 0}, top + engine::Vec3{0.3f, 0.8f, 0}, kSmeltColor);
    // Sight's colour wins over smell's, and smell's over hearing's. saw and smelled are the held
    // flags, so the colour can lag behind the sense that has him now.
    if (mSensedNow) d.Add(eye, player + engine::Vec3{0, 1, 0}, saw ? kSawColor : smelled ? kSmeltColor : kHeardColor);
    if (state == SenseState::INVESTIGATE || state == SenseState::STALK)
        d.Add(self, lastKnown, kStateColors[int(state)]);

    // The player's own: his noise's reach and his scent's cone, once a frame.
    if (d.playerDrawn) return;
    d.playerDrawn = true;
    const engine::Vec3 feet = player + engine::Vec3{0, 0.1f, 0};
    if (mNoise && mNoise->Reach() > 0) Ring(d, feet, mNoise->Reach(), 32, kHeardColor);
    if (const Wind* wind = ActiveWind(GetWorld()))
        Cone(d, feet, wind->direction, wind->coneDegrees, wind->ScentReach(), kSmeltColor);
}

}  // namespace game
