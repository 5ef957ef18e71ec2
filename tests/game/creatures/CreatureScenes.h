#pragma once
// Small scenes for the creature tests: a content folder of their own (two short sounds and a
// few templates), flat ground with a navigation surface, a player and animals.
#include <string>

#include "SceneFixture.h"
#include "engine/core/Object.h"

namespace creature_test {

// A temporary content folder: build list, sounds and the templates `Deer`, `Boar`, `Cannibal`,
// the blood effects `SmallBlood` and `BigBlood` (plain objects of those names), and the objective
// dinosaurs `Raptor` and `Trex`.
class CreatureContent {
public:
    CreatureContent() {
        WriteText(dir.Path() / "build.json", R"({"scenes": ["Empty"]})");
        WriteText(dir.Path() / "sounds.json", R"({"sounds": [
  {"name": "test_scream", "length": 0.05, "wave": "sine", "frequency": 880},
  {"name": "test_die", "length": 0.05, "wave": "sine", "frequency": 220},
  {"name": "test_attack", "length": 0.05, "wave": "sine", "frequency": 330}]})");
        for (const char* name : {"Deer", "Rabbit", "Boar", "Cannibal", "SmallBlood", "BigBlood"})
            WriteText(dir.Path() / "templates" / (std::string(name) + ".json"),
                      std::string(R"({"name": ")") + name + R"("})");
        // Objective dinosaurs, switched off: the spawners' tests only count and place them.
        for (const char* name : {"Raptor", "Trex"})
            WriteText(
                dir.Path() / "templates" / (std::string(name) + ".json"),
                std::string(R"({"name": ")") + name +
                    R"(", "components": [{"type": "DinosaursController", "enabled": false, "is_Target": true}]})");
    }
    const std::filesystem::path& Path() const { return dir.Path(); }

private:
    TempDir dir;
};

// Flat ground 48 m wide with its navigation mesh.
inline std::string Ground() {
    return R"({"name": "Ground", "components": [{"type": "Terrain", "resolution": 25, "size": 48, "height": 0},
                                         {"type": "NavSurface", "tileSize": 48}]})";
}

inline std::string Player(float x = 20, float z = 20) {
    return R"({"name": "Player", "tag": "Player", "position": [)" + std::to_string(x) + ", 0, " + std::to_string(z) +
           "]}";
}

// An animal at (x, 0, z) with a hearing volume; `fields` are extra AnimalsController values.
inline std::string Animal(std::string name, float x, float z, std::string fields = "") {
    return R"({"name": ")" + name + R"(", "tag": "Animals", "position": [)" + std::to_string(x) + ", 0, " +
           std::to_string(z) + R"(], "components": [
  {"type": "NavAgent"},
  {"type": "Animator", "parameters": [
     {"name": "Walk", "kind": "Bool"}, {"name": "Run", "kind": "Bool"}, {"name": "Scared", "kind": "Bool"},
     {"name": "Attack", "kind": "Trigger"}, {"name": "Dead", "kind": "Trigger"}],
   "states": [{"name": "Idle", "loop": true}]},
  {"type": "AnimalsAnimator"},
  {"type": "AudioSource"},
  {"type": "AnimalsAudio", "scream_Clip": "test_scream", "die_Clip": "test_die", "attack_Clips": ["test_attack"]},
  {"type": "SphereCollider", "isTrigger": true, "radius": 1},
  {"type": "AnimalsController", "bloodHitSmall": "templates/SmallBlood.json",
   "bloodHitBig": "templates/BigBlood.json", "patrol_Radius_Min": 4, "patrol_Radius_Max": 8)" +
           (fields.empty() ? "" : ", " + fields) + "}]}";
}

inline std::string Scene(std::initializer_list<std::string> objects) {
    std::string text = R"({"objects": [)";
    bool first = true;
    for (const std::string& o : objects) {
        if (!first) text += ",\n";
        text += o;
        first = false;
    }
    return text + "]}";
}

// Objects of the world with this name.
inline int Count(SceneFixture& s, std::string_view name) {
    int n = 0;
    s.world.EachObject([&](engine::Object& o) { n += o.name == name; });
    return n;
}

}  // namespace creature_test
