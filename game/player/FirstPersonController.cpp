/*
 * Drives a walking player from two callbacks. OnFrame turns the view, holds a jump press in m_Jump
 * and handles landings; OnStep builds a velocity in m_MoveDir from input, ground slope, jumping
 * and gravity, and moves the character controller by it. The velocity that results then paces the
 * footstep sounds and the head bob. OnBegin must come first, as it finds the controller, camera
 * and audio source and records the camera's resting position; OnStep does nothing without a
 * controller.
 */
#include "game/player/FirstPersonController.h"

#include <utility>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "game/common/InputNames.h"

namespace game {

using engine::Vec3;

namespace {
constexpr const char* kMainCameraTag = "MainCamera";
// Share of the player's velocity given to a loose body it walks into, as an impulse.
constexpr float kPushFactor = 0.1f;
// Step-cycle distance that a landing puts before the next footstep.
constexpr float kLandingStepPause = 0.5f;
}  // namespace

void FirstPersonController::Describe(engine::Fields& f) {
    f.Designer("m_IsWalking", m_IsWalking);
    f.Designer("m_WalkSpeed", m_WalkSpeed).Min(0);
    f.Designer("m_RunSpeed", m_RunSpeed).Min(0);
    f.Designer("m_RunstepLenghten", m_RunstepLenghten).Min(0);
    f.Designer("m_JumpSpeed", m_JumpSpeed).Min(0);
    f.Designer("m_StickToGroundForce", m_StickToGroundForce).Min(0);
    f.Designer("m_GravityMultiplier", m_GravityMultiplier).Min(0);
    f.Designer("m_MouseLook", m_MouseLook);
    f.Designer("m_UseHeadBob", m_UseHeadBob);
    f.Designer("m_HeadBob", m_HeadBob);
    f.Designer("m_JumpBob", m_JumpBob);
    f.Designer("m_StepInterval", m_StepInterval).Min(0);
    f.Designer("m_FootstepSounds", m_FootstepSounds);
    f.Designer("m_JumpSound", m_JumpSound);
    f.Designer("m_LandSound", m_LandSound);
    f.RunTime("m_Camera", m_Camera);
    f.RunTime("m_Jump", m_Jump);
    f.RunTime("m_Input", m_Input);
    f.RunTime("m_MoveDir", m_MoveDir);
    f.RunTime("m_CharacterController", m_CharacterController);
    f.RunTime("m_CollisionFlags", m_CollisionFlags);
    f.RunTime("m_PreviouslyGrounded", m_PreviouslyGrounded);
    f.RunTime("m_OriginalCameraPosition", m_OriginalCameraPosition);
    f.RunTime("m_StepCycle", m_StepCycle);
    f.RunTime("m_NextStep", m_NextStep);
    f.RunTime("m_Jumping", m_Jumping);
    f.RunTime("m_AudioSource", m_AudioSource);
    f.Designer("WalkAxis", WalkAxis);
}

void FirstPersonController::OnBegin() {
    engine::Object& self = GetObject();
    m_CharacterController = self.Get<engine::CharacterController>();
    mWading.Begin(GetWorld());
    m_Camera = GetWorld().FindWithTag(kMainCameraTag);
    // Taken before any bob moves the camera: it is the centre of the head bob and the height
    // restored when standing or in the air.
    if (m_Camera) m_OriginalCameraPosition = m_Camera->localPosition;
    m_HeadBob.Setup(m_OriginalCameraPosition, m_StepInterval);
    m_StepCycle = 0;
    m_NextStep = 0;
    m_Jumping = false;
    m_AudioSource = self.Get<engine::AudioSource>();
    m_MouseLook.Init(self, m_Camera);
}

void FirstPersonController::OnFrame() {
    RotateView();
    // A press waits for the next physics step that can use it.
    if (!m_Jump) m_Jump = GetButtonDown(GetWorld().Module<engine::Input>(), buttonName::kJump);
    const bool grounded = Grounded();
    if (!m_PreviouslyGrounded && grounded) {
        // A dip still running is stopped first, or two sequences would write m_JumpBob.Offset in
        // turn.
        Stop("JumpBob");
        Begin(m_JumpBob.DoBobCycle(GetWorld()), "JumpBob");
        PlayLandingSound();
        m_MoveDir.y = 0;
        m_Jumping = false;
    }
    // Walked off an edge: the fall starts from rest.
    if (!grounded && !m_Jumping && m_PreviouslyGrounded) m_MoveDir.y = 0;
    m_PreviouslyGrounded = grounded;
}

void FirstPersonController::OnStep() {
    if (!m_CharacterController) return;
    engine::World& world = GetWorld();
    engine::Object& self = GetObject();
    const float dt = float(world.FrameTime());
    const float speed = GetInput();
    Vec3 desired = self.Forward() * m_Input.y + self.Right() * m_Input.x;

    // Follow the ground under the player: move along its plane.
    engine::RaycastHit hit;
    Vec3 normal;
    if (world.Module<engine::PhysicsWorld>().SphereCast(self.Position(), m_CharacterController->radius, {0, -1, 0}, hit,
                                                        m_CharacterController->height / 2, engine::kAllLayers,
                                                        engine::QueryTriggers::Ignore))
        normal = hit.normal;
    // Takes away the part of the direction that points along the ground normal, then brings the
    // length back to 1. Input length is lost here: (0, 0.5) moves as fast as (0, 1).
    desired = (desired - normal * engine::Dot(desired, normal)).Normalized();

    // y is left out, as it carries the fall or jump speed from step to step.
    m_MoveDir.x = desired.x * speed;
    m_MoveDir.z = desired.z * speed;
    if (m_CharacterController->IsGrounded()) {
        // A constant downward push keeps the controller touching the ground; a jump replaces it.
        m_MoveDir.y = -m_StickToGroundForce;
        if (m_Jump) {
            m_MoveDir.y = m_JumpSpeed;
            PlayJumpSound();
            m_Jump = false;
            m_Jumping = true;
        }
    } else {
        // Gravity builds up over the steps: at -10, with a multiplier of 2 and a step of 0.02 s, y
        // drops by 0.4 each time.
        m_MoveDir += world.Module<engine::PhysicsWorld>().Gravity() * m_GravityMultiplier * dt;
    }
    // m_MoveDir is a velocity, so the step time scales it to a distance. The move comes before the
    // next two calls because both read the velocity it leaves in the controller.
    m_CollisionFlags = m_CharacterController->Move(mWading.Limit(*m_CharacterController, m_MoveDir * dt));
    ProgressStepCycle(speed);
    UpdateCameraPosition(speed);
}

void FirstPersonController::OnControllerHit(const engine::ControllerHit& hit) {
    // The flags of the move that touched it (m_CollisionFlags takes them when the move returns):
    // a body touched only from below is one the player stands on.
    if (hit.controller->collisionFlags == engine::CollisionFlags::Below) return;
    // Scenery without a body and kinematic bodies, which impulses do not move, are left alone.
    if (!hit.body || hit.body->isKinematic) return;
    hit.body->AddImpulseAtPoint(hit.controller->Velocity() * kPushFactor, hit.point);
}

void FirstPersonController::RotateView() {
    m_MouseLook.LookRotation(GetObject(), m_Camera, float(GetWorld().FrameTime()));
}

float FirstPersonController::GetInput() {
    const float speed = m_IsWalking ? m_WalkSpeed : m_RunSpeed;
    m_Input = WalkAxis;
    // Shortens diagonals, (1, 1) to about (0.71, 0.71), and leaves shorter input as it is.
    if (m_Input.SqrLength() > 1) m_Input = m_Input.Normalized();
    return speed;
}

void FirstPersonController::ProgressStepCycle(float speed) {
    const Vec3 velocity = m_CharacterController->Velocity();
    if (velocity.SqrLength() > 0 && (m_Input.x != 0 || m_Input.y != 0)) {
        // Walking at 5 units/s with speed 5 adds 10 a second, so an interval of 5 gives a step
        // about every 0.5 s.
        m_StepCycle += (velocity.Length() + speed * (m_IsWalking ? 1.0f : m_RunstepLenghten)) *
                       float(GetWorld().FrameTime());
    }
    if (!(m_StepCycle > m_NextStep)) return;
    m_NextStep = m_StepCycle + m_StepInterval;
    PlayFootStepAudio();
}

void FirstPersonController::PlayFootStepAudio() {
    if (!Grounded() || !m_AudioSource || m_FootstepSounds.empty()) return;
    // With one clip there is nothing to pick from position 1 up, so it is played directly.
    if (m_FootstepSounds.size() == 1) {
        m_AudioSource->clip = m_FootstepSounds[0];
        m_AudioSource->PlayOneShot(m_AudioSource->clip);
        return;
    }
    // Never the clip in position 0: the one played last moves there, so none sounds twice in a row.
    const int n = GetWorld().Rand().Range(1, int(m_FootstepSounds.size()));
    m_AudioSource->clip = m_FootstepSounds[std::size_t(n)];
    m_AudioSource->PlayOneShot(m_AudioSource->clip);
    // The source's clip field holds the chosen clip, so position n can be overwritten before
    // position 0 takes it.
    m_FootstepSounds[std::size_t(n)] = m_FootstepSounds[0];
    m_FootstepSounds[0] = m_AudioSource->clip;
}

void FirstPersonController::PlayLandingSound() {
    if (m_AudioSource) {
        m_AudioSource->clip = m_LandSound;
        m_AudioSource->Play();
    }
    // At a cycle of 12 the next step waits until 12.5 is passed, which keeps a footstep from
    // sounding on top of the landing.
    m_NextStep = m_StepCycle + kLandingStepPause;
}

void FirstPersonController::PlayJumpSound() {
    if (!m_AudioSource) return;
    m_AudioSource->clip = m_JumpSound;
    m_AudioSource->Play();
}

void FirstPersonController::UpdateCameraPosition(float speed) {
    if (!m_UseHeadBob || !m_Camera) return;
    const Vec3 velocity = m_CharacterController->Velocity();
    Vec3 position = m_Camera->localPosition;
    if (velocity.Length() > 0 && m_CharacterController->IsGrounded()) {
        // The same sum as in ProgressStepCycle; change both together or the bob drifts from the
        // footsteps.
        const float pace = velocity.Length() + speed * (m_IsWalking ? 1.0f : m_RunstepLenghten);
        m_Camera->localPosition = m_HeadBob.DoHeadBob(pace, float(GetWorld().FrameTime()));
        position = m_Camera->localPosition;
        position.y = m_Camera->localPosition.y - m_JumpBob.Offset;
    } else {
        // Standing or in the air, the height returns to rest less the dip, while the sideways
        // offset stays where the bob left it.
        position.y = m_OriginalCameraPosition.y - m_JumpBob.Offset;
    }
    m_Camera->localPosition = position;
}

}  // namespace game
