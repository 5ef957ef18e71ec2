#pragma once
// A herd or pack of one species: its creatures' record (who each is, its size, health and wounds)
// and the need zones it walks between by the hour. Far from the player the herd is one point;
// near him the Population makes its creatures from the species' template and they live by their
// own controllers, while the record follows them.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "game/creatures/HitZone.h"

namespace engine {
class NavWorld;
}

namespace game {

class AnimalsController;
class DinosaursController;
class Wounds;

enum class Need { feed, drink, rest };
inline constexpr const char* kNeedNames[] = {"feed", "drink", "rest"};

// What a herd seeks at an hour: it feeds at dawn and late in the day, drinks after each meal and
// rests at midday and through the night.
Need NeedAt(float hour);

// The most creatures one herd may hold.
constexpr int kMaxHerdCount = 200;

// One creature of a herd, kept while it is far as while it is near.
struct HerdCreature {
    int id = 0;        // unique in the scene
    float size = 0;    // metres: its trophy size, drawn once
    float health = 0;  // its controller's health
    int shotsTaken = 0;
    bool alive = true;
    bool wounded = false;
    Zone zone = Zone::body;  // of its worst wound
    engine::Vec3 offset;     // from the herd's centre while far
    // Its individual, while there is one.
    engine::Ref<engine::Object> body;
    engine::Ref<AnimalsController> animal;
    engine::Ref<DinosaursController> dinosaur;
    engine::Ref<Wounds> wounds;
};

// Names an individual made from a herd: the creature of the record it is.
class HerdMember : public engine::Component {
public:
    static constexpr const char* kType = "HerdMember";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override { f.RunTime("id", id); }
    int id = 0;
};

class Herd : public engine::Component {
public:
    static constexpr const char* kType = "Herd";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;

    // Draws the record: `count` creatures with ids from `firstId`, sized from the world's seed.
    void Populate(engine::World& world, int firstId);
    // Walks the far herd toward its need zone of the hour by `seconds`: along the mesh's path
    // when there is one, else straight.
    void WalkFar(float seconds, float hour, const engine::NavWorld* nav);
    // Reads its individuals back into the record; the creatures killed since the last call.
    int Sync();
    // Makes the individuals of its living creatures that have none, around the centre.
    void Gather(engine::World& world, const engine::NavWorld* nav);
    // Takes its individuals back into the record; one that lies down where it fell stays.
    void Scatter(engine::World& world);

    const std::vector<HerdCreature>& Creatures() const { return mCreatures; }
    std::vector<HerdCreature>& Creatures() { return mCreatures; }
    // The centre of the zone of a need.
    engine::Vec3 ZoneOf(Need n) const { return n == Need::feed ? feed : n == Need::drink ? drink : rest; }

    engine::TemplateRef creature;  // the species' template its individuals are made from
    int count = 20;
    engine::Vec3 feed, drink, rest;  // need zones' centres
    float zoneRadius = 30;           // metres: how far a zone reaches
    float spread = 12;               // metres: the radius its creatures stand in
    float speed = 1;                 // units/s of the far herd

    // Run time.
    Need need = Need::rest;
    engine::Vec3 centre;  // where the herd is
    bool near = false;    // its creatures are individuals
    int alive = 0;

private:
    void PlanTo(engine::Vec3 goal, const engine::NavWorld* nav);
    std::uint32_t NextRandom();

    std::vector<HerdCreature> mCreatures;
    std::vector<engine::Vec3> mPath;  // corners still to walk
    std::size_t mCorner = 0;
    bool mPlanned = false;
    Need mPlannedNeed = Need::rest;
    float mMillSeconds = 0;  // until it drifts to another place in its zone
    std::uint32_t mRandom = 1;
};

}  // namespace game
