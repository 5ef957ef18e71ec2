#pragma once
// The fixed names that scenes, animation controllers and components share. Every comparison
// with them is exact and case-sensitive: the tag "Player" and the object name "PLAYER" differ.
#include "engine/input/Input.h"

namespace game {

class Tags {
public:
    Tags() = default;
    static constexpr const char* LOOK_ROOT = "Look Root";
    static constexpr const char* ZOOM_CAMERA = "FP Camera";
    static constexpr const char* CROSSHAIR = "Crosshair";
    static constexpr const char* ARROW_TAG = "Arrow";
    static constexpr const char* AXE_TAG = "Axe";
    static constexpr const char* PLAYER_TAG = "Player";
    static constexpr const char* ANIMALS_TAG = "Animals";
    static constexpr const char* DINOSAUR_TAG = "Dinosaur";
    static constexpr const char* ENEMY_TAG = "Enemy";
    static constexpr const char* ENEMY2_TAG = "Enemy2";
    static constexpr const char* ENEMY3_TAG = "Enemy3";
};

// Parameter (and two clip) names of the animation controllers.
class AnimationTags {
public:
    AnimationTags() = default;
    static constexpr const char* ZOOM_IN_ANIM = "ZoomIn";
    static constexpr const char* ZOOM_OUT_ANIM = "ZoomOut";
    static constexpr const char* MELEE_TRIGGER = "Melee";
    static constexpr const char* SHOOT_TRIGGER = "Shoot";
    static constexpr const char* EMPTY_TRIGGER = "Empty";
    static constexpr const char* RELOAD_TRIGGER = "Reload";
    static constexpr const char* AIM_PARAMETER = "Aim";
    static constexpr const char* WALK_PARAMETER = "Walk";
    static constexpr const char* RUN_PARAMETER = "Run";
    static constexpr const char* ATTACK_TRIGGER = "Attack";
    static constexpr const char* DEAD_TRIGGER = "Dead";
    static constexpr const char* SCARED_PARAMETER = "Scared";
};

class Axis {
public:
    Axis() = default;
    static constexpr const char* HORIZONTAL = "Horizontal";
    static constexpr const char* VERTICAL = "Vertical";
};

class MouseAxis {
public:
    MouseAxis() = default;
    static constexpr const char* MOUSE_X = "Mouse X";
    static constexpr const char* MOUSE_Y = "Mouse Y";
};

// Tags compared or searched directly.
namespace tag {
constexpr const char* kMoneys = "Moneys";
constexpr const char* kUi = "UI";
constexpr const char* kGunSound = "GunSound";
constexpr const char* kEyes = "Eyes";
// The object whose camera draws the game; the player's death hides it.
constexpr const char* kMainCamera = "MainCamera";
}  // namespace tag

// Objects found by name.
namespace objectName {
constexpr const char* kPlayer = "PLAYER";
constexpr const char* kRun = "Run";
constexpr const char* kFixedJoystick = "Fixed Joystick";
constexpr const char* kStaminaBarL = "StaminaBarL";
constexpr const char* kStaminaBarR = "StaminaBarR";
constexpr const char* kAmmo = "ammo";
constexpr const char* kMagazine = "magazine";
}  // namespace objectName

// Clips played on clip players.
namespace clip {
constexpr const char* kMissionReveal = "MissionReveal";
constexpr const char* kPressedAnime = "PressedAnime";
}  // namespace clip

// Scenes loaded by name.
namespace scene {
constexpr const char* kMainMenu = "MainMenu";
constexpr const char* kLevelSelect = "LevelSelect";
constexpr const char* kDayHunt = "DayHunt";
constexpr const char* kNightHunt = "NightHunt";
constexpr const char* kStalkHunt = "StalkHunt";
constexpr const char* kReserve = "Reserve";
}  // namespace scene

// Keys of the preferences store; every value is a 32-bit integer.
namespace pref {
constexpr const char* kLevelsUnlocked = "levelsUnlocked";
constexpr const char* kMoneys = "Moneys";
constexpr const char* kCurrentWeapon = "CurrentWeapon";
constexpr const char* kHighScoreDayHunt = "HighScoreDayHunt";
constexpr const char* kHighScoreNightHunt = "HighScoreNightHunt";
}  // namespace pref

// The player data file, directly in the data folder.
constexpr const char* kPlayerDataFile = "playerInfo.dat";
// The kills kept as trophies, and the rounds bought in the shop, beside it.
constexpr const char* kTrophiesFile = "trophies.json";
constexpr const char* kGearFile = "gear.json";

// Keys the components read directly; pausing, jumping, sprinting and crouching are actions
// bound in content/input.json.
namespace key {
constexpr engine::Key kAddMoney = engine::Key::E;
constexpr engine::Key kTakeMoney = engine::Key::F;
}  // namespace key

}  // namespace game
