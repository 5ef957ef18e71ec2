#pragma once
// The behaviour states of dinosaurs and animals.

namespace game {

enum class DinosaursState { PATROL, CHASE, ATTACK, KILL, SCARED };
enum class AnimalsState { PATROL, SCARED };

inline constexpr const char* kDinosaursStateNames[] = {"PATROL", "CHASE", "ATTACK", "KILL", "SCARED"};
inline constexpr const char* kAnimalsStateNames[] = {"PATROL", "SCARED"};

}  // namespace game
