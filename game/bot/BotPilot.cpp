#include "game/bot/BotPilot.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/nav/NavWorld.h"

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

Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }

float WrapDegrees(float a) {
    a = std::fmod(a + 180.0f, 360.0f);
    if (a < 0) a += 360.0f;
    return a - 180.0f;
}

}  // namespace

void BotPilot::Begin(engine::World& world, Mode mode) {
    *this = BotPilot{};
    mMode = mode;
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

void BotPilot::Step(engine::World& world) {
    const double now = world.Time();
    mEyes.See(world, mSight, now - mLastTime);
    mLastTime = now;
    CountShotsAndHits();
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
    if (target) Aim(target->aimPoint);
    else if (go.SqrLength() > 0) Aim(mSight.eye + go * 10);
    else mHands.Look({});

    // The walk relative to the view.
    const float yaw = mSight.yaw * engine::kDegToRad;
    const Vec3 forward{engine::Sin(yaw), 0, engine::Cos(yaw)}, right{engine::Cos(yaw), 0, -engine::Sin(yaw)};
    mHands.Walk({engine::Dot(go, right), engine::Dot(go, forward)}, run);

    UseWeapon(world, target, clear, now);
    mHands.Apply(world.Module<engine::Input>());
}

void BotPilot::ChooseWay(engine::World& world, const Creature* target, Vec3 away, double now, Vec3& go, bool& run,
                         bool& clear) {
    if (target) {
        const float distance = Flat(target->position - mSight.feet).Length();
        clear = mEyes.ClearLine(world, mSight.eye, target->aimPoint, target->id);
        const bool fleeing = Flat(target->velocity).Length() > kFleeingSpeed && distance > 8;
        if (distance > EngageDistance(target->kind) || !clear || fleeing) {
            go = PathDirection(world, target->position, now);
            run = distance > kRunDistance && mSight.stamina > kRunReserve;
        }
    }
    if (away.SqrLength() > 0) {
        go = away;
        run = true;
    }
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
    if (target && !paused && !rising && mSight.magazine > 0 && mEyes.InLine(world, mSight, target->id)) {
        mHands.PressFire();
        mFirePressed = true;
        mLastShot = now;
    }
    if (!paused && ShouldReload(mSight.magazine, mSight.reserve) && now - mLastReload > kReloadWait) {
        mHands.PressReload();
        mLastReload = now;
    }
}

}  // namespace game::bot
