#include "game/player/MobileScript.h"

#include "engine/core/Object.h"
#include "game/flow/LookSettings.h"
#include "game/player/FirstPersonController.h"

namespace game {

void MobileScript::Describe(engine::Fields& f) {
    f.Designer("MoveJoystick", MoveJoystick);
    f.Designer("TouchField", TouchField);
}

void MobileScript::OnCreate() { mController = GetObject().Get<FirstPersonController>(); }

void MobileScript::OnInput() {
    if (!mController) return;
    if (MoveJoystick) mController->WalkAxis = MoveJoystick->Direction();
    if (!TouchField) return;
    TouchField->Refresh();
    mController->m_MouseLook.LookAxis = AdjustLook(LookDevice::Touch, TouchField->TouchDist);
}

}  // namespace game
