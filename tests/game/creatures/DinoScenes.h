#pragma once
// Small scenes for the dinosaur tests: flat ground with a navigation surface, the player (tagged
// "Player", with health, the controller the kill freezes and the main camera), the HUD, the
// cameras of the kill and the slow motion, and dinosaurs with every companion.
#include <string>

#include "SceneFixture.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavAgent.h"
#include "game/creatures/DinosaursController.h"
#include "game/player/HealthScript.h"

namespace dino_test {

using engine::Vec3;
using game::DinosaursController;
using game::DinosaursState;

// One dinosaur object; `fields` are extra DinosaursController fields ("\"is_Predator\": true").
inline std::string Dino(const std::string& name, Vec3 at, const std::string& fields = "") {
    auto num = [](float v) { return std::to_string(v); };
    return R"({"name": ")" + name + R"(", "tag": "Dinosaur", "position": [)" + num(at.x) + ", " + num(at.y) + ", " +
           num(at.z) + R"(], "components": [
      {"type": "NavAgent", "speed": 4, "acceleration": 40},
      {"type": "Animator", "parameters": [{"name": "Walk"}, {"name": "Run"}, {"name": "Scared"},
         {"name": "Attack", "kind": "Trigger"}, {"name": "Dead", "kind": "Trigger"}],
       "states": [{"name": "Idle", "loop": true}]},
      {"type": "DinosaursAnimator"},
      {"type": "AudioSource"},
      {"type": "DinosaursAudio", "scream_Clip": "scream", "die_Clip": "death_dino", "eaten_clip": "thud",
       "throat_clip": "roar_trex", "attack_Clips": ["roar_raptor"], "footsteps_Clips": ["footstep1"]},
      {"type": "DinosaursController", "deathCam": "DeathCam", "camPos": ")" +
           name + R"(/CamPos",
       "slowCam": "SlowCam", "attack_Point": ")" +
           name + R"(/AttackPoint",
       "bloodHitSmall": "templates/effects/Blood.json", "bloodHitBig": "templates/effects/Impact.json")" +
           (fields.empty() ? "" : ", " + fields) + R"(}],
     "children": [{"name": "CamPos", "position": [0, 3, -4], "rotation": [20, 0, 0]},
                  {"name": "AttackPoint", "shown": false}]})";
}

// The ground, the player far from everything, the HUD and cameras, then `objects`.
inline std::string Scene(const std::string& objects, const std::string& playerComponents = "") {
    return R"({"objects": [
  {"name": "Ground", "components": [{"type": "Terrain", "resolution": 33, "size": 64, "height": 0},
                                    {"type": "NavSurface", "tileSize": 64}]},
  {"name": "PLAYER", "tag": "Player", "position": [0, 0, 200], "components": [
     {"type": "HealthScript", "is_Player": true, "UIScreen": "HUD"})" +
           playerComponents + R"(],
   "children": [{"name": "Main Camera", "tag": "MainCamera", "position": [0, 1.6, 0], "rotation": [10, 30, 0],
                 "components": [{"type": "Camera"}]}]},
  {"name": "HUD", "tag": "UI"},
  {"name": "DeathCam", "shown": false},
  {"name": "SlowCam", "shown": false},
  )" + objects +
           R"(
]})";
}

struct Level {
    Level(SceneFixture& fixture, const std::string& objects, const std::string& playerComponents = "") : s(fixture) {
        s.Build(Scene(objects, playerComponents));
        player = s.world.Find("PLAYER");
        s.Frames(1);
    }
    DinosaursController& Dino(const char* name = "Dino") const {
        return *s.world.Find(name)->Get<DinosaursController>();
    }
    engine::NavAgent& Agent(const char* name = "Dino") const { return *s.world.Find(name)->Get<engine::NavAgent>(); }
    engine::Animator& Anim(const char* name = "Dino") const { return *s.world.Find(name)->Get<engine::Animator>(); }
    game::HealthScript& Health() const { return *player->Get<game::HealthScript>(); }
    // Puts the dinosaur at the middle of the ground and the player `d` units from it along x, so
    // that the next frame measures exactly `d` (the crowd moves agents after the frame's calls).
    void PlayerAt(float d, const char* name = "Dino") const {
        engine::NavAgent& a = Agent(name);
        a.Warp({0, 0, 0});
        a.SetVelocity({});
        player->SetPosition(a.GetObject().Position() + Vec3{d, 0, 0});
    }
    float Distance(const char* name = "Dino") const {
        return engine::Distance(s.world.Find(name)->Position(), player->Position());
    }
    SceneFixture& s;
    engine::Object* player;
};

}  // namespace dino_test
