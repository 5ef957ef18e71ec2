#pragma once
#include "engine/core/Fields.h"
#include "engine/math/Math.h"

namespace engine {
class Object;
}

namespace game {

// The look part of the first-person controller: a look input turns the player about the vertical
// axis and tilts the camera about its sideways axis.
struct MouseLook {
    float XSensitivity = 2;  // degrees of turn per unit of look input
    float YSensitivity = 2;  // degrees of tilt per unit of look input
    bool clampVerticalRotation = true;
    float MinimumX = -90;  // degrees (negative looks up)
    float MaximumX = 90;   // degrees (positive looks down)
    bool smooth = false;
    float smoothTime = 5;  // easing rate per second
    engine::Quat m_CharacterTargetRot;
    engine::Quat m_CameraTargetRot;
    engine::Vec2 LookAxis;  // x turns right, y tilts up

    void Describe(engine::Fields& f);
    // Takes the current local rotations as the targets.
    void Init(engine::Object& character, engine::Object* camera);
    // Applies this frame's look input once (not scaled by the frame time; easing is).
    void LookRotation(engine::Object& character, engine::Object* camera, float frameTime);
    // Keeps the tilt of a rotation about x within MinimumX..MaximumX.
    engine::Quat ClampRotationAroundXAxis(engine::Quat q) const;
    // The tilt about x of a rotation, degrees in (-180, 180], as the clamp measures it.
    static float PitchOf(engine::Quat q);

private:
    // The character's rotation as the last look left it: any other means it was turned from
    // outside (a script placing the player), and the look turns on from there.
    engine::Quat mGivenCharacterRot;
};

}  // namespace game
