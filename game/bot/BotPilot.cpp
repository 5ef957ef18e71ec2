#include "game/bot/BotPilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/nav/NavWorld.h"
#include "game/common/HuntRules.h"
#include "game/creatures/HitZone.h"

namespace game::bot {

using engine::Vec2;
using engine::Vec3;

namespace {

// The weapons' pause between shots is 2 s of game time; a press a little after it lands.
constexpr double kShotPause = 2.05;
// A reload press waits this long for the magazine to fill before it is tried again (seconds).
constexpr double kReloadWait = 3;
// Largest turn push in one frame (pixels): quick, yet the view settles without overshoot.
constexpr float kMaxPush = 60;
// Paths are looked for again this often (seconds), or when the goal moved this far (metres).
constexpr double kRepath = 0.5;
constexpr float kRepathMove = 3;
// Walking that covered less than this in kStuckTime seconds is stuck, and steps aside.
constexpr float kStuckDistance = 0.4f;
constexpr double kStuckTime = 1.5, kSidestepTime = 1.0;
// Running pays from this far (metres).
constexpr float kRunDistance = 30;
// Toward a far target it runs only on the upper half of the stamina, keeping the rest for
// getting away; with the bars empty it lets go of run (a held run stays spent, and the bars fill
// only while it is let go) until they are a quarter full again.
constexpr float kRunReserve = 0.5f;
constexpr float kRunAgain = 0.25f;
// A target faster than this (units/s) is fleeing and is followed whatever the distance.
constexpr float kFleeingSpeed = 2;
// Beyond this (metres) the sights come up for the shot; they take 0.3 s to do so, and the
// shot lowers them again.
constexpr float kAimDistance = 25;
constexpr double kAimRise = 0.35;
// A crouch press is given this long (seconds) to show before it is pressed again.
constexpr double kCrouchWait = 0.6;

// Under the hunt's rules (metres and seconds). The deer see a standing man 70 m off and a
// crouched one 28 m off (14 m keeping still); a crouched step is heard 4 m off, a walk 15 m,
// a run 42 m.
constexpr float kCrouchDistance = 75;             // crouched from here in, so the last 60 m and more
constexpr float kStalkRunDistance = 110;          // runs only farther off than this
constexpr float kStalkShot = 30;                  // holds still for the shot this near, with a clear line
constexpr float kCloseShot = 15;                  // the same for one that lies or is bedded down
constexpr float kStalkFire = 45;                  // fires no farther than this
constexpr double kVitalsPatience = 4;             // then a shot that would meet the head or the body will do
constexpr float kDownwindCos = 0.5f;              // within 60 degrees of downwind of the quarry is downwind
constexpr float kScentMargin = 10;                // kept this far outside the scent's reach while rounding
constexpr float kCircleDegrees = 40;              // each look rounds the quarry by up to this much
constexpr float kFlightStepGuess = 1.0f / 50.0f;  // the physics step a bullet's drop is counted in
constexpr float kLandAhead = 6;                   // backing away, the ground this far ahead must be land
constexpr float kLandSlack = 1.5f;

Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }

// Turned about the vertical by `degrees` (a positive turn takes z toward x).
Vec3 Turned(Vec3 v, float degrees) {
    const float a = degrees * engine::kDegToRad, c = engine::Cos(a), s = engine::Sin(a);
    return {v.x * c + v.z * s, 0, v.z * c - v.x * s};
}

float WrapDegrees(float a) {
    a = std::fmod(a + 180.0f, 360.0f);
    if (a < 0) a += 360.0f;
    return a - 180.0f;
}

}  // namespace

void BotPilot::Begin(engine::World& world, Mode mode) {
    *this = BotPilot{};
    mMode = ActiveHuntRules(world) ? Mode::Stalk : mode;
    mHands.Attach(world);
    mLastTime = world.Time();
    mStuckSince = world.Time();
}

void BotPilot::Stop(engine::World& world) { mHands.LetGo(world.Module<engine::Input>()); }

void BotPilot::Tap(engine::World& world, Vec2 point) {
    mHands.Walk({}, false);
    mHands.Look({});
    mHands.Tap(point);
    mHands.Apply(world.Module<engine::Input>());
}

void BotPilot::Aim(Vec3 point) {
    const Vec2 want = YawPitchOf(point - mSight.eye);
    const float yawError = WrapDegrees(want.x - mSight.yaw);
    const float pitchError = want.y - mSight.pitch;
    Vec2 push{yawError / mGain, pitchError / mGain};
    if (push.Length() > kMaxPush) push = push.Normalized() * kMaxPush;
    mHands.Look(push);
    mLastPush = push;
}

void BotPilot::Idle(engine::World& world) {
    mHands.Walk({}, false);
    mHands.Look({});
    mHands.Apply(world.Module<engine::Input>());
}

Vec3 BotPilot::PathDirection(engine::World& world, Vec3 goal, double now) {
    const bool stale = now - mPathTime > kRepath || Flat(goal - mPathGoal).Length() > kRepathMove;
    if (stale && world.FindModule<engine::NavWorld>()) {
        mPath.clear();
        if (!world.Module<engine::NavWorld>().FindPath(mSight.feet, goal, mPath)) mPath.clear();
        mPathTime = now;
        mPathGoal = goal;
    }
    // The first corner not yet reached; with no path, straight at the goal.
    for (const Vec3& corner : mPath) {
        const Vec3 to = Flat(corner - mSight.feet);
        if (to.Length() > 1.0f) return to.Normalized();
    }
    return Flat(goal - mSight.feet).Normalized();
}

void BotPilot::CountShotsAndHits() {
    if (mLastMagazine >= 0 && mSight.magazine >= 0 && mSight.magazine < mLastMagazine)
        mShots += mLastMagazine - mSight.magazine;
    // A shot that ends play takes the HUD with it before its count could drop.
    if (mFirePressed && mLastMagazine > 0 && mSight.magazine < 0) ++mShots;
    mFirePressed = false;
    mLastMagazine = mSight.magazine;
    if (mLastHealth >= 0 && mSight.health < mLastHealth) mDamage += mLastHealth - mSight.health;
    mLastHealth = mSight.health;
}

void BotPilot::CountKills() {
    for (const Creature& c : mSight.creatures)
        if (c.dead && std::find(mAlive.begin(), mAlive.end(), c.id) != mAlive.end()) ++mKills;
    mAlive.clear();
    for (const Creature& c : mSight.creatures)
        if (!c.dead) mAlive.push_back(c.id);
}

void BotPilot::Step(engine::World& world) {
    const double now = world.Time();
    mEyes.See(world, mSight, now - mLastTime);
    mLastTime = now;
    CountShotsAndHits();
    CountKills();
    if (!mSight.player) {
        mHands.Walk({}, false);
        mHands.Look({});
        mHands.Apply(world.Module<engine::Input>());
        return;
    }
    // How far the view answered the last push: the look's sensitivity, in degrees a pixel.
    if (mHaveLast && std::fabs(mLastPush.x) > 4) {
        const float answered = WrapDegrees(mSight.yaw - mLastYaw) / mLastPush.x;
        if (answered > 0.02f && answered < 2.0f) mGain = 0.7f * mGain + 0.3f * answered;
    }
    mLastYaw = mSight.yaw;
    mHaveLast = true;
    mLastPush = {};

    // Out of bullets (the HUD shows none in the magazine or the reserve), it only keeps away.
    const bool armed = mSight.magazine != 0 || mSight.reserve != 0;
    const int index = armed ? ChooseTarget(mSight.creatures, mSight.feet, mMode, mTargetId) : -1;
    const Creature* target = index >= 0 ? &mSight.creatures[std::size_t(index)] : nullptr;
    mTargetId = target ? target->id : 0;
    const Vec3 away = BackAwayDirection(mSight.creatures, mSight.feet, armed);

    Vec3 go;
    bool run = false, clear = false;
    ChooseWay(world, target, away, now, go, run, clear);

    // Turn onto the target, or along the way when there is none.
    if (target) Aim(mMode == Mode::Stalk ? StalkAimPoint(*target) : target->aimPoint);
    else if (go.SqrLength() > 0) Aim(mSight.eye + go * 10);
    else mHands.Look({});

    // The walk relative to the view.
    const float yaw = mSight.yaw * engine::kDegToRad;
    const Vec3 forward{engine::Sin(yaw), 0, engine::Cos(yaw)}, right{engine::Cos(yaw), 0, -engine::Sin(yaw)};
    mHands.Walk({engine::Dot(go, right), engine::Dot(go, forward)}, run);

    UseWeapon(world, target, clear, now);
    mHands.Apply(world.Module<engine::Input>());
}

Vec3 BotPilot::OnLand(engine::World& world, Vec3 away) const {
    auto* nav = world.FindModule<engine::NavWorld>();
    if (!nav || !nav->HasMesh()) return away;
    // The land ends: of the ways off, the nearest to `away` that the mesh still holds.
    for (float degrees : {0.0f, 45.0f, -45.0f, 90.0f, -90.0f, 135.0f, -135.0f}) {
        const Vec3 way = Turned(away, degrees);
        Vec3 onMesh;
        if (nav->SamplePosition(mSight.feet + way * kLandAhead, kLandSlack, onMesh)) return way;
    }
    return away;
}

Vec3 BotPilot::StalkAimPoint(const Creature& target) const {
    Vec3 point = target.hasVitals ? target.vitals : target.aimPoint;
    if (mSight.muzzleSpeed <= 0) return point;
    const float t = (point - mSight.eye).Length() / mSight.muzzleSpeed;
    point += target.velocity * t;
    point.y += 0.5f * -mSight.gravity.y * t * (t + kFlightStepGuess);
    return point;
}

void BotPilot::ChooseStalkWay(engine::World& world, const Creature& target, double now, Vec3& go, bool& run,
                              bool& clear, bool& crouch) {
    // One lying where it fell, or bedded down, waits there: straight at it.
    const bool lying = target.down || target.bedded;
    const Vec3 quarry = target.bedded ? target.bed : target.position;
    const Vec3 toBot = Flat(mSight.feet - quarry);
    const float distance = toBot.Length();
    const bool fleeing = Flat(target.velocity).Length() > kFleeingSpeed && !lying;
    clear = mEyes.ClearLine(world, mSight.eye, target.hasVitals ? target.vitals : target.aimPoint, target.id);
    // Once it runs it has sensed the bot: no stealth to keep, only ground to make up.
    crouch = distance < kCrouchDistance && !fleeing;
    if (distance <= (lying ? kCloseShot : kStalkShot) && clear && !fleeing) {
        if (mInShotSince < 0) mInShotSince = now;
        return;
    }
    mInShotSince = -1;
    Vec3 goal = quarry;
    if (!lying && !fleeing && mSight.windBlows && distance > 1) {
        // Its nose is downwind of it: come at it from that side, round it out of the scent's reach.
        const Vec3 wind = mSight.windToward, from = toBot / distance;
        const float radius = std::max(mSight.scentReach + kScentMargin, kStalkShot);
        if (engine::Dot(from, wind) < kDownwindCos) {
            if (distance > radius + kScentMargin) {
                goal = quarry + wind * radius;
            } else {
                const Vec3 a = Turned(from, kCircleDegrees), b = Turned(from, -kCircleDegrees);
                goal = quarry + (engine::Dot(a, wind) > engine::Dot(b, wind) ? a : b) * std::max(distance, radius);
            }
        }
    }
    go = PathDirection(world, goal, now);
    run = !crouch && (fleeing ? distance > kRunDistance : distance > kStalkRunDistance) && mSight.stamina > kRunReserve;
}

void BotPilot::ChooseWay(engine::World& world, const Creature* target, Vec3 away, double now, Vec3& go, bool& run,
                         bool& clear) {
    bool crouch = false;
    if (target && mMode == Mode::Stalk) {
        ChooseStalkWay(world, *target, now, go, run, clear, crouch);
    } else if (target) {
        const float distance = Flat(target->position - mSight.feet).Length();
        clear = mEyes.ClearLine(world, mSight.eye, target->aimPoint, target->id);
        const bool fleeing = Flat(target->velocity).Length() > kFleeingSpeed && distance > 8;
        if (distance > EngageDistance(target->kind) || !clear || fleeing) {
            go = PathDirection(world, target->position, now);
            run = distance > kRunDistance && mSight.stamina > kRunReserve;
        }
    }
    if (away.SqrLength() > 0) {
        go = mMode == Mode::Stalk ? OnLand(world, away) : away;
        run = true;
        crouch = false;
    }
    if (mMode == Mode::Stalk && crouch != mSight.crouched && now - mLastCrouch > kCrouchWait) {
        mHands.PressCrouch();
        mLastCrouch = now;
    }
    if (crouch) run = false;
    if (mSight.stamina < 0.01f) mWinded = true;
    else if (mSight.stamina >= kRunAgain) mWinded = false;
    if (mWinded) run = false;

    // Stuck against something: step aside for a moment.
    if (go.SqrLength() == 0) {
        mStuckFrom = mSight.feet;
        mStuckSince = now;
        return;
    }
    if (now < mSidestepUntil) {
        go = Vec3{-go.z, 0, go.x} * mSidestepSign;
    } else if (now - mStuckSince > kStuckTime) {
        if (Flat(mSight.feet - mStuckFrom).Length() < kStuckDistance) {
            mSidestepUntil = now + kSidestepTime;
            mSidestepSign = -mSidestepSign;
            mPathTime = -1e9;
            mHands.Regrip();
        }
        mStuckFrom = mSight.feet;
        mStuckSince = now;
    }
}

void BotPilot::UseWeapon(engine::World& world, const Creature* target, bool clear, double now) {
    // Far off, the sights come up (AIM) shortly before the pause is over, and the shot waits
    // for them. The shot lowers the view and brings AIM back; AIM OFF, should it still be on
    // show once the view is down, is pressed so that AIM is there for the next shot. Both sit
    // in one place.
    const double sinceShot = now - mLastShot;
    const bool paused = sinceShot < kShotPause;
    const bool far = target && Flat(target->position - mSight.feet).Length() > kAimDistance;
    if (now - mLastAim > 0.5) {
        if (world.Find("NotAimButton") && sinceShot > 0.6 && sinceShot < kShotPause - kAimRise - 0.1) {
            mHands.PressAim();
            mLastAim = now - kAimRise;
        } else if (far && clear && mSight.magazine > 0 && sinceShot > kShotPause - kAimRise &&
                   world.Find("AimButton")) {
            mHands.PressAim();
            mLastAim = now;
        }
    }
    const bool rising = now - mLastAim < kAimRise;
    // Fire when a shot now would strike; reload an empty magazine once the pause is over.
    const bool strikes = target && (mMode == Mode::Stalk ? WouldStrike(world, *target, now)
                                                         : mEyes.InLine(world, mSight, target->id));
    if (target && !paused && !rising && mSight.magazine > 0 && strikes) {
        mHands.PressFire();
        mFirePressed = true;
        mLastShot = now;
    }
    if (!paused && ShouldReload(mSight.magazine, mSight.reserve) && now - mLastReload > kReloadWait) {
        mHands.PressReload();
        mLastReload = now;
    }
}

bool BotPilot::WouldStrike(engine::World& world, const Creature& target, double now) {
    if (Flat(target.position - mSight.feet).Length() > kStalkFire) return false;
    const int zone = mEyes.BulletZone(world, mSight, target.id);
    if (zone < 0) return false;
    if (!target.hasVitals || zone == int(Zone::vitals)) return true;
    // One that comes at the bot is stopped where the shot meets it, but for the legs.
    if (target.kind == Kind::Raptor) return zone != int(Zone::legs);
    // Turned so that its vitals hide behind the head, it is taken where the shot meets it.
    const bool patient = mInShotSince >= 0 && now - mInShotSince > kVitalsPatience;
    return patient && (zone == int(Zone::head) || zone == int(Zone::body));
}

}  // namespace game::bot
