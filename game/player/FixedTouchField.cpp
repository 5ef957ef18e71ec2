#include "game/player/FixedTouchField.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"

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
}

void FixedTouchField::OnPointerDown(int pointerId, engine::Vec2 position) {
    Pressed = true;
    PointerId = pointerId;
    PointerOld = ToScreen(position);
}

void FixedTouchField::OnPointerUp(int, engine::Vec2) { Pressed = false; }

void FixedTouchField::OnFrame() {
    if (!Pressed) {
        TouchDist = {};
        return;
    }
    const engine::Input& in = GetWorld().GetInput();
    // The pointer id is taken as a position in the list of current touches, not searched for.
    const engine::Vec2 p = ToScreen(PointerId >= 0 && PointerId < in.TouchCount()
                                        ? in.Touches()[std::size_t(PointerId)].position
                                        : in.MousePosition());
    TouchDist = p - PointerOld;
    PointerOld = p;
}

}  // namespace game
