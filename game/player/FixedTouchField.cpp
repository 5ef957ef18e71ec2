/*
 * Turns a pointer's position into a drag per frame and adds the vector of a bound action.
 * OnPointerDown records the pointer and where it starts, Refresh measures from PointerOld and
 * moves it on, and OnPointerUp ends the drag only for the pointer recorded last.
 */
#include "game/player/FixedTouchField.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/common/LookSettings.h"

namespace game {

namespace {
// Reference pixels (y down) to screen pixels with y up.
engine::Vec2 ToScreen(engine::Vec2 p) { return {p.x, engine::kReferenceResolution.y - p.y}; }
}  // namespace

void FixedTouchField::Describe(engine::Fields& f) {
    f.RunTime("TouchDist", TouchDist);
    f.RunTime("PointerOld", PointerOld);
    f.RunTime("PointerId", PointerId);
    f.RunTime("Pressed", Pressed);
    f.Designer("action", action);
}

bool FixedTouchField::Validate(std::string& field, std::string& error) const {
    if (action.empty() || engine::IsVectorAction(engine::ActionFromName(action))) return true;
    field = "action";
    error = "\"" + action + "\" is no direction action (move, look)";
    return false;
}

void FixedTouchField::OnCreate() { mAction = action.empty() ? engine::Action::Count : engine::ActionFromName(action); }

void FixedTouchField::OnPointerDown(int pointerId, engine::Vec2 position) {
    Pressed = true;
    PointerId = pointerId;
    // Starting at the press position keeps the first drag from jumping by the distance to an
    // earlier touch.
    PointerOld = ToScreen(position);
}

void FixedTouchField::OnPointerUp(int pointerId, engine::Vec2) {
    if (pointerId == PointerId) Pressed = false;
}

void FixedTouchField::OnFrame() { Refresh(); }

void FixedTouchField::Refresh() {
    const long frame = GetWorld().FrameCount();
    // A second pass in the same frame would measure from the PointerOld just stored and lose the
    // drag.
    if (mFrame == frame) return;
    mFrame = frame;
    const engine::Input& in = GetWorld().Module<engine::Input>();
    const engine::Vec2 bound = mAction != engine::Action::Count ? in.ActionVector(mAction) : engine::Vec2{};
    if (!Pressed) {
        TouchDist = bound;
        return;
    }
    // The finger is found by its id: list positions shift when another finger lifts first.
    engine::Vec2 p = in.MousePosition();
    if (PointerId >= 0)
        for (const engine::Touch& t : in.Touches())
            if (t.fingerId == PointerId) p = t.position;
    p = ToScreen(p);
    // A move from (100, 200) to (110, 195) passes (10, -5) to AdjustLook; the bound vector is
    // added afterwards, outside that adjustment.
    TouchDist = AdjustLook(LookDevice::Touch, p - PointerOld) + bound;
    PointerOld = p;
}

}  // namespace game
