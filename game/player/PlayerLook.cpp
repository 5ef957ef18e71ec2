/*
 * Passes one look movement a frame to the MouseLook, which works on the player and the camera
 * object. OnBegin has to run first, because it fills in a missing camera object before handing it
 * to Init.
 */
#include "game/player/PlayerLook.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/common/InputNames.h"
#include "game/common/Names.h"
#include "game/player/PlayClaim.h"

namespace game {

void PlayerLook::Describe(engine::Fields& f) {
    f.Designer("m_MouseLook", m_MouseLook);
    f.Designer("cameraObject", cameraObject);
    f.Designer("TouchField", TouchField);
}

void PlayerLook::OnBegin() {
    if (!cameraObject) cameraObject = GetWorld().FindWithTag("MainCamera");
    m_MouseLook.Init(GetObject(), cameraObject);
}

void PlayerLook::OnFrame() {
    engine::Input& in = GetWorld().Module<engine::Input>();
    ClaimPlayIfSteering(GetObject());
    if (TouchField) TouchField->Refresh();  // this frame's drag, wherever the area comes in the frame
    // A look area that is set replaces the mouse completely, even in a frame without a drag.
    m_MouseLook.LookAxis = TouchField ? TouchField->TouchDist
                                      : engine::Vec2{GetAxis(in, MouseAxis::MOUSE_X), GetAxis(in, MouseAxis::MOUSE_Y)};
    m_MouseLook.LookRotation(GetObject(), cameraObject, float(GetWorld().FrameTime()));
}

}  // namespace game
