#pragma once
// Scene text for the player tests: a floor and the players of the three setups.
#include <string>

namespace playerscenes {

// A 60 × 60 floor, its top at height 0.
inline const char* kFloor =
    R"({"name": "Ground", "components": [{"type": "BoxCollider", "size": [60, 1, 60], "center": [0, -0.5, 0]}]})";

// The touch setup's mover, standing at the origin (its capsule centre 1 above the floor).
inline std::string TouchPlayer(const std::string& position = "[0, 1.02, 0]") {
    return R"({"name": "PLAYER", "tag": "Player", "position": )" + position + R"(, "components": [
      {"type": "CharacterController"},
      {"type": "FirstPersonController", "m_IsWalking": true, "m_WalkSpeed": 5, "m_RunSpeed": 10,
       "m_RunstepLenghten": 0.7, "m_JumpSpeed": 10, "m_StickToGroundForce": 10, "m_GravityMultiplier": 2,
       "m_UseHeadBob": true, "m_StepInterval": 5, "m_FootstepSounds": ["footstep1", "footstep2"],
       "m_JumpSound": "jump", "m_LandSound": "land"},
      {"type": "AudioSource"}],
     "children": [{"name": "Main Camera", "tag": "MainCamera", "position": [0, 0.8, 0]}]})";
}

// The keyboard setup: feet at the origin, the camera root as first child.
inline std::string KeyboardPlayer(const std::string& movement = R"({"type": "PlayerMovement"})") {
    return R"({"name": "PLAYER", "tag": "Player", "position": [0, 0.02, 0], "components": [
      {"type": "CharacterController", "center": [0, 1, 0]}, )" +
           movement + R"(,
      {"type": "PlayerSprintAndCrouch"}, {"type": "PlayerStats"}],
     "children": [
       {"name": "Look Root", "position": [0, 1.6, 0], "children": [{"name": "Main Camera", "tag": "MainCamera"}]},
       {"name": "Feet", "components": [{"type": "AudioSource"},
         {"type": "PlayerFootsteps", "footstep_Clip": ["footstep1", "footstep2"]}]}]})";
}

inline std::string Scene(std::initializer_list<std::string> objects) {
    std::string s = R"({"objects": [)";
    bool first = true;
    for (auto& o : objects) {
        s += (first ? "" : ", ") + o;
        first = false;
    }
    return s + "]}";
}

}  // namespace playerscenes
