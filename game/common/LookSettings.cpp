/*
 * Holds the look settings, one set for the whole program, and applies those of the given device to
 * a look vector.
 */
#include "game/common/LookSettings.h"

namespace game {

float LookSettings::mouseSensitivity = 1;
float LookSettings::touchSensitivity = 1;
float LookSettings::stickSensitivity = 1;
bool LookSettings::mouseInvertY = false;
bool LookSettings::touchInvertY = false;
bool LookSettings::stickInvertY = false;

engine::Vec2 AdjustLook(LookDevice device, engine::Vec2 look) {
    // The mouse values stay for a device that is neither Touch nor Stick.
    float scale = LookSettings::mouseSensitivity;
    bool invert = LookSettings::mouseInvertY;
    if (device == LookDevice::Touch) {
        scale = LookSettings::touchSensitivity;
        invert = LookSettings::touchInvertY;
    } else if (device == LookDevice::Stick) {
        scale = LookSettings::stickSensitivity;
        invert = LookSettings::stickInvertY;
    }
    // With scale 2 and invert on, (3, 4) becomes (6, -8).
    return {look.x * scale, (invert ? -look.y : look.y) * scale};
}

}  // namespace game
