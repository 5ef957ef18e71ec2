#pragma once
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/physics/CharacterController.h"
#include "game/player/CameraBob.h"
#include "game/player/MouseLook.h"
#include "game/player/Wading.h"

namespace game {

// The player's mover and view in the touch setup. Every physics step it walks or runs the
// character controller by its walk input, keeps it on the ground, jumps and falls, counts steps
// for the footstep sounds and bobs the camera; every frame it turns and tilts by its look input.
// PlayerFreeze switches it off, with the rest of the setup, to freeze the player.
class FirstPersonController : public engine::Component, public engine::ControllerHitListener {
public:
    static constexpr const char* kType = "FirstPersonController";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnBegin() override;
    void OnFrame() override;
    void OnStep() override;
    void OnControllerHit(const engine::ControllerHit& hit) override;

    bool m_IsWalking = false;
    float m_WalkSpeed = 0;  // units/s
    float m_RunSpeed = 0;   // units/s
    float m_RunstepLenghten = 0;
    float m_JumpSpeed = 0;           // units/s
    float m_StickToGroundForce = 0;  // units/s downward while grounded
    float m_GravityMultiplier = 0;
    MouseLook m_MouseLook;
    bool m_UseHeadBob = false;
    HeadBob m_HeadBob;
    JumpBob m_JumpBob;
    float m_StepInterval = 0;  // step-cycle distance between footsteps
    std::vector<const engine::AudioClip*> m_FootstepSounds;
    const engine::AudioClip* m_JumpSound = nullptr;
    const engine::AudioClip* m_LandSound = nullptr;
    engine::Ref<engine::Object> m_Camera;
    bool m_Jump = false;
    engine::Vec2 m_Input;
    engine::Vec3 m_MoveDir;  // units/s
    engine::Ref<engine::CharacterController> m_CharacterController;
    int m_CollisionFlags = 0;
    bool m_PreviouslyGrounded = false;
    engine::Vec3 m_OriginalCameraPosition;
    float m_StepCycle = 0;
    float m_NextStep = 0;
    bool m_Jumping = false;
    engine::Ref<engine::AudioSource> m_AudioSource;
    engine::Vec2 WalkAxis;  // x right, y forward, each -1..1

private:
    void RotateView();
    float GetInput();
    void ProgressStepCycle(float speed);
    void PlayFootStepAudio();
    void PlayLandingSound();
    void PlayJumpSound();
    void UpdateCameraPosition(float speed);
    bool Grounded() const { return m_CharacterController && m_CharacterController->IsGrounded(); }

    Wading mWading;
};

}  // namespace game
