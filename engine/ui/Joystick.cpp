/*
 * Turns a finger, the mouse, or an action's keys and stick into one direction of about unit
 * length, with up positive. Refresh does the work at most once per frame, on the first query or at
 * the latest in OnAfterFrame, which then places the handle. A pointer that holds the joystick
 * takes precedence over the action. VariableJoystick hooks into the press, the release, the drag
 * and the pushed state to show, hide and move its background.
 */
#include "engine/ui/Joystick.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace engine {

namespace {
constexpr const char* kAxesNames[] = {"Both", "Horizontal", "Vertical"};
constexpr const char* kTypeNames[] = {"Fixed", "Floating", "Dynamic"};
// Snapping keeps an axis within this angle of the other one's direction at 0: eight directions.
constexpr float kSnapDegrees = 22.5f;

float Sign(float v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; }
}  // namespace

void Joystick::Describe(Fields& f) {
    f.Designer("handleRange", handleRange).Min(0);
    f.Designer("deadZone", deadZone).Range(0, 1);
    f.Designer("axisOptions", axisOptions, kAxesNames);
    f.Designer("snapX", snapX);
    f.Designer("snapY", snapY);
    f.Designer("background", background);
    f.Designer("handle", handle);
    f.Designer("action", action);
    f.RunTime("pressed", pressed);
    f.RunTime("input", input);
}

// Without a background of its own, the joystick's own object serves as one.
UiRect* Joystick::Background() const {
    Object* o = background ? background.get() : &GetObject();
    return o->Get<UiRect>();
}

bool Joystick::Validate(std::string& field, std::string& error) const {
    if (action.empty() || IsVectorAction(ActionFromName(action))) return true;
    field = "action";
    error = "\"" + action + "\" is no direction action (move, look)";
    return false;
}

// Action::Count stands for no action, in which case Refresh reads no keys or stick.
void Joystick::OnCreate() { mAction = action.empty() ? Action::Count : ActionFromName(action); }

bool Joystick::Pressed() {
    Refresh();
    return pressed || mPushed;
}

void Joystick::OnBegin() {
    // Remembered before anything moves the background, since Released puts it back here.
    if (UiRect* bg = Background()) mBackgroundHome = bg->position;
}

void Joystick::OnDisabled() {
    // The hooks run before their flags are cleared. A disabled joystick thus takes back what it
    // showed and leaves no direction behind.
    if (mPushed) PushedChanged(false);
    mPushed = false;
    if (pressed) Released();
    pressed = false;
    input = {};
}

void Joystick::OnPointerDown(int pointerId, Vec2 position) {
    // A second finger on a held joystick does not take it over.
    if (pressed) return;
    pressed = true;
    mPointerId = pointerId;
    mLastPointer = position;
    // No frame has this number, so the next query computes the direction again even if this
    // frame's was already read.
    mFrame = -1;
    Pressing(position);
}

void Joystick::OnPointerUp(int pointerId, Vec2) {
    if (!pressed || pointerId != mPointerId) return;
    // Cleared before Released, and the frame number is reset so that keys held at this moment can
    // take over within the same frame.
    pressed = false;
    input = {};
    mFrame = -1;
    Released();
}

float Joystick::Horizontal() { return Direction().x; }
float Joystick::Vertical() { return Direction().y; }

Vec2 Joystick::Direction() {
    Refresh();
    return input;
}

// The direction from a pointer alone: zero while only keys or a stick push the joystick.
Vec2 Joystick::Drag() {
    Refresh();
    return pressed ? input : Vec2{};
}

void Joystick::OnAfterFrame() {
    Refresh();
    UiRect* bg = Background();
    UiRect* knob = handle ? handle->Get<UiRect>() : nullptr;
    if (!bg || !knob) return;
    const float radius = bg->ScreenRect().width * 0.5f;
    // Screen y grows downward, so it is flipped back. With a background 200 wide and a handle
    // range of 1, input (0, 1) puts the handle at (0, -100).
    knob->position = Vec2{input.x, -input.y} * (radius * handleRange);
}

void Joystick::Refresh() {
    World& w = GetWorld();
    // Besides saving work, this keeps Dragged, which may move the background, from running on
    // every query.
    if (mFrame == w.FrameCount()) return;
    mFrame = w.FrameCount();
    UiRect* bg = Background();
    const Input& in = w.Module<engine::Input>();
    const bool wasPushed = mPushed;
    mPushed = false;
    if (!bg) {
        input = {};
        return;
    }
    if (!pressed) {
        // The keys and the stick, shown as a finger at that offset from the centre.
        Vec2 v = mAction != Action::Count ? in.ActionVector(mAction) : Vec2{};
        mPushed = v.SqrLength() > 0;
        input = mPushed ? Shape(v) : Vec2{};
        if (mPushed != wasPushed) PushedChanged(mPushed);
        return;
    }
    // A finger has taken over from the keys; mPushed is already false, so this is reported once.
    if (wasPushed) PushedChanged(false);
    Vec2 p = mLastPointer;
    // A negative id means the mouse. A finger missing from the touch list keeps its last known
    // position.
    if (mPointerId < 0) {
        p = in.MousePosition();
    } else {
        for (const Touch& t : in.Touches())
            if (t.fingerId == mPointerId) p = t.position;
    }
    mLastPointer = p;
    const Rect r = bg->ScreenRect();
    // A background without width gets radius 1, which avoids dividing by zero. With width 200 and
    // the centre at (300, 300), a finger at (350, 250) gives (0.5, 0.5).
    const float radius = r.width > 0 ? r.width * 0.5f : 1.0f;
    const Vec2 centre = r.Center();
    // Screen y grows downward; up is positive here.
    input = Shape(Dragged({(p.x - centre.x) / radius, -(p.y - centre.y) / radius}, radius));
}

Vec2 Joystick::Shape(Vec2 v) const {
    // The unused axis goes first, so that it counts neither towards the dead zone nor towards the
    // limit of 1. With a dead zone of 0.2, length 0.2 gives zero, 0.3 stays 0.3, and 1.5 is cut to
    // 1.
    if (axisOptions == JoystickAxes::Horizontal) v.y = 0;
    if (axisOptions == JoystickAxes::Vertical) v.x = 0;
    const float length = v.Length();
    if (length <= deadZone) v = {};
    else if (length > 1) v = v / length;
    return Snap(v);
}

// (0.3, 0.9) lies about 18 degrees from vertical, under 22.5, so with both axes snapped it becomes
// (0, 1). (0.5, 0.5) becomes (1, 1), which is longer than 1, because snapping comes after the
// length limit.
Vec2 Joystick::Snap(Vec2 v) const {
    if (v.SqrLength() == 0) return v;
    // 0 degrees: straight up or down; 90: straight sideways.
    const float fromVertical = engine::Atan2(std::abs(v.x), std::abs(v.y)) * kRadToDeg;
    if (snapX) v.x = axisOptions == JoystickAxes::Horizontal || fromVertical >= kSnapDegrees ? Sign(v.x) : 0.0f;
    if (snapY) v.y = axisOptions == JoystickAxes::Vertical || fromVertical <= 90 - kSnapDegrees ? Sign(v.y) : 0.0f;
    return v;
}

void VariableJoystick::Describe(Fields& f) {
    Joystick::Describe(f);
    f.Designer("joystickType", joystickType, kTypeNames);
    f.Designer("moveThreshold", moveThreshold).Min(0);
}

void VariableJoystick::OnBegin() {
    // The base class reads the home position first; then the background hides until a press or a
    // push.
    Joystick::OnBegin();
    if (joystickType != JoystickType::Fixed && background) background->SetShown(false);
}

void VariableJoystick::Pressing(Vec2 position) {
    UiRect* bg = Background();
    // A separate background is required here: otherwise Background() is the joystick's own
    // rectangle, which must not be moved or hidden.
    if (joystickType == JoystickType::Fixed || !bg || !background) return;
    // Shifts the background so that its centre lies under the finger, making the press start at
    // direction zero.
    bg->position += position - bg->ScreenRect().Center();
    background->SetShown(true);
}

void VariableJoystick::Released() {
    UiRect* bg = Background();
    if (joystickType == JoystickType::Fixed || !bg || !background) return;
    bg->position = mBackgroundHome;
    background->SetShown(false);
}

// Pushed by keys or a stick, a floating joystick shows where it rests.
void VariableJoystick::PushedChanged(bool pushed) {
    // While a pointer holds the joystick, the background stays visible whatever the keys do.
    if (joystickType == JoystickType::Fixed || !background || pressed) return;
    background->SetShown(pushed);
}

Vec2 VariableJoystick::Dragged(Vec2 raw, float radius) {
    const float length = raw.Length();
    const float threshold = std::max(moveThreshold, 0.0f);
    if (joystickType != JoystickType::Dynamic || length <= threshold) return raw;
    UiRect* bg = Background();
    if (!bg) return raw;
    // Moves the background by what exceeds the threshold, in pixels. With threshold 1, radius 100
    // and raw (1.5, 0), it follows by 50 to the right and (1, 0) is returned. The length is above
    // a threshold of at least 0 here, so the division is defined.
    const Vec2 excess = raw * ((length - threshold) / length * radius);
    bg->position += Vec2{excess.x, -excess.y};
    return raw * (threshold / length);
}

}  // namespace engine
