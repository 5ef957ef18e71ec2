#pragma once
// The bot's hands: what it wants to do this frame (walk, turn, fire, reload) turned into the
// input a person gives the level's setup, written into engine::Input as the platform writes it.
// The touch setup gets fingers on the move joystick, the look area and the buttons; the
// keyboard setup keys, mouse motion and mouse buttons; the joystick setup a thumb on its move
// area and fingers on the look area and buttons.
#include "engine/math/Math.h"

namespace engine {
class World;
class Input;
}  // namespace engine

namespace game::bot {

enum class Setup { Touch, Keyboard, Joystick };

class BotHands {
public:
    // Finds the level's controls on screen; call once the level's first frame has run.
    void Attach(engine::World& world);
    Setup GetSetup() const { return mSetup; }

    // This frame's wishes. `walk`: x right, y forward, each -1..1 (zero stands still);
    // `lookPixels`: x turns right, y looks down, in reference pixels of drag or mouse motion.
    void Walk(engine::Vec2 walk, bool run);
    void Look(engine::Vec2 lookPixels);
    void PressFire() { mFire = true; }
    void PressReload() { mReload = true; }
    // AIM: the sights (or the scope) come up; the shot that follows lowers them again.
    void PressAim() { mAim = true; }
    // Crouch: on the keyboard setup C, which stands up again when pressed a second time.
    void PressCrouch() { mCrouch = true; }
    // A tap or a click on a point of the screen (reference pixels), as on a menu button.
    void Tap(engine::Vec2 point);

    // Lifts the thumb and the look finger for a frame, to put them down afresh: a control that
    // was hidden under them (the HUD goes during a kill's slow motion) let go of its press.
    void Regrip() { mRegrip = true; }
    // Writes the wishes into the input before the frame, lifting what was pressed last frame.
    void Apply(engine::Input& input);
    // Lets go of everything (the level is over).
    void LetGo(engine::Input& input);

private:
    void ApplyTouchMove(engine::Input& input);
    void ApplyTouchLook(engine::Input& input);
    void ApplyKeyboard(engine::Input& input);
    void PressButton(engine::Input& input, int finger, engine::Vec2 at, bool& wish, bool& down);

    Setup mSetup = Setup::Keyboard;
    // On-screen places, reference pixels.
    engine::Vec2 mMoveCentre, mLookAnchor, mFireAt, mReloadAt, mAimAt, mRunAt, mMouseRest;
    float mMoveRadius = 100;  // pixels of finger travel to a full push
    bool mHasMove = false, mHasLook = false, mHasFire = false, mHasReload = false, mHasAim = false, mHasRun = false;

    engine::Vec2 mWalk, mLook;
    bool mRun = false, mFire = false, mReload = false, mAim = false, mCrouch = false;
    bool mTapWanted = false;
    bool mRegrip = false;
    engine::Vec2 mTapAt;

    // What is held now.
    bool mMoveDown = false, mLookDown = false, mFireDown = false, mReloadDown = false, mAimDown = false,
         mRunDown = false, mCrouchDown = false;
    bool mTapDown = false, mTapLifting = false;
    engine::Vec2 mLookFinger;
};

}  // namespace game::bot
