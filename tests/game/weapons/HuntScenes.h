#pragma once
// A small hunt for the hit zone, ballistics, tracking and binoculars tests: the game's content
// (with its hunt creatures) and the weapon tests' effect templates, flat ground 96 m across with
// a navigation mesh, the armed player of WeaponScenes at (40, 0, 20) looking along +z, and a
// scene object holding the hunt's rules.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "WeaponScenes.h"
#include "engine/physics/Collider.h"
#include "game/common/HuntRules.h"
#include "game/creatures/AnimalsController.h"
#include "game/creatures/Wounds.h"

namespace hunt_test {

using engine::Vec3;

inline constexpr Vec3 kPlayerAt{40, 0, 20};

class HuntContent {
public:
    HuntContent() {
        std::filesystem::copy(SAURIA_CONTENT_DIR, dir.Path(), std::filesystem::copy_options::recursive);
        WriteText(dir.Path() / "templates/Sparks.json", R"({"name": "Sparks"})");
        WriteText(dir.Path() / "templates/Impact.json", R"({"name": "Impact"})");
        WriteText(dir.Path() / "templates/Trail.json",
                  R"({"name": "Trail", "components": [{"type": "LineRenderer"}]})");
    }
    const std::filesystem::path& Path() const { return dir.Path(); }

private:
    TempDir dir;
};

// The rifle (or the sniper rifle) with the game's numbers, in hand.
inline weapon_test::Loadout Guns(const std::string& world, bool sniper = false) {
    weapon_test::Loadout l;
    l.weapons = {sniper ? weapon_test::Weapon("Gun", R"(, "damage": 100, "muzzleSpeed": 500, "currentBullet": 5,
                     "bulletPerMag": 5, "bulletRemaining": 10, "weapon_Aim": "AIM", "isScoped": true,
                     "aimFieldOfView": 10)")
                        : weapon_test::Weapon("Gun", R"(, "damage": 45, "muzzleSpeed": 450, "currentBullet": 5,
                     "bulletPerMag": 5, "bulletRemaining": 15, "weapon_Aim": "AIM")")};
    l.manager = R"("weapons": ["Player/Gun"])";
    l.world =
        R"(, {"name": "Ground", "position": [48, 0, 48], "components": [{"type": "Terrain", "resolution": 33, "size": 96, "height": 0},
                                              {"type": "NavSurface", "tileSize": 96}]},
    {"name": "Marks", "components": [{"type": "UiRect"}, {"type": "HitMarker"}]})" +
        world;
    return l;
}

// The hunt's rules with `fields` (", \"hitZones\": false").
inline std::string Rules(const std::string& fields = "") {
    return R"(, {"name": "Rules", "components": [{"type": "HuntRules")" + fields + "}]}";
}

// A hunt template at (x, 0, z), turned to `heading`.
inline std::string Creature(const std::string& name, float x, float z, float heading = 90) {
    return R"(, {"template": "templates/creatures/hunt/)" + name + R"(.json", "position": [)" + std::to_string(x) +
           ", 0, " + std::to_string(z) + R"(], "rotation": [0, )" + std::to_string(heading) + ", 0]}";
}

struct Hunt {
    HuntContent content;
    SceneFixture s{content.Path()};
    explicit Hunt(const weapon_test::Loadout& loadout) {
        s.Build(weapon_test::Scene(loadout));
        s.world.Find("Player")->SetPosition(kPlayerAt);
        s.world.EachComponent([&](engine::Component& c) {
            if (c.As<game::AnimalsController>())
                mPlaced.push_back({&c.GetObject(), c.GetObject().Position(), c.GetObject().Rotation()});
        });
        s.Frames(2);
        Hold();
    }
    engine::Object& Player() { return *s.world.Find("Player"); }
    // Every animal stands where it was placed, turned as it was, until something frightens it.
    void Hold() {
        s.world.EachComponent([](engine::Component& c) {
            if (auto* a = c.As<game::AnimalsController>()) {
                a->walk_Speed = 0;
                a->navAgent->SetVelocity({});
            }
        });
        s.Frames(1);
        for (auto& [object, at, rotation] : mPlaced) {
            object->SetPosition(at);
            object->SetRotation(rotation);
        }
        s.Frames(1);
    }
    engine::Object& Eye() { return *s.world.Find("Eye"); }
    // Looks down by `pitch` degrees, straight ahead.
    void Look(float pitch) { Eye().SetRotation(engine::Quat::Euler(pitch, 0, 0)); }
    // Looks at a point.
    void LookAt(Vec3 point) {
        const Vec3 d = point - Eye().Position();
        const float flat = std::sqrt(d.x * d.x + d.z * d.z);
        Eye().SetRotation(engine::Quat::Euler(-std::atan2(d.y, flat) * engine::kRadToDeg,
                                              std::atan2(d.x, d.z) * engine::kRadToDeg, 0));
    }
    // Looks at the middle of a zone of the first creature that has it ("ZoneVitals").
    void LookAtZone(const std::string& zone) {
        engine::Object* part = s.world.Find(zone);
        ASSERT_TRUE(part) << zone;
        const auto* box = part->Get<engine::BoxCollider>();
        ASSERT_TRUE(box) << zone;
        LookAt(part->Position() + part->Rotation() * box->center);
    }
    // Fires the weapon in hand and runs `frames` frames: a bullet flies 10 m within them.
    void Fire(int frames = 6) {
        weapon_test::Armed(s).fire.Pressed = true;
        s.Frames(frames);
    }

private:
    struct Placed {
        engine::Object* object;
        Vec3 at;
        engine::Quat rotation;
    };
    std::vector<Placed> mPlaced;
};

}  // namespace hunt_test
