#pragma once
// How a weapon aims, fires and what it shoots; shared by the weapon handler and the attack.

namespace game {

enum class WeaponAim { NONE, SELF_AIM, AIM };
enum class WeaponFireType { SINGLE, MULTIPLE, RAPID };
enum class WeaponBulletType { BULLET, ARROW, SPEAR, NONE };

inline constexpr const char* kWeaponAimNames[] = {"NONE", "SELF_AIM", "AIM"};
inline constexpr const char* kWeaponFireTypeNames[] = {"SINGLE", "MULTIPLE", "RAPID"};
inline constexpr const char* kWeaponBulletTypeNames[] = {"BULLET", "ARROW", "SPEAR", "NONE"};

}  // namespace game
