/*
 * Shows one of two mini maps and hides the other. Keys and buttons both lead to ViewMinimapA or
 * ViewMinimapB, and these to View, the one place where the objects change.
 */
#include "game/aids/MinimapSwitch.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/common/Refs.h"

namespace game {

void MinimapSwitch::Describe(engine::Fields& f) {
    f.Designer("minimapA", minimapA);
    f.Designer("minimapA_Camera", minimapA_Camera);
    f.Designer("minimapB", minimapB);
    f.Designer("minimapB_Camera", minimapB_Camera);
    f.Designer("buttonA", buttonA);
    f.Designer("buttonB", buttonB);
    f.Operation("ViewMinimapA", &MinimapSwitch::ViewMinimapA);
    f.Operation("ViewMinimapB", &MinimapSwitch::ViewMinimapB);
}

// A key goes through its button, so that the button's lock and its calls hold for the key too.
void MinimapSwitch::OnFrame() {
    const engine::Input& in = GetWorld().Module<engine::Input>();
    if (in.GetActionDown(engine::Action::MapTurn)) {
        // Without a button the view is switched directly, so the key still works.
        if (buttonA) buttonA->Click();
        else ViewMinimapA();
    }
    if (in.GetActionDown(engine::Action::MapNorth)) {
        if (buttonB) buttonB->Click();
        else ViewMinimapB();
    }
}

void MinimapSwitch::ViewMinimapA() { View(true); }

void MinimapSwitch::ViewMinimapB() { View(false); }

// One flag drives all four objects, so a map and its camera change together and choosing the map
// already shown changes nothing.
void MinimapSwitch::View(bool a) {
    ShowIfSet(minimapA, a);
    ShowIfSet(minimapA_Camera, a);
    ShowIfSet(minimapB, !a);
    ShowIfSet(minimapB_Camera, !a);
}

}  // namespace game
