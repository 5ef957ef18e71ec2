#pragma once
// A small armed player for the weapon tests: a camera at (0, 1, 0) looking along +z, the five
// combat buttons and the switch button (each with its "PressedAnime" clip), the HUD labels, the
// crosshair, the scope overlay and the weapon camera, and weapons whose animators hold the
// weapon parameters without states, so that a fired trigger stays set until the test takes it.
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "TestFiles.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/render/Camera.h"
#include "engine/ui/Ui.h"
#include "game/player/FixedButton.h"
#include "game/weapons/PlayerAttack.h"
#include "game/weapons/WeaponHandler.h"

namespace weapon_test {

// Content with the effect templates the player's attack copies and an arrow.
class WeaponContent {
public:
    WeaponContent() {
        // As the game's: rays pass through trigger volumes (a creature's hearing sphere).
        WriteText(dir.Path() / "build.json", R"({"queriesHitTriggers": false, "scenes": ["Empty"]})");
        WriteText(dir.Path() / "templates/Sparks.json", R"({"name": "Sparks"})");
        WriteText(dir.Path() / "templates/Impact.json", R"({"name": "Impact"})");
        WriteText(dir.Path() / "templates/Trail.json",
                  R"({"name": "Trail", "components": [{"type": "LineRenderer"}]})");
        WriteText(dir.Path() / "templates/Arrow.json", R"({"name": "Arrow", "components": [
            {"type": "RigidBody", "useGravity": false}, {"type": "SphereCollider", "radius": 0.05, "isTrigger": true},
            {"type": "ArrowBowScript"}]})");
    }
    const std::filesystem::path& Path() const { return dir.Path(); }

private:
    TempDir dir;
};

// A weapon child of the player; `fields` are extra WeaponHandler values (", \"damage\": 30").
inline std::string Weapon(const std::string& name, const std::string& fields = "", bool shown = true,
                          const std::string& animator = "") {
    const std::string parameters = R"("parameters": [{"name": "Shoot", "kind": "Trigger"},
        {"name": "Empty", "kind": "Trigger"}, {"name": "Reload", "kind": "Trigger"},
        {"name": "Melee", "kind": "Trigger"}, {"name": "Aim"}])";
    return R"({"name": ")" + name + R"(", "shown": )" + (shown ? "true" : "false") +
           R"(, "components": [{"type": "Animator", )" + parameters + animator + R"(},
        {"type": "WeaponHandler", "ShootPoint": "Player/)" +
           name + R"(/Muzzle", "playerAttack": "Player")" + fields +
           R"(}], "children": [{"name": "Muzzle", "position": [0.2, -0.2, 0.5]}]})";
}

inline std::string Button(const std::string& name, bool shown = true, const std::string& key = "") {
    return R"({"name": ")" + name + R"(", "shown": )" + (shown ? "true" : "false") +
           R"(, "components": [{"type": "FixedButton")" + (key.empty() ? "" : R"(, "key": ")" + key + "\"") +
           R"(}, {"type": "ClipPlayer", "clips": [{"name": "PressedAnime", "length": 0.2}]}]})";
}

struct Loadout {
    std::vector<std::string> weapons = {Weapon("Pistol")};
    std::string manager = R"("weapons": ["Player/Pistol"])";  // WeaponManager fields
    std::string playerComponents;                             // more components on the player
    std::string attack;                                       // more PlayerAttack fields
    std::string world;                                        // more root objects, comma first
    std::string aimKey, notAimKey, switchKey;                 // FixedButton keys
};

inline std::string Scene(const Loadout& s) {
    std::string weapons;
    for (const std::string& w : s.weapons) weapons += ", " + w;
    return R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "ammo", "components": [{"type": "Text"}]},
    {"name": "magazine", "components": [{"type": "Text"}]},
    {"name": "Crosshair", "tag": "Crosshair"},
    {"name": "Scope", "shown": false},
    )" + Button("Fire") +
           ", " + Button("Reload") + ", " + Button("Melee") + ", " + Button("Aim", true, s.aimKey) + ", " +
           Button("NotAim", false, s.notAimKey) + ", " + Button("Switch", true, s.switchKey) + R"(]},
  {"name": "Player", "tag": "Player", "components": [
    {"type": "WeaponManager", )" +
           s.manager + R"(},
    {"type": "PlayerAttack", "ActionButton": "Canvas/Fire", "ReloadButton": "Canvas/Reload",
     "MeleeButton": "Canvas/Melee", "AimButton": "Canvas/Aim", "NotAimButton": "Canvas/NotAim",
     "ScopeOverlay": "Canvas/Scope", "WeaponCamera": "Player/WeaponCamera", "MainCamera": "Player/Eye",
     "hitParticles": "templates/Sparks.json", "gunImpact": "templates/Impact.json",
     "bulletTrail": "templates/Trail.json")" +
           s.attack + "}" + s.playerComponents + R"(],
   "children": [
    {"name": "Eye", "tag": "MainCamera", "position": [0, 1, 0], "components": [{"type": "Camera", "fieldOfView": 60}]},
    {"name": "WeaponCamera", "components": [{"type": "Camera", "depth": 1}]})" +
           weapons + "]}" + s.world + "]}";
}

// Targets 10 m in front of the camera.
inline const char* kRock = R"(, {"name": "Rock", "position": [0, 1, 10], "components": [
    {"type": "BoxCollider", "size": [4, 4, 1]}]})";
inline const char* kDinosaur = R"(, {"name": "Raptor", "position": [0, 0, 10], "components": [
    {"type": "DinosaursController"}], "children": [
    {"name": "Body", "children": [{"name": "Leg", "tag": "Dinosaur", "position": [0, 1, 0],
      "components": [{"type": "SphereCollider", "radius": 0.5}]}]}]})";
// A dinosaur 1.5 m beside the line of fire, its 2 m hearing sphere across it.
inline const char* kDinosaurBeside =
    R"(, {"name": "Raptor", "tag": "Dinosaur", "position": [1.5, 1, 10], "components": [
    {"type": "SphereCollider", "radius": 2, "isTrigger": true}, {"type": "DinosaursController"}], "children": [
    {"name": "Body", "tag": "Dinosaur", "components": [{"type": "SphereCollider", "radius": 0.5}]}]})";
inline const char* kAnimal = R"(, {"name": "Deer", "tag": "Animals", "position": [0, 1, 10], "components": [
    {"type": "SphereCollider", "radius": 0.5}, {"type": "AnimalsController"}]})";
inline const char* kEnemy = R"(, {"name": "Cannibal", "tag": "Enemy", "position": [0, 1, 10], "components": [
    {"type": "SphereCollider", "radius": 0.5}, {"type": "HealthScript"}]})";

// The scene's parts, found once it is built.
struct Armed {
    SceneFixture& s;
    game::PlayerAttack& attack;
    game::FixedButton& fire;
    game::FixedButton& reload;
    game::FixedButton& melee;
    game::FixedButton& aim;
    game::FixedButton& notAim;
    game::FixedButton& change;
    engine::Camera& eye;

    explicit Armed(SceneFixture& fixture)
        : s(fixture),
          attack(*s.world.FindComponent<game::PlayerAttack>(true)),
          fire(ButtonNamed("Fire")),
          reload(ButtonNamed("Reload")),
          melee(ButtonNamed("Melee")),
          aim(ButtonNamed("Aim")),
          notAim(ButtonNamed("NotAim")),
          change(ButtonNamed("Switch")),
          eye(*Object("Player/Eye").Get<engine::Camera>()) {}

    engine::Object& Object(const std::string& path) {
        engine::Object* o = nullptr;
        s.world.EachObject([&](engine::Object& each) {
            if (!o && each.Path() == path) o = &each;
        });
        EXPECT_TRUE(o) << path;
        return *o;
    }
    game::FixedButton& ButtonNamed(const std::string& name) {
        return *Object("Canvas/" + name).Get<game::FixedButton>();
    }
    engine::Animator& Anim(const std::string& weapon) { return *Object("Player/" + weapon).Get<engine::Animator>(); }
    game::WeaponHandler& Handler(const std::string& weapon) {
        return *Object("Player/" + weapon).Get<game::WeaponHandler>();
    }
    // Whether the trigger was fired since the last look; takes it.
    bool Took(const std::string& weapon, const char* trigger) {
        engine::Animator& a = Anim(weapon);
        const bool set = a.GetBool(trigger);
        a.ResetTrigger(trigger);
        return set;
    }
    int PressedPlays(game::FixedButton& b) { return b.GetObject().Get<engine::ClipPlayer>()->timesPlayed; }
    std::string Label(const char* name) { return Object(std::string("Canvas/") + name).Get<engine::Text>()->text; }
    bool Shown(const std::string& path) { return Object(path).ShownSelf(); }
    int Count(std::string_view name) {
        int n = 0;
        s.world.EachObject([&](engine::Object& o) { n += o.name == name; });
        return n;
    }
};

}  // namespace weapon_test
