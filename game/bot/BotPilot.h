#pragma once
// Plays the running level as a player would: finds what to shoot, walks to it along the
// navigation mesh, turns onto it, fires when it is in line, reloads an empty magazine and
// backs away from predators. Under the hunt's rules it stalks: comes at its quarry from
// downwind, crouched near it, shoots for the vitals with the bullet's drop and follows a wounded
// one to where it lies. Call Step() before every frame.
#include <cstdint>
#include <vector>

#include "game/bot/BotDecisions.h"
#include "game/bot/BotEyes.h"
#include "game/bot/BotHands.h"

namespace engine {
class World;
}

namespace game::bot {

class BotPilot {
public:
    BotPilot() {
        mPath.reserve(64);
        mAlive.reserve(64);
    }
    // A new level: finds its controls. Call after the level's first frame.
    void Begin(engine::World& world, Mode mode);
    // Looks, decides and writes this frame's input.
    void Step(engine::World& world);
    // Lets go of every control.
    void Stop(engine::World& world);
    // A tap on a point of the screen with the level's pointer (a menu button), lifted by the
    // next Tap() or Idle().
    void Tap(engine::World& world, engine::Vec2 point);
    // A frame of no wish: lifts a tap, stands still.
    void Idle(engine::World& world);

    int ShotsFired() const { return mShots; }
    // Creatures it saw alive that now lie dead.
    int Kills() const { return mKills; }
    float DamageTaken() const { return mDamage; }
    const Sight& LastSight() const { return mSight; }

private:
    void Aim(engine::Vec3 point);
    // Where to walk (a unit direction on the ground, or zero), whether to run, and whether the
    // line to the target is clear.
    void ChooseWay(engine::World& world, const Creature* target, engine::Vec3 away, double now, engine::Vec3& go,
                   bool& run, bool& clear);
    // The same under the hunt's rules, and whether to crouch.
    void ChooseStalkWay(engine::World& world, const Creature& target, double now, engine::Vec3& go, bool& run,
                        bool& clear, bool& crouch);
    // Where to aim for the vitals: their middle, ahead by the way the quarry moves while the
    // bullet flies, and above by the bullet's drop over the distance.
    engine::Vec3 StalkAimPoint(const Creature& target) const;
    // `away`, or the nearest way to it that keeps to the navigation mesh's land.
    engine::Vec3 OnLand(engine::World& world, engine::Vec3 away) const;
    // The sights, the trigger and the reload.
    void UseWeapon(engine::World& world, const Creature* target, bool clear, double now);
    bool WouldStrike(engine::World& world, const Creature& target, double now);
    void CountKills();
    engine::Vec3 PathDirection(engine::World& world, engine::Vec3 goal, double now);
    void CountShotsAndHits();

    Mode mMode = Mode::Story;
    BotEyes mEyes;
    BotHands mHands;
    Sight mSight;
    std::uint64_t mTargetId = 0;

    // Look control: degrees a pixel, learnt from how the view answered the last push.
    float mGain = 0.25f;
    engine::Vec2 mLastPush;
    float mLastYaw = 0;
    bool mHaveLast = false;

    // The path being walked and when it was found.
    std::vector<engine::Vec3> mPath;
    engine::Vec3 mPathGoal;
    double mPathTime = -1e9;
    // Stuck: where the bot stood a while ago, and a sidestep under way.
    engine::Vec3 mStuckFrom;
    bool mWinded = false;  // the stamina ran out: no running until some is back
    double mStuckSince = 0, mSidestepUntil = -1;
    float mSidestepSign = 1;

    double mLastTime = 0, mLastShot = -1e9, mLastReload = -1e9, mLastAim = -1e9;
    int mLastMagazine = -1;
    bool mFirePressed = false;  // fire was pressed for the frame just run
    float mLastHealth = -1;
    int mShots = 0;
    float mDamage = 0;
    // Kills: the creatures alive at the last look.
    std::vector<std::uint64_t> mAlive;
    int mKills = 0;
    double mLastCrouch = -1e9;
    double mInShotSince = -1;  // in place for a shot at the quarry since, or -1
};

}  // namespace game::bot
