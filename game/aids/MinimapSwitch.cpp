/*
 * Shows one mini map and hides the other, both operations going through View.
 */
#include "game/aids/MinimapSwitch.h"

#include "game/flow/Refs.h"

namespace game {

void MinimapSwitch::Describe(engine::Fields& f) {
    f.Designer("minimapA", minimapA);
    f.Designer("minimapA_Camera", minimapA_Camera);
    f.Designer("minimapB", minimapB);
    f.Designer("minimapB_Camera", minimapB_Camera);
    f.Operation("ViewMinimapA", &MinimapSwitch::ViewMinimapA);
    f.Operation("ViewMinimapB", &MinimapSwitch::ViewMinimapB);
}

void MinimapSwitch::ViewMinimapA() { View(true); }

void MinimapSwitch::ViewMinimapB() { View(false); }

// Display and camera change together, and the B pair gets the opposite of the A pair, so one call
// sets all four whatever was shown before.
void MinimapSwitch::View(bool a) {
    ShowIfSet(minimapA, a);
    ShowIfSet(minimapA_Camera, a);
    ShowIfSet(minimapB, !a);
    ShowIfSet(minimapB_Camera, !a);
}

}  // namespace game
