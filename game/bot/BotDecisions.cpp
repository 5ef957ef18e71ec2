/*
 * Answers the bot's questions from the creature list it is given and keeps no state between calls.
 * The target's id therefore has to be passed back in for the bot to stick with it. Choosing a
 * target and backing away are worked out separately, so a creature that is never a target can
 * still push the bot back.
 */
#include "game/bot/BotDecisions.h"

#include <limits>

namespace game::bot {

using engine::Vec3;

namespace {

Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }

// Under the hunt's rules a herbivore counts as this much farther (metres): it takes several
// shots, and the shots are the magazine's few; one lying or wounded as this much nearer, so that
// a wound is followed to the kill.
constexpr float kHerbivoreFarther = 120;
constexpr float kWoundedNearer = 1000;

// A wounded herbivore 50 m off ranks at 50 - 1000 + 120 = -830, ahead of an unhurt animal at 10 m.
// The result is for ranking only and may be negative.
float StalkDistance(const Creature& c, float dist) {
    if (c.down || c.wounded) dist -= kWoundedNearer;
    if (c.kind == Kind::Herbivore) dist += kHerbivoreFarther;
    return dist;
}

bool Counts(const Creature& c, Mode mode) {
    if (c.dead) return false;
    switch (c.kind) {
        case Kind::Objective: return true;
        // In a story level a raptor is thus picked only by ChooseTarget's first pass, within the
        // threat distance.
        case Kind::Raptor:
        case Kind::Herbivore:
        case Kind::Animal: return mode != Mode::Story;
        case Kind::Tyrant:
        case Kind::Brute: return false;
    }
    return false;
}

}  // namespace

int ChooseTarget(const std::vector<Creature>& seen, Vec3 player, Mode mode, std::uint64_t currentId,
                 const Distances& d) {
    int nearestRaptor = -1;
    // Starting from the threat distance makes it the cut-off: a raptor at exactly that range is
    // not picked.
    float raptorDistance = d.raptorThreat;
    for (int i = 0; i < int(seen.size()); ++i) {
        const Creature& c = seen[std::size_t(i)];
        if (c.dead || c.kind != Kind::Raptor) continue;
        const float dist = Flat(c.position - player).Length();
        if (dist < raptorDistance) {
            raptorDistance = dist;
            nearestRaptor = i;
        }
    }
    if (nearestRaptor >= 0) return nearestRaptor;

    int nearest = -1;
    float best = std::numeric_limits<float>::infinity();
    for (int i = 0; i < int(seen.size()); ++i) {
        const Creature& c = seen[std::size_t(i)];
        if (!Counts(c, mode)) continue;
        // Returns at once, even if a nearer or wounded creature is in the list; id 0 means no
        // current target.
        if (currentId != 0 && c.id == currentId) return i;
        float dist = Flat(c.position - player).Length();
        if (mode == Mode::Stalk) dist = StalkDistance(c, dist);
        if (dist < best) {
            best = dist;
            nearest = i;
        }
    }
    return nearest;
}

bool ShouldReload(int magazine, int reserve) { return magazine == 0 && reserve > 0; }

Vec3 BackAwayDirection(const std::vector<Creature>& seen, Vec3 player, bool armed, const Distances& d) {
    Vec3 away;
    for (const Creature& c : seen) {
        if (c.dead) continue;
        const Vec3 offset = Flat(player - c.position);
        const float dist = offset.Length();
        // A creature on the player's own spot gives no direction, and dividing by its distance
        // would spoil the sum.
        if (dist < 1e-3f) continue;
        const Vec3 dir = offset / dist;
        float reach = 0;
        if (c.kind == Kind::Tyrant) {
            reach = d.tyrantKeepAway;
        } else if (c.killer) {
            // An objective tyrant is fought, but from ahead of its charge.
            if (engine::Dot(Flat(c.velocity), dir) >= d.chargeSpeed) reach = d.tyrantKeepAway;
        } else if (c.kind == Kind::Raptor || c.kind == Kind::Brute) {
            const float closing = engine::Dot(Flat(c.velocity), dir);
            if (closing >= d.closingSpeed) reach = d.closingKeepAway;
            // Replaces the closing distance whether or not the creature is approaching.
            if (!armed) reach = d.unarmedKeepAway;
        }
        // Reach is still 0 for creatures that pose no threat, so this skips them and keeps the
        // division below from dividing by zero.
        if (dist >= reach) continue;
        // With a reach of 45, a tyrant at 9 m weighs 0.8 and one at 36 m weighs 0.2.
        away += dir * ((reach - dist) / reach);
    }
    // Equal threats on opposite sides cancel out, which yields zero rather than a direction.
    return away.SqrLength() > 1e-8f ? away.Normalized() : Vec3{};
}

float EngageDistance(Kind kind) {
    switch (kind) {
        case Kind::Objective:
        case Kind::Herbivore: return 17;  // they take fright at 14
        case Kind::Animal: return 10;     // at 7
        case Kind::Raptor: return 30;     // it comes anyway
        case Kind::Tyrant:
        case Kind::Brute: return 0;
    }
    return 10;
}

}  // namespace game::bot
