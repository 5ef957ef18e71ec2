#pragma once
// How the player's look turns for each device (the look part of the settings). A touch look area
// passes its finger's drag through AdjustLook; the mouse and the sticks, which meet in the input's
// look action, are scaled there (Input::mouseLookScale, stickLookScale, set by the settings).
#include "engine/math/Math.h"

namespace game {

enum class LookDevice { Mouse, Touch, Stick };

struct LookSettings {
    // Multipliers of the designed look speed (1: as designed); written by the settings.
    static float mouseSensitivity, touchSensitivity, stickSensitivity;
    // Pushing up looks down.
    static bool mouseInvertY, touchInvertY, stickInvertY;
};

// A device's look input (x turns right, y tilts up) as the player set it: times its
// sensitivity, y turned over when inverted.
engine::Vec2 AdjustLook(LookDevice device, engine::Vec2 look);

}  // namespace game
