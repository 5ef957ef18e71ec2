#include "game/player/FixedButton.h"

namespace game {

void FixedButton::Describe(engine::Fields& f) { f.RunTime("Pressed", Pressed); }

void FixedButton::OnPointerDown(int, engine::Vec2) { Pressed = true; }

// The UI sends the release to the element that had the press, wherever the finger is lifted.
void FixedButton::OnPointerUp(int, engine::Vec2) { Pressed = false; }

}  // namespace game
