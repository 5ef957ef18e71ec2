#include "game/player/MoveInput.h"

namespace game {

namespace {

bool AnswersKeys(const engine::Joystick& stick) { return stick.Bound() == engine::Action::Move; }

}  // namespace

engine::Vec2 MoveInput(const engine::Input& in, engine::Joystick& stick) {
    // Brings the knob up to this frame as well.
    const engine::Vec2 drag = stick.Drag();
    if (stick.Held() || !AnswersKeys(stick)) return drag;
    engine::Vec2 v = in.ActionVector(engine::Action::Move);
    // A diagonal of two keys walks no faster than one key.
    const float length = v.Length();
    if (length > 1) v = v / length;
    return v;
}

bool MoveHeld(const engine::Input& in, engine::Joystick& stick) {
    stick.Drag();  // the knob up to this frame, as above
    if (stick.Held()) return true;
    return AnswersKeys(stick) && in.ActionVector(engine::Action::Move).SqrLength() > 0;
}

}  // namespace game
