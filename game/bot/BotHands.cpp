#include "game/bot/BotHands.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Ui.h"
#include "game/player/FixedTouchField.h"

namespace game::bot {

using engine::Vec2;

namespace {

// Finger ids of the bot's hands; any ids do, as long as they stay apart.
constexpr int kMoveFinger = 11, kLookFinger = 12, kFireFinger = 13, kReloadFinger = 14, kRunFinger = 15,
              kTapFinger = 16, kAimFinger = 17;
// How far the look finger strays from where it went down before it is lifted and put back
// (reference pixels): a real thumb runs out of screen too.
constexpr float kLookReach = 160;
// Share of the joystick's radius the thumb pushes to: well inside any dead zone's far side.
constexpr float kPush = 0.8f;
// A wish along one axis of the keyboard counts from this much.
constexpr float kKeyThreshold = 0.38f;

bool RectOf(engine::Object* o, engine::Rect& out) {
    if (!o) return false;
    auto* rect = o->Get<engine::UiRect>();
    if (!rect) return false;
    out = rect->ScreenRect();
    return true;
}

// A point of `o`'s rectangle where a press lands on `o` itself (not on a button over it):
// the centre if it does, else the first of a grid of points that does.
bool PressPoint(engine::World& world, engine::Object* o, Vec2& out) {
    engine::Rect r;
    if (!RectOf(o, r)) return false;
    const engine::Ui& ui = world.Module<engine::Ui>();
    auto lands = [&](Vec2 p) {
        for (engine::Object* hit = ui.HitTest(p); hit; hit = hit->Parent())
            if (hit == o) return true;
        return false;
    };
    if (lands(r.Center())) {
        out = r.Center();
        return true;
    }
    for (int i = 1; i < 8; ++i)
        for (int j = 1; j < 8; ++j) {
            const Vec2 p{r.x + r.width * float(i) / 8, r.y + r.height * float(j) / 8};
            if (lands(p)) {
                out = p;
                return true;
            }
        }
    return false;
}

bool ButtonCentre(engine::World& world, const char* name, Vec2& out) {
    engine::Rect r;
    if (!RectOf(world.Find(name), r)) return false;
    out = r.Center();
    return true;
}

}  // namespace

void BotHands::Attach(engine::World& world) {
    *this = BotHands{};
    engine::Joystick* move = world.FindComponent<engine::FixedJoystick>();
    mSetup = Setup::Keyboard;
    if (move) mSetup = Setup::Touch;
    if (!move) {
        move = world.FindComponent<engine::VariableJoystick>();
        if (move) mSetup = Setup::Joystick;
    }
    if (move) {
        engine::Object* ring = move->background ? static_cast<engine::Object*>(move->background) : &move->GetObject();
        if (auto* rect = ring->Get<engine::UiRect>()) mMoveRadius = rect->size.x * 0.5f * move->handleRange;
        if (mSetup == Setup::Touch) {
            engine::Rect r;
            mHasMove = RectOf(ring, r);
            mMoveCentre = r.Center();
        } else {
            mHasMove = PressPoint(world, &move->GetObject(), mMoveCentre);
        }
    }
    if (auto* look = world.FindComponent<FixedTouchField>())
        mHasLook = PressPoint(world, &look->GetObject(), mLookAnchor);
    mHasFire = ButtonCentre(world, "FireButton", mFireAt);
    mHasReload = ButtonCentre(world, "ReloadButton", mReloadAt);
    mHasAim = ButtonCentre(world, "AimButton", mAimAt);
    mHasRun = ButtonCentre(world, "Run", mRunAt);
    // The mouse rests in the middle, under the crosshair, away from the key tiles.
    mMouseRest = {engine::kReferenceResolution.x * 0.5f, engine::kReferenceResolution.y * 0.5f};
}

void BotHands::Walk(Vec2 walk, bool run) {
    mWalk = walk.SqrLength() > 1 ? walk.Normalized() : walk;
    mRun = run;
}

void BotHands::Look(Vec2 lookPixels) { mLook = lookPixels; }

void BotHands::Tap(Vec2 point) {
    mTapWanted = true;
    mTapAt = point;
}

void BotHands::PressButton(engine::Input& input, int finger, Vec2 at, bool& wish, bool& down) {
    if (down) {
        input.TouchUp(finger);
        down = false;
    } else if (wish) {
        input.TouchDown(finger, at);
        down = true;
    }
    wish = false;
}

void BotHands::Apply(engine::Input& input) {
    // A click is let go where it went down: a button clicks only when released over itself.
    mTapLifting = mTapDown;
    if (mTapDown) {
        if (mSetup == Setup::Keyboard) input.SetMouseButton(0, false);
        else input.TouchUp(kTapFinger);
        mTapDown = false;
    } else if (mTapWanted) {
        if (mSetup == Setup::Keyboard) {
            input.SetMousePosition(mTapAt);
            input.SetMouseButton(0, true);
        } else {
            input.TouchDown(kTapFinger, mTapAt);
        }
        mTapDown = true;
    }
    mTapWanted = false;

    // Every setup crouches on C: the touch setups' crouch reads the action too.
    if (mCrouchDown) input.SetKey(engine::Key::C, false);
    else if (mCrouch) input.SetKey(engine::Key::C, true);
    mCrouchDown = mCrouch && !mCrouchDown;
    mCrouch = false;
    if (mSetup == Setup::Keyboard) {
        ApplyKeyboard(input);
        return;
    }
    if (mRegrip) {
        if (mMoveDown) input.TouchUp(kMoveFinger);
        if (mLookDown) input.TouchUp(kLookFinger);
        mMoveDown = mLookDown = mRegrip = false;
        return;
    }
    ApplyTouchMove(input);
    ApplyTouchLook(input);
    if (mHasFire) PressButton(input, kFireFinger, mFireAt, mFire, mFireDown);
    if (mHasReload) PressButton(input, kReloadFinger, mReloadAt, mReload, mReloadDown);
    if (mHasAim) PressButton(input, kAimFinger, mAimAt, mAim, mAimDown);
    if (mHasRun) {
        if (mRun && !mRunDown) input.TouchDown(kRunFinger, mRunAt);
        if (!mRun && mRunDown) input.TouchUp(kRunFinger);
        mRunDown = mRun;
    }
}

void BotHands::ApplyTouchMove(engine::Input& input) {
    if (!mHasMove) return;
    // The thumb stays on the stick, back at its centre to stand still; up on screen is forward.
    const Vec2 at{mMoveCentre.x + mWalk.x * mMoveRadius * kPush, mMoveCentre.y - mWalk.y * mMoveRadius * kPush};
    if (!mMoveDown) {
        input.TouchDown(kMoveFinger, mMoveCentre);
        mMoveDown = true;
        return;
    }
    input.TouchMove(kMoveFinger, at);
}

void BotHands::ApplyTouchLook(engine::Input& input) {
    if (!mHasLook) return;
    if (!mLookDown) {
        input.TouchDown(kLookFinger, mLookAnchor);
        mLookFinger = mLookAnchor;
        mLookDown = true;
        return;
    }
    if ((mLookFinger - mLookAnchor).Length() > kLookReach) {
        input.TouchUp(kLookFinger);
        mLookDown = false;
        return;
    }
    mLookFinger += mLook;
    input.TouchMove(kLookFinger, mLookFinger);
}

void BotHands::ApplyKeyboard(engine::Input& input) {
    input.SetKey(engine::Key::W, mWalk.y > kKeyThreshold);
    input.SetKey(engine::Key::S, mWalk.y < -kKeyThreshold);
    input.SetKey(engine::Key::D, mWalk.x > kKeyThreshold);
    input.SetKey(engine::Key::A, mWalk.x < -kKeyThreshold);
    input.SetKey(engine::Key::LeftShift, mRun);
    input.AddMouseMotion(mLook);
    if (!mTapDown && !mTapLifting) input.SetMousePosition(mMouseRest);
    // Fire is the left mouse button, reload R: each a press of one frame.
    if (mFireDown) input.SetMouseButton(0, false);
    else if (mFire && !mTapDown) input.SetMouseButton(0, true);
    mFireDown = mFire && !mFireDown && !mTapDown;
    if (mReloadDown) input.SetKey(engine::Key::R, false);
    else if (mReload) input.SetKey(engine::Key::R, true);
    mReloadDown = mReload && !mReloadDown;
    // Aim is the right mouse button.
    if (mAimDown) input.SetMouseButton(1, false);
    else if (mAim) input.SetMouseButton(1, true);
    mAimDown = mAim && !mAimDown;
    mFire = mReload = mAim = false;
}

void BotHands::LetGo(engine::Input& input) {
    for (int finger : {kMoveFinger, kLookFinger, kFireFinger, kReloadFinger, kRunFinger, kTapFinger, kAimFinger})
        input.TouchUp(finger);
    for (engine::Key k : {engine::Key::W, engine::Key::A, engine::Key::S, engine::Key::D, engine::Key::LeftShift,
                          engine::Key::R, engine::Key::C})
        input.SetKey(k, false);
    input.SetMouseButton(0, false);
    input.SetMouseButton(1, false);
    const Setup setup = mSetup;
    *this = BotHands{};
    mSetup = setup;
}

}  // namespace game::bot
