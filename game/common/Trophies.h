#pragma once
// Trophies: every creature gets a seeded size within its species' range when it is made, and
// every kill is kept in "trophies.json" in the data folder, scored by the size, the zone hit,
// the distance and the shots it took. The story levels' and the timed hunts' own scores never
// read them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/WorldModule.h"

namespace engine {
class World;
class Object;
}  // namespace engine

namespace game {

// What makes a creature a trophy; its controller holds one.
struct TrophyTraits {
    std::string species;   // the name in the lodge; empty: the creature is no trophy
    float sizeMin = 0;     // metres of body length, the smallest of the species
    float sizeMax = 0;     // metres, the largest
    float size = 0;        // run time: this creature's, drawn when it is made
    int shotsTaken = 0;    // run time: hits while it was alive
    std::string hitZone;   // run time: the zone of its last hit
    std::string nextZone;  // the zone that the next hit lands in, as the shot reported it
};

// The designer fields (species, sizeMin, sizeMax) and the run-time ones.
void DescribeTrophy(engine::Fields& f, TrophyTraits& traits);

// The zone of a hit that nobody reported.
constexpr const char* kDefaultHitZone = "body";

// One kill, as the file keeps it.
struct Trophy {
    std::string species;
    float size = 0;      // metres
    std::string zone;    // head, vitals, body or legs
    float distance = 0;  // metres from the player at the kill
    int shots = 1;       // hits it took
    int score = 0;       // trophy points
    std::string scene;   // where it was taken
};

// Trophy points: the size within its species' range (40 for the smallest, 100 for the largest),
// times the zone's factor (vitals 1, head 0.9, body 0.6, legs 0.4), times 1 + distance / 300
// (capped at 300 m), divided by the hits it took; rounded.
int TrophyScore(float size, float sizeMin, float sizeMax, std::string_view zone, float distance, int shots);

// The seeded size of the creature made `order`-th in a scene, from the world's seed: its own
// generator, so that the game's one generator draws exactly what it drew before.
float DrawTrophySize(std::uint32_t worldSeed, std::uint32_t order, float sizeMin, float sizeMax);

// The trophy list of the data folder, read when first asked for and written at each kill.
class TrophyRoom : public engine::WorldModule {
public:
    explicit TrophyRoom(engine::World& world) : mWorld(world) {}
    void SceneChanged() override;

    // Every trophy taken, oldest first.
    const std::vector<Trophy>& All();
    // Keeps a trophy and writes the file.
    void Add(Trophy trophy);
    // The species that have trophies, the one with the best trophy first; the best of one.
    std::vector<std::string> Species();
    const Trophy* Best(std::string_view species);
    // The trophies of one species, best first.
    std::vector<Trophy> OfSpecies(std::string_view species);

    // Trophy points taken in the running scene.
    int scenePoints = 0;
    // Creatures made in the running scene so far: the next one's order.
    std::uint32_t sceneCreatures = 0;

private:
    void Load();
    engine::World& mWorld;
    bool mLoaded = false;
    std::vector<Trophy> mTrophies;
};

// A creature has been made: draws its size.
void EnterTrophyCreature(engine::World& world, TrophyTraits& traits);
// A hit while alive: counts it and takes the reported zone, else the body.
void CountTrophyHit(TrophyTraits& traits);
// The creature died of its last hit: keeps the trophy, unless the scene's hunt rules turn
// trophies off or the creature is none.
void RecordTrophyKill(engine::World& world, const TrophyTraits& traits, const engine::Object& creature);

}  // namespace game
