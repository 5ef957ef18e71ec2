#pragma once
// The autoplay bot's choices, apart from the world so that each can be tried on its own: which
// creature to go for, when to reload, and when to back away and which way.
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace game::bot {

// What the bot makes of a creature it sees, from its kind (the name of its model).
enum class Kind {
    Objective,  // the level's objective dinosaurs
    Herbivore,  // timid dinosaurs
    Raptor,     // chases and bites
    Tyrant,     // chases and kills: never fought, only kept away from
    Animal,     // deer, hares: hunt points only
    Brute,      // boars, cannibals: worth nothing to a level or a hunt, so only backed away from
};

struct Creature {
    std::uint64_t id = 0;   // the object's id, stable while it lives
    engine::Vec3 position;  // its feet
    engine::Vec3 aimPoint;  // the middle of its body, where a shot should go
    engine::Vec3 velocity;  // as seen over the last frame (units/s)
    Kind kind = Kind::Herbivore;
    bool killer = false;  // the tyrant's model, an objective one too
    bool dead = false;
    // Under the hunt's rules: the middle of its vitals (where a body has them), and how a wound
    // left it: lying where it fell, running, or bedded down.
    bool hasVitals = false;
    engine::Vec3 vitals;
    bool down = false;
    bool wounded = false;
    bool bedded = false;
    engine::Vec3 bed;
};

// Stalk: a hunt under the hunt's rules (senses, wind, hit zones, bullets that drop).
enum class Mode { Story, Hunt, Stalk };

// Distances the choices turn on (metres).
struct Distances {
    float raptorThreat = 22;     // a raptor this close is fought before anything else
    float tyrantKeepAway = 45;   // the tyrant starts its chase at 25 and runs at 6.5 units/s
    float closingKeepAway = 7;   // a raptor or a brute coming at the bot this close is backed from
    float closingSpeed = 1;      // units/s toward the bot that count as coming at it
    float unarmedKeepAway = 25;  // with no bullet left, a raptor or a brute is kept this far off
    float chargeSpeed = 3;       // units/s toward the bot at which an objective tyrant is charging
};

// The creature to go for, as an index into `seen`, or -1. A raptor near enough to matter comes
// first; otherwise the current target is kept while it lives, else the nearest that counts: the
// objectives in a story level, anything but the tyrant and the brutes in a hunt; under the hunt's
// rules one lying or wounded first, and an animal before a herbivore.
int ChooseTarget(const std::vector<Creature>& seen, engine::Vec3 player, Mode mode, std::uint64_t currentId,
                 const Distances& d = {});

// Reload only with an empty magazine and bullets in reserve: a half-full magazine still fires,
// and a reload started during a chase loses the shot.
bool ShouldReload(int magazine, int reserve);

// A unit direction on the ground to back away along, or zero: away from the tyrant within its
// keep-away distance, and from a raptor or a brute that is close and coming at the bot (or, with
// no bullet left, `armed` false, any within the unarmed distance); nearer threats weigh more.
engine::Vec3 BackAwayDirection(const std::vector<Creature>& seen, engine::Vec3 player, bool armed = true,
                               const Distances& d = {});

// How close to walk before shooting (metres): outside the distance at which the kind takes
// fright, so that it is still grazing for the first shot.
float EngageDistance(Kind kind);

}  // namespace game::bot
