/*
 * Passes presses and releases on to the input module, with `held` marking a press still to be
 * undone.
 */
#include "engine/ui/VirtualButton.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace engine {

void VirtualButton::Describe(Fields& f) {
    f.Designer("button", button);
    f.RunTime("held", held);
}

void VirtualButton::OnPointerDown(int, Vec2) {
    held = true;
    GetWorld().Module<engine::Input>().SetVirtualButton(button, true);
}

void VirtualButton::OnPointerUp(int, Vec2) { Release(); }

void VirtualButton::Release() {
    // Both the pointer's release and OnDisabled may come here.
    if (!held) return;
    held = false;
    GetWorld().Module<engine::Input>().SetVirtualButton(button, false);
}

}  // namespace engine
