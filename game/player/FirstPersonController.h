#pragma once
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"

namespace game {

// The look part of the first-person controller: turns the player and tilts the camera.
struct MouseLook {
    float XSensitivity = 2;          // degrees of turn per unit of look input
    float YSensitivity = 2;          // degrees of tilt per unit of look input
    bool clampVerticalRotation = true;
    float MinimumX = -90;            // degrees
    float MaximumX = 90;             // degrees
    bool smooth = false;
    float smoothTime = 5;            // easing rate per second
    engine::Quat m_CharacterTargetRot;
    engine::Quat m_CameraTargetRot;
    engine::Vec2 LookAxis;           // x turns, y tilts

    void Describe(engine::Fields& f);
};

// Camera bob while walking: offsets along a curve, one cycle per `m_StepInterval` of travel.
struct HeadBob {
    float HorizontalBobRange = 0.1f;  // units
    float VerticalBobRange = 0.1f;    // units
    float VerticaltoHorizontalRatio = 2;
    void Describe(engine::Fields& f);
};

// Camera dip after a landing.
struct JumpBob {
    float BobDuration = 0.2f;         // seconds down, then as long back
    float BobAmount = 0.1f;           // units
    float Offset = 0;                 // run time: current vertical offset
    void Describe(engine::Fields& f);
};

// The player's mover and view in the touch setup. Others switch it off to freeze the player.
class FirstPersonController : public engine::Component {
public:
    static constexpr const char* kType = "FirstPersonController";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;

    bool m_IsWalking = false;
    float m_WalkSpeed = 0;               // units/s
    float m_RunSpeed = 0;                // units/s
    float m_RunstepLenghten = 0;
    float m_JumpSpeed = 0;               // units/s
    float m_StickToGroundForce = 0;      // units/s downward while grounded
    float m_GravityMultiplier = 0;
    MouseLook m_MouseLook;
    bool m_UseHeadBob = false;
    HeadBob m_HeadBob;
    JumpBob m_JumpBob;
    float m_StepInterval = 0;            // step-cycle distance between footsteps
    std::vector<const engine::AudioClip*> m_FootstepSounds;
    const engine::AudioClip* m_JumpSound = nullptr;
    const engine::AudioClip* m_LandSound = nullptr;
    bool m_Jump = false;
    engine::Vec2 m_Input;
    engine::Vec3 m_MoveDir;
    int m_CollisionFlags = 0;
    bool m_PreviouslyGrounded = false;
    engine::Vec3 m_OriginalCameraPosition;
    float m_StepCycle = 0;
    float m_NextStep = 0;
    bool m_Jumping = false;
    engine::AudioSource* m_AudioSource = nullptr;
    engine::Vec2 WalkAxis;               // x right, y forward, each -1..1
};

}  // namespace game
