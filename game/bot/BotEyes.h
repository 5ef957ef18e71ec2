#pragma once
// What the bot sees of the world, through the queries the game itself uses: the creatures by
// their tags (where they stand, what kind they are, whether they lie dead), its own view and
// the numbers on its HUD, and rays for a clear line of fire.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/math/Math.h"
#include "game/bot/BotDecisions.h"

namespace engine {
class World;
}

namespace game::bot {

struct Sight {
    bool player = false;   // a player stands in the scene
    engine::Vec3 feet;     // the player's position
    engine::Vec3 eye;      // the main camera's position
    engine::Vec3 forward;  // the main camera's view direction
    float yaw = 0;         // degrees: 0 faces +z, 90 faces +x
    float pitch = 0;       // degrees: positive looks down
    int magazine = -1;     // the HUD's counts, -1 when it shows none
    int reserve = -1;
    float health = 0;   // the player's, 0..100
    float stamina = 1;  // the stamina bars' fill, 0..1; 1 where none shows
    bool crouched = false;
    float muzzleSpeed = 0;  // m/s of the weapon in hand where bullets fly; 0: a shot lands at once
    engine::Vec3 gravity{0, -9.81f, 0};
    bool windBlows = false;
    engine::Vec3 windToward;  // the flat unit vector the wind blows toward
    float scentReach = 0;     // metres downwind that the player's scent carries
    std::vector<Creature> creatures;
};

class BotEyes {
public:
    BotEyes() { mLast.reserve(64); }
    // Looks at the world; `frameSeconds` of game time since the last look gives the velocities.
    void See(engine::World& world, Sight& sight, double frameSeconds);
    // Whether a shot along the view now would strike the creature `id`.
    bool InLine(engine::World& world, const Sight& sight, std::uint64_t id) const;
    // Whether nothing stands between the eye and `point` of the creature `id`.
    bool ClearLine(engine::World& world, engine::Vec3 eye, engine::Vec3 point, std::uint64_t id) const;
    // Where a bullet loosed along the view now, at the sight's muzzle speed and dropping under its
    // gravity, would meet the creature `id`: the index of the zone (head, vitals, body, legs; a
    // body without zones is all body), or -1 where it would miss it.
    int BulletZone(engine::World& world, const Sight& sight, std::uint64_t id) const;
    // Forgets what it saw (a new scene).
    void Forget() { mLast.clear(); }

private:
    std::vector<std::pair<std::uint64_t, engine::Vec3>> mLast, mNow;
};

// The yaw and pitch (degrees, as in Sight) of a direction.
engine::Vec2 YawPitchOf(engine::Vec3 direction);

}  // namespace game::bot
