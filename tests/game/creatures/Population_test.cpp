// The population's herds at their levels of detail: the same creatures far and near, wounds and
// kills kept while the scene runs, and far herds walking to the need zone of the hour.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "game/common/DayHour.h"
#include "game/creatures/AnimalsController.h"
#include "game/creatures/DinosaursController.h"
#include "game/creatures/Herd.h"
#include "game/creatures/Population.h"
#include "game/creatures/Wounds.h"

namespace {

using engine::Vec3;
using game::Herd;
using game::HerdCreature;

std::string Num(float v) { return std::to_string(v); }
std::string At(Vec3 p) { return "[" + Num(p.x) + ", " + Num(p.y) + ", " + Num(p.z) + "]"; }

std::string HerdObject(const std::string& name, const std::string& species, int count, Vec3 at, Vec3 feed, Vec3 drink,
                       Vec3 rest) {
    return R"(, {"name": ")" + name + R"(", "position": )" + At(at) +
           R"(, "components": [{"type": "Herd", "creature": "templates/creatures/hunt/)" + species +
           R"(.json", "count": )" + std::to_string(count) + R"(, "feed": )" + At(feed) + R"(, "drink": )" + At(drink) +
           R"(, "rest": )" + At(rest) + "}]}";
}

// Flat ground 1.2 km across (with its navigation mesh unless `mesh` is false), the player at
// `player`, the herd "Watched" of 20 deer resting at (0, 0, 100) and 49 more herds and packs
// far from both, 1,000 creatures in all.
std::string PopulationScene(Vec3 player, bool mesh = true) {
    std::string s = R"({"objects": [
  {"name": "Ground", "components": [{"type": "Terrain", "resolution": 65, "size": 1200, "height": 0})";
    if (mesh) s += R"(, {"type": "NavSurface", "cellSize": 1, "tileSize": 128})";
    s += R"(]},
  {"name": "PLAYER", "tag": "Player", "position": )" +
         At(player) + R"(},
  {"name": "Population", "components": [{"type": "Population"}]})";
    const Vec3 home{0, 0, 100};
    s += HerdObject("Watched", "Deer", 20, home, home, home, home);
    const char* species[] = {"Deer", "Hare", "Triceratops", "Stegosaurus", "Raptor"};
    int made = 20;
    for (int i = 0; made < 1000; ++i) {
        const bool pack = i % 5 == 4;
        const int count = pack ? 10 : 20;
        // On a half ring 450 m out from the middle, away from the player's side.
        const float a = 0.2f + 2.7f * float(i) / 49.0f;
        const Vec3 at{450 * std::cos(a), 0, 450 * std::sin(a)};
        s += HerdObject("Herd" + std::to_string(i), species[i % 5], std::min(count, 1000 - made), at, at, at, at);
        made += std::min(count, 1000 - made);
    }
    return s + "]}";
}

Herd& Watched(SceneFixture& s) { return *s.world.Find("Watched")->Get<Herd>(); }
game::Population& ThePopulation(SceneFixture& s) { return *s.world.FindComponent<game::Population>(); }

struct Seen {
    int id;
    float size, health;
    bool alive, wounded;
    game::Zone zone;
};
std::vector<Seen> Record(const Herd& h) {
    std::vector<Seen> out;
    for (const HerdCreature& c : h.Creatures()) out.push_back({c.id, c.size, c.health, c.alive, c.wounded, c.zone});
    return out;
}

// What the individuals of the herd show, read from their own components.
std::vector<Seen> Individuals(const Herd& h) {
    std::vector<Seen> out;
    for (const HerdCreature& c : h.Creatures()) {
        if (!c.body) continue;
        const auto* member = c.body->Get<game::HerdMember>();
        const auto* animal = c.body->Get<game::AnimalsController>();
        const auto* wounds = c.body->Get<game::Wounds>();
        if (!member || !animal || !wounds) continue;
        out.push_back(
            {member->id, animal->trophy.size, animal->health, !animal->is_Dead, wounds->wounded, wounds->zone});
    }
    return out;
}

void ExpectSame(const std::vector<Seen>& a, const std::vector<Seen>& b, const char* what) {
    ASSERT_EQ(a.size(), b.size()) << what;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].id, b[i].id) << what << " #" << i;
        EXPECT_FLOAT_EQ(a[i].size, b[i].size) << what << " #" << i;
        EXPECT_FLOAT_EQ(a[i].health, b[i].health) << what << " #" << i;
        EXPECT_EQ(a[i].wounded, b[i].wounded) << what << " #" << i;
        EXPECT_EQ(a[i].zone, b[i].zone) << what << " #" << i;
    }
}

std::vector<Seen> Living(std::vector<Seen> v) {
    std::erase_if(v, [](const Seen& s) { return !s.alive; });
    return v;
}

void Teleport(SceneFixture& s, Vec3 to) {
    s.world.Find("PLAYER")->SetPosition(to);
    s.Frames(2);
}

TEST(Population, AHerdSeenAt600mIsTheSameHerdAt50mWithItsWoundsAndKills) {
    SceneFixture s;
    s.Build(PopulationScene({0, 0, -500}));
    s.Frames(2);
    game::Population& pop = ThePopulation(s);
    Herd& herd = Watched(s);
    EXPECT_EQ(pop.creatures, 1000);
    EXPECT_EQ(pop.alive, 1000);
    EXPECT_EQ(pop.individuals, 0) << "every herd is far from the player";
    ASSERT_FALSE(herd.near);
    const std::vector<Seen> at600 = Record(herd);
    ASSERT_EQ(at600.size(), 20u);
    for (const Seen& c : at600) EXPECT_TRUE(c.size >= 1.5f) << "a deer's size, drawn for id " << c.id;

    // Walked in to 50 m: the herd becomes its twenty deer, the same ones.
    Teleport(s, herd.centre + Vec3{0, 0, -50});
    ASSERT_TRUE(herd.near);
    EXPECT_EQ(pop.individuals, 20);
    ExpectSame(Individuals(herd), at600, "at 50 m");

    // One wounded in the legs, one killed.
    HerdCreature& hurt = herd.Creatures()[3];
    hurt.animal->ApplyDamage(20);
    hurt.wounds->Take(game::Zone::legs, s.world.Find("PLAYER")->Position());
    herd.Creatures()[7].animal->ApplyDamage(500);
    s.Frames(2);
    EXPECT_EQ(pop.alive, 999);
    EXPECT_EQ(pop.kills, 1);
    const std::vector<Seen> after = Record(herd);
    EXPECT_TRUE(after[3].wounded);
    EXPECT_FLOAT_EQ(after[3].health, 80);
    EXPECT_FALSE(after[7].alive);

    // Left behind: back to the record, which keeps the wound.
    Teleport(s, herd.centre + Vec3{0, 0, -600});
    EXPECT_FALSE(herd.near);
    s.Frames(2);
    EXPECT_EQ(pop.individuals, 0);
    ExpectSame(Record(herd), after, "left at 600 m");
    EXPECT_EQ(pop.alive, 999);

    // Met again: the nineteen living, the wounded one still wounded.
    Teleport(s, herd.centre + Vec3{0, 0, -50});
    ASSERT_TRUE(herd.near);
    EXPECT_EQ(pop.individuals, 19);
    ExpectSame(Individuals(herd), Living(after), "met again");
    EXPECT_EQ(pop.alive, 999);
}

TEST(Population, AFarHerdWalksToTheNeedZoneOfTheHour) {
    struct Case {
        bool mesh;
        float hour;
        game::Need need;
    };
    for (const Case c : {Case{true, 7, game::Need::feed}, Case{true, 10, game::Need::drink},
                         Case{false, 13, game::Need::rest}, Case{false, 23, game::Need::rest}}) {
        SceneFixture s;
        game::DayHour::hour = c.hour;
        const Vec3 at{0, 0, 0}, feed{100, 0, 0}, drink{0, 0, 100}, rest{-100, 0, 0};
        s.Build(std::string(R"({"objects": [
  {"name": "Ground", "components": [{"type": "Terrain", "resolution": 33, "size": 400, "height": 0})") +
                (c.mesh ? R"(, {"type": "NavSurface", "cellSize": 1, "tileSize": 128})" : "") + R"(]},
  {"name": "PLAYER", "tag": "Player", "position": [0, 0, -190]},
  {"name": "Population", "components": [{"type": "Population", "nearDistance": 50, "leaveDistance": 60}]})" +
                HerdObject("Watched", "Deer", 5, at, feed, drink, rest) + "]}");
        s.Seconds(20);
        Herd& herd = Watched(s);
        EXPECT_EQ(herd.need, c.need) << "hour " << c.hour;
        const Vec3 goal = herd.ZoneOf(c.need);
        // 1 m/s for 20 s from 100 m off.
        EXPECT_NEAR(engine::Distance(herd.centre, goal), 80, 3) << "hour " << c.hour << " mesh " << c.mesh;
        EXPECT_FALSE(herd.near);
    }
}

}  // namespace
