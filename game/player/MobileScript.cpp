/*
 * Hands the walk and look input to the FirstPersonController on the same object, and does nothing
 * without one.
 */
#include "game/player/MobileScript.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/player/FirstPersonController.h"
#include "game/player/MoveInput.h"
#include "game/player/PlayClaim.h"

namespace game {

void MobileScript::Describe(engine::Fields& f) {
    f.Designer("MoveJoystick", MoveJoystick);
    f.Designer("TouchField", TouchField);
}

void MobileScript::OnCreate() { mController = GetObject().Get<FirstPersonController>(); }

void MobileScript::OnInput() {
    if (!mController) return;
    ClaimPlayIfSteering(GetObject());
    if (MoveJoystick) mController->WalkAxis = MoveInput(GetWorld().Module<engine::Input>(), *MoveJoystick);
    if (!TouchField) return;
    // Must come before the read: TouchDist could otherwise still hold the last frame's drag.
    TouchField->Refresh();
    mController->m_MouseLook.LookAxis = TouchField->TouchDist;
}

}  // namespace game
