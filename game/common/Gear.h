#pragma once
// The rounds and arrows the player has bought in the shop, by weapon index, kept in "gear.json"
// in the data folder beside the player data (whose file keeps its own layout). A hunt that plays
// by the ammunition rule starts with them in reserve.
#include <span>
#include <vector>

#include "engine/core/WorldModule.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Result.h"

namespace engine {
class World;
}

namespace game {

class GearLocker : public engine::WorldModule {
public:
    explicit GearLocker(engine::World& world) : mWorld(world) {}

    // Rounds of weapon `weapon` bought and not yet used; 0 for a weapon outside the list.
    int Rounds(int weapon);
    // Sets them in memory (never below 0); Save writes them.
    void SetRounds(int weapon, int rounds);
    // Writes the file atomically.
    engine::Status Save();
    // Writes the file and sets `values` in the preferences as one step (the money of a box and
    // the box together); on a failure nothing changes on disk and the caller puts back the counts.
    engine::Status SaveWith(engine::Preferences& prefs, std::span<const engine::Preferences::Value> values);

private:
    void Load();
    std::vector<std::byte> Encoded() const;
    engine::World& mWorld;
    bool mLoaded = false;
    std::vector<int> mRounds;  // by weapon index
};

}  // namespace game
