#include "game/player/FirstPersonController.h"

namespace game {

void MouseLook::Describe(engine::Fields& f) {
    f.Designer("XSensitivity", XSensitivity);
    f.Designer("YSensitivity", YSensitivity);
    f.Designer("clampVerticalRotation", clampVerticalRotation);
    f.Designer("MinimumX", MinimumX);
    f.Designer("MaximumX", MaximumX);
    f.Designer("smooth", smooth);
    f.Designer("smoothTime", smoothTime);
    f.Designer("LookAxis", LookAxis);
}

void HeadBob::Describe(engine::Fields& f) {
    f.Designer("HorizontalBobRange", HorizontalBobRange);
    f.Designer("VerticalBobRange", VerticalBobRange);
    f.Designer("VerticaltoHorizontalRatio", VerticaltoHorizontalRatio);
}

void JumpBob::Describe(engine::Fields& f) {
    f.Designer("BobDuration", BobDuration);
    f.Designer("BobAmount", BobAmount);
    f.RunTime("Offset", Offset);
}

void FirstPersonController::Describe(engine::Fields& f) {
    f.Designer("m_IsWalking", m_IsWalking);
    f.Designer("m_WalkSpeed", m_WalkSpeed);
    f.Designer("m_RunSpeed", m_RunSpeed);
    f.Designer("m_RunstepLenghten", m_RunstepLenghten);
    f.Designer("m_JumpSpeed", m_JumpSpeed);
    f.Designer("m_StickToGroundForce", m_StickToGroundForce);
    f.Designer("m_GravityMultiplier", m_GravityMultiplier);
    f.Designer("m_MouseLook", m_MouseLook);
    f.Designer("m_UseHeadBob", m_UseHeadBob);
    f.Designer("m_HeadBob", m_HeadBob);
    f.Designer("m_JumpBob", m_JumpBob);
    f.Designer("m_StepInterval", m_StepInterval);
    f.Designer("m_FootstepSounds", m_FootstepSounds);
    f.Designer("m_JumpSound", m_JumpSound);
    f.Designer("m_LandSound", m_LandSound);
    f.RunTime("m_Jump", m_Jump);
    f.RunTime("m_Input", m_Input);
    f.RunTime("m_MoveDir", m_MoveDir);
    f.RunTime("m_CollisionFlags", m_CollisionFlags);
    f.RunTime("m_PreviouslyGrounded", m_PreviouslyGrounded);
    f.RunTime("m_OriginalCameraPosition", m_OriginalCameraPosition);
    f.RunTime("m_StepCycle", m_StepCycle);
    f.RunTime("m_NextStep", m_NextStep);
    f.RunTime("m_Jumping", m_Jumping);
    f.RunTime("m_AudioSource", m_AudioSource);
    f.Designer("WalkAxis", WalkAxis);
}

}  // namespace game
