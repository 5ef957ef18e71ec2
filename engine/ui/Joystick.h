#pragma once
// The on-screen joystick: a round background and a handle that follows the pointer (a finger or
// the mouse) pressed on the joystick's element. It reads horizontal and vertical values from -1
// to 1 (up on screen is +1 vertical): the pointer's offset from the background's centre over the
// background's radius, cut to length 1, zero inside the dead zone, optionally kept to one axis
// and snapped to -1, 0 or 1 per axis. A value read in a frame is that frame's pointer position.
//
// With `action` ("move") the knob also shows where the bound keys and stick push while no pointer
// holds it (it reads as pressed then). That is its picture only: who walks by those devices reads
// the action itself, and the pointer's own drag from Held() and Drag().
//
// FixedJoystick: the background stays put. VariableJoystick: Fixed, Floating (the background
// appears where the press goes down and hides on release) or Dynamic (as Floating, and the
// background is dragged along when the pointer goes further than `moveThreshold` radii).
#include <string>

#include "engine/core/Component.h"
#include "engine/input/Bindings.h"
#include "engine/ui/Ui.h"

namespace engine {

enum class JoystickAxes { Both, Horizontal, Vertical };
enum class JoystickType { Fixed, Floating, Dynamic };

class Joystick : public Component, public PointerHandler {
public:
    static constexpr const char* kType = "Joystick";
    void Describe(Fields& f) override;
    bool Validate(std::string& field, std::string& error) const override;
    void OnCreate() override;
    void OnBegin() override;
    void OnDisabled() override;
    void OnAfterFrame() override;
    void OnPointerDown(int pointerId, Vec2 position) override;
    void OnPointerUp(int pointerId, Vec2 position) override;

    // What the knob shows this frame, -1..1: the pointer's drag, or the bound devices' push.
    float Horizontal();
    float Vertical();
    Vec2 Direction();
    // True from the press on the joystick until that pointer is lifted, and while the bound
    // devices push it.
    bool Pressed();
    // A pointer holds it (from the press until that pointer is lifted).
    bool Held() const { return pressed; }
    // The holding pointer's drag this frame, -1..1; (0, 0) while no pointer holds it.
    Vec2 Drag();
    // The bound direction action its knob shows; Action::Count: none.
    Action Bound() const { return mAction; }

    float handleRange = 1;  // handle travel at full input, in background radii
    float deadZone = 0;     // input lengths up to this read 0 (0..1)
    JoystickAxes axisOptions = JoystickAxes::Both;
    bool snapX = false;      // horizontal value -1, 0 or 1
    bool snapY = false;      // vertical value -1, 0 or 1
    Ref<Object> background;  // the ring, a UiRect (default: this element)
    Ref<Object> handle;      // the knob, a UiRect child of the background
    std::string action;      // a direction action of the bindings that pushes it; empty: none

    bool pressed = false;  // run time
    Vec2 input;            // run time: the values as of the last read

protected:
    // The press went down at `position` (reference pixels); the variants place the background.
    virtual void Pressing(Vec2 /*position*/) {}
    virtual void Released() {}
    // The bound devices began or stopped pushing it (no pointer on it).
    virtual void PushedChanged(bool /*pushed*/) {}
    // The pointer's offset from the centre over the radius is `raw`: the variants may drag
    // the background after it, and return the offset from where it is then.
    virtual Vec2 Dragged(Vec2 raw, float /*radius*/) { return raw; }
    UiRect* Background() const;
    Vec2 mBackgroundHome;  // the background's anchored position as designed

private:
    void Refresh();
    Vec2 Snap(Vec2 v) const;
    // Axis options, dead zone, length 1 and snapping.
    Vec2 Shape(Vec2 v) const;
    int mPointerId = 0;
    Action mAction = Action::Count;
    bool mPushed = false;  // the bound devices push it this frame
    Vec2 mLastPointer;
    long mFrame = -1;
};

class FixedJoystick : public Joystick {
public:
    static constexpr const char* kType = "FixedJoystick";
    std::string_view TypeName() const override { return kType; }
};

class VariableJoystick : public Joystick {
public:
    static constexpr const char* kType = "VariableJoystick";
    std::string_view TypeName() const override { return kType; }
    void Describe(Fields& f) override;
    void OnBegin() override;

    JoystickType joystickType = JoystickType::Fixed;
    float moveThreshold = 1;  // Dynamic: radii past which the background follows

protected:
    void Pressing(Vec2 position) override;
    void Released() override;
    void PushedChanged(bool pushed) override;
    Vec2 Dragged(Vec2 raw, float radius) override;
};

}  // namespace engine
