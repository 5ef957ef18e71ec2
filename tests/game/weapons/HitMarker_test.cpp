/*
 * Covers what a blow adds to the static hit and kill counters, and what the HUD marks do when
 * those counters rise. The first test strikes a dinosaur, an animal and a health script through
 * game::Strike and compares the totals after each blow. The second leaves Strike out: it raises
 * the counters by hand and watches which mark the HitMarker component shows, and for how long.
 */
#include <functional>

#include "SceneFixture.h"
#include "engine/core/Object.h"
#include "game/creatures/AnimalsController.h"
#include "game/creatures/DinosaursController.h"
#include "game/player/HealthScript.h"
#include "game/weapons/HitMarker.h"

namespace {

using game::HitMarker;

struct Counts {
    int hits, kills;
};

Counts Now() { return {HitMarker::hits, HitMarker::kills}; }

}  // namespace

// A blow counts once it lands on a living creature, and as a kill when it leaves it dead; a
// carcass takes it uncounted. An enemy's health counts as its creature does, and once.
TEST(HitMarker, StrikesCountTheBlowsThatLandAndThoseThatKill) {
    SceneFixture s;
    auto& dinosaur = s.Make<game::DinosaursController>("Raptor");
    dinosaur.health = 50;
    auto& animal = s.Make<game::AnimalsController>("Deer");
    animal.health = 50;
    engine::Object& boar = s.Object("Boar");
    auto& boarHealth = boar.Add<game::HealthScript>();
    boarHealth.health = 60;
    boar.Add<game::DinosaursController>().health = 60;  // takes its health from the script
    s.Frames(1);

    struct Case {
        std::function<void()> blow;
        Counts after;
        const char* what;
    };
    // The totals run on from row to row, so the rows depend on their order. The dinosaur goes 50,
    // 30, 0; the third blow finds it dead and leaves {2, 1} as it was.
    const Case cases[] = {
        {[&] { game::Strike(dinosaur, 20); }, {1, 0}, "a dinosaur hit"},
        {[&] { game::Strike(dinosaur, 30); }, {2, 1}, "and killed"},
        {[&] { game::Strike(dinosaur, 30); }, {2, 1}, "its carcass"},
        {[&] { game::Strike(animal, 60); }, {3, 2}, "an animal down at once and dead: a kill"},
        {[&] { game::Strike(boarHealth, 50); }, {4, 2}, "a boar through its health"},
        {[&] { game::Strike(boarHealth, 50); }, {5, 3}, "and killed"},
    };
    for (const Case& c : cases) {
        c.blow();
        EXPECT_EQ(Now().hits, c.after.hits) << c.what;
        EXPECT_EQ(Now().kills, c.after.kills) << c.what;
    }
    EXPECT_TRUE(animal.is_Dead);
    // 60 - 50 - 50 = -40: each blow came off once, and health is not held at zero.
    EXPECT_FLOAT_EQ(boarHealth.health, -40);
}

TEST(HitMarker, ShowsTheMarkOfTheLastBlowForItsTime) {
    SceneFixture s;
    s.Build(R"({"objects": [{"name": "HUD", "components": [{"type": "HitMarker", "hitMark": "HUD/Hit",
        "killMark": "HUD/Kill"}], "children": [{"name": "Hit"}, {"name": "Kill"}]}]})");
    // Set before the frames run, so the marker must take 3 as its starting point, not as new hits.
    HitMarker::hits = 3;  // from an earlier level
    s.Frames(1);
    auto* marker = s.world.FindComponent<HitMarker>();
    EXPECT_FALSE(marker->hitMark->Shown()) << "both start hidden, whatever came before";
    EXPECT_FALSE(marker->killMark->Shown());
    ++HitMarker::hits;
    s.Frames(1);
    EXPECT_TRUE(marker->hitMark->Shown());
    s.Seconds(0.2);
    // A killing blow raises both counters, so the marker sees both change in one frame.
    ++HitMarker::hits;
    ++HitMarker::kills;
    s.Frames(1);
    EXPECT_FALSE(marker->hitMark->Shown()) << "a kill shows its own mark in place of the hit's";
    EXPECT_TRUE(marker->killMark->Shown());
    s.Seconds(0.35);
    EXPECT_FALSE(marker->killMark->Shown());
}
