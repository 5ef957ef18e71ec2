#include "game/player/MouseLook.h"

#include <cmath>

#include "engine/core/Object.h"

namespace game {

using engine::Quat;

void MouseLook::Describe(engine::Fields& f) {
    f.Designer("XSensitivity", XSensitivity).Min(0);
    f.Designer("YSensitivity", YSensitivity).Min(0);
    f.Designer("clampVerticalRotation", clampVerticalRotation);
    f.Designer("MinimumX", MinimumX).Range(-90, 90);
    f.Designer("MaximumX", MaximumX).Range(-90, 90);
    f.Designer("smooth", smooth);
    f.Designer("smoothTime", smoothTime).Min(0);
    f.Designer("LookAxis", LookAxis);
}

void MouseLook::Init(engine::Object& character, engine::Object* camera) {
    m_CharacterTargetRot = character.localRotation;
    mGivenCharacterRot = character.localRotation;
    m_CameraTargetRot = camera ? camera->localRotation : Quat::Identity();
}

void MouseLook::LookRotation(engine::Object& character, engine::Object* camera, float frameTime) {
    const float yRot = LookAxis.x * XSensitivity;
    const float xRot = LookAxis.y * YSensitivity;
    if (!(character.localRotation == mGivenCharacterRot)) m_CharacterTargetRot = character.localRotation;
    m_CharacterTargetRot = m_CharacterTargetRot * Quat::Euler(0, yRot, 0);
    // A positive pitch looks down: looking up is a negative turn about x.
    float pitchStep = -xRot;
    if (clampVerticalRotation) {
        // A stroke that carried the tilt past straight up or down would wrap round before the
        // clamp sees it and flip the view: it stops at the limit instead.
        const float pitch = PitchOf(m_CameraTargetRot);
        pitchStep = engine::Clamp(pitch + pitchStep, MinimumX, MaximumX) - pitch;
    }
    m_CameraTargetRot = m_CameraTargetRot * Quat::Euler(pitchStep, 0, 0);
    if (clampVerticalRotation) m_CameraTargetRot = ClampRotationAroundXAxis(m_CameraTargetRot);
    // The clamped target is not unit length; the objects take it normalised.
    const Quat characterTarget = m_CharacterTargetRot.Normalized();
    const Quat cameraTarget = m_CameraTargetRot.Normalized();
    if (smooth) {
        character.localRotation = engine::Slerp(character.localRotation, characterTarget, smoothTime * frameTime);
        if (camera) camera->localRotation = engine::Slerp(camera->localRotation, cameraTarget, smoothTime * frameTime);
    } else {
        character.localRotation = characterTarget;
        if (camera) camera->localRotation = cameraTarget;
    }
    mGivenCharacterRot = character.localRotation;
}

float MouseLook::PitchOf(Quat q) {
    return 114.59156f * std::atan(q.x / q.w);  // twice the half angle, in degrees
}

Quat MouseLook::ClampRotationAroundXAxis(Quat q) const {
    q.x /= q.w;
    q.y /= q.w;
    q.z /= q.w;
    q.w = 1;
    float angleX = 114.59156f * std::atan(q.x);  // twice the half angle, in degrees
    angleX = engine::Clamp(angleX, MinimumX, MaximumX);
    q.x = engine::Tan(0.008726646f * angleX);
    return q;
}

}  // namespace game
