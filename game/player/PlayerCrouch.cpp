/*
 * Switches the first-person controller between its own walk and run speeds and one crouched speed,
 * moving the camera by the same drop each way. OnBegin saves the speeds to go back to, OnFrame
 * turns a key press or a button tap into one toggle, and Crouch writes the result straight into
 * the controller.
 */
#include "game/player/PlayerCrouch.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/player/FirstPersonController.h"

namespace game {

void PlayerCrouch::Describe(engine::Fields& f) {
    f.Designer("button", button);
    f.Designer("crouch_Speed", crouch_Speed).Min(0);
    f.Designer("crouchDrop", crouchDrop).Min(0);
    f.RunTime("is_Crouching", is_Crouching);
}

// After the controller's own before-first-frame call has found its camera.
void PlayerCrouch::OnBegin() {
    mController = GetObject().Get<FirstPersonController>();
    if (!mController) return;
    mWalkSpeed = mController->m_WalkSpeed;
    mRunSpeed = mController->m_RunSpeed;
}

void PlayerCrouch::OnFrame() {
    bool pressed = GetWorld().Module<engine::Input>().GetActionDown(engine::Action::Crouch);
    if (button && button->Pressed) {
        button->Pressed = false;  // once a tap
        pressed = true;
    }
    if (pressed) Crouch(!is_Crouching);
}

void PlayerCrouch::Crouch(bool crouch) {
    // The camera drop is added to the current height, not set, so a repeated call must stop here
    // or the camera would sink again.
    if (crouch == is_Crouching) return;
    is_Crouching = crouch;
    FirstPersonController* c = mController;
    if (!c) return;
    c->m_WalkSpeed = crouch ? crouch_Speed : mWalkSpeed;
    c->m_RunSpeed = crouch ? crouch_Speed : mRunSpeed;
    const float dy = crouch ? -crouchDrop : crouchDrop;
    c->m_OriginalCameraPosition.y += dy;
    c->m_HeadBob.Setup(c->m_OriginalCameraPosition, c->m_StepInterval);
    if (c->m_Camera) c->m_Camera->localPosition.y += dy;
}

}  // namespace game
