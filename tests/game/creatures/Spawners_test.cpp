/*
 * Builds small scenes from JSON text and checks how many creatures the spawners place, at which
 * points and when. Manager writes the component of one spawner, Spawner wraps it in an object
 * whose children are the spawn points, and the fixture builds the result. Most cases then run one
 * frame, in which the first copies are placed, and read the world back through Copies. A count
 * field doubles as the number still waiting: placing brings it to 0, and reported deaths raise it
 * again for the next timed check. Deaths and stops go through the static `instance` of a manager,
 * so a scene holding one has to be built first.
 */
#include <vector>

#include "CreatureScenes.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/creatures/AnimalsManager.h"
#include "game/creatures/DinosaursManager.h"
#include "game/creatures/EnemyManager.h"
#include "game/creatures/ObjectiveManager.h"

using engine::Vec3;
using namespace creature_test;

namespace {

// Spawn points P0.. at (10 i, 0, 5), children of the spawner object.
std::string Points(int n) {
    std::string text;
    // The separator goes before each entry but the first, so the text is a valid list body without
    // brackets; n = 0 gives an empty text.
    for (int i = 0; i < n; ++i)
        text += std::string(i ? ", " : "") + R"({"name": "P)" + std::to_string(i) + R"(", "position": [)" +
                std::to_string(10 * i) + ", 0, 5]}";
    return text;
}

// Returns a JSON array with its brackets, unlike Points: n = 2 gives ["Spawner/P0", "Spawner/P1"].
// `spawner` has to equal the name the object gets from Spawner(), because the paths run through
// that object to its children.
std::string PointPaths(int n, const char* spawner = "Spawner") {
    std::string text;
    for (int i = 0; i < n; ++i) text += std::string(i ? ", " : "") + '"' + spawner + "/P" + std::to_string(i) + '"';
    return "[" + text + "]";
}

// Gives a single object without the surrounding scene. `component` is pasted in as it stands, so
// it must be one complete JSON object, and `points` must be at least the number of paths that
// component refers to.
std::string Spawner(std::string component, int points, const char* name = "Spawner") {
    return R"({"name": ")" + std::string(name) + R"(", "components": [)" + component + R"(], "children": [)" +
           Points(points) + "]}";
}

// The positions of the copies named `name`, in creation order.
std::vector<Vec3> Copies(SceneFixture& s, std::string_view name) {
    std::vector<Vec3> at;
    // The walk covers the whole world, so the result also holds copies placed by other managers in
    // the same scene.
    s.world.EachObject([&](engine::Object& o) {
        if (o.name == name) at.push_back(o.Position());
    });
    return at;
}

// Must stay in step with Points, which writes the same place as text. The coordinates are small
// whole numbers that a float holds exactly, which lets the tests compare positions with == instead
// of a tolerance.
Vec3 Point(int i) { return {10.0f * float(i), 0, 5}; }

// AnimalsManager and DinosaursManager are run through the same cases.
struct Family {
    // The component type and the names of its JSON fields; the two managers differ in these names,
    // not in the behaviour tested here.
    const char* type;
    const char* prefab;
    const char* points;
    const char* count;
    const char* period;
    // How many copies still wait to be placed, read from the count field of the live manager
    // rather than from the scene text.
    std::function<int()> pending;
    // Reports one death. The flag is passed through unchanged, and false must leave the count
    // alone.
    std::function<void(bool)> died;
    std::function<void()> stop;
};

// The lambdas look up `instance` when they are called, not when the list is made, so the list can
// be built before its scene exists and serves one fixture after another. AnimalsManager has to
// stay first: several tests take it as Families()[0].
std::vector<Family> Families() {
    return {
        {"AnimalsManager", "animals_Prefab", "animals_SpawnPoints", "animals_Count", "wait_Before_Spawn_Animals_Time",
         [] { return game::AnimalsManager::instance->animals_Count; },
         [](bool b) { game::AnimalsManager::instance->AnimalsDied(b); },
         [] { game::AnimalsManager::instance->StopSpawning(); }},
        {"DinosaursManager", "dinosaurs_Prefab", "dinosaurs_SpawnPoints", "dinosaurs_Count",
         "wait_Before_Spawn_Dinosaurs_Time", [] { return game::DinosaursManager::instance->dinosaurs_Count; },
         [](bool b) { game::DinosaursManager::instance->DinosaursDied(b); },
         [] { game::DinosaursManager::instance->StopSpawning(); }},
    };
}

// `prefabs` is a JSON array given as text, while `points` is only a number from which the paths
// are made. The check period is fixed at 10 s, and the waits in the tests are chosen around it.
std::string Manager(const Family& f, int count, int points, const char* prefabs = R"(["templates/Deer.json"])",
                    const char* spawner = "Spawner") {
    return R"({"type": ")" + std::string(f.type) + R"(", ")" + f.prefab + R"(": )" + prefabs + R"(, ")" + f.points +
           R"(": )" + PointPaths(points, spawner) + R"(, ")" + f.count + R"(": )" + std::to_string(count) + R"(, ")" +
           f.period + R"(": 10})";
}

}  // namespace

// Five copies over three points take the indices 0, 1, 2, 0, 1. Comparing the whole vector checks
// the order as well as the places, and the count has to be used up after a single frame.
TEST(Spawners, PointsAreUsedInListOrderAndWrap) {
    for (const Family& f : Families()) {
        CreatureContent content;
        SceneFixture s(content.Path());
        s.Build(Scene({Spawner(Manager(f, 5, 3), 3)}));
        s.Frames(1);
        EXPECT_EQ(Copies(s, "Deer"), (std::vector<Vec3>{Point(0), Point(1), Point(2), Point(0), Point(1)})) << f.type;
        EXPECT_EQ(f.pending(), 0) << f.type;
    }
}

// Twelve draws from two templates at one point, noted as a string of first letters such as "DRRD".
// The test asks for both letters and for the same string on a second run, without fixing which
// string it is.
TEST(Spawners, TemplatesAreDrawnFromTheSeededGenerator) {
    // The content and the fixture are local to the lambda, so the first world is gone before the
    // second is built and the second run starts from a fresh one.
    auto names = [] {
        CreatureContent content;
        SceneFixture s(content.Path());
        s.Build(
            Scene({Spawner(Manager(Families()[0], 12, 1, R"(["templates/Deer.json", "templates/Rabbit.json"])"), 1)}));
        s.Frames(1);
        std::string order;
        s.world.EachObject([&](engine::Object& o) {
            if (o.name == "Deer" || o.name == "Rabbit") order += o.name[0];
        });
        return order;
    };
    const std::string first = names();
    EXPECT_EQ(first.size(), 12u);
    EXPECT_NE(first.find('D'), std::string::npos);
    EXPECT_NE(first.find('R'), std::string::npos);
    EXPECT_EQ(names(), first) << "the same seed places the same templates";
}

// Starts two copies over three points, so the third point stays free. That shows whether a later
// pass goes on from where the first one ended or begins again at the first point.
TEST(Spawners, DeathsAreReplacedAtTheNextCheckUpToTheInitialCount) {
    for (const Family& f : Families()) {
        CreatureContent content;
        SceneFixture s(content.Path());
        s.Build(Scene({Spawner(Manager(f, 2, 3), 3)}));
        s.Frames(1);
        ASSERT_EQ(Copies(s, "Deer").size(), 2u) << f.type;
        f.died(false);
        EXPECT_EQ(f.pending(), 0) << f.type << ": a notice with false changes nothing";
        // Three reports against an initial count of 2: the third must not raise the number waiting
        // to 3.
        for (int i = 0; i < 3; ++i) f.died(true);
        EXPECT_EQ(f.pending(), 2) << f.type << ": capped at the initial count";
        // 9.9 s stays short of the 10 s check and the next 0.2 s goes past it, so the copies are
        // seen to come at the check and not at the moment of death.
        s.Seconds(9.9);
        EXPECT_EQ(Copies(s, "Deer").size(), 2u) << f.type;
        s.Seconds(0.2);
        // The replacements start again at the first point.
        EXPECT_EQ(Copies(s, "Deer"), (std::vector<Vec3>{Point(0), Point(1), Point(0), Point(1)})) << f.type;
        EXPECT_EQ(f.pending(), 0) << f.type;
        // Every period, whatever was pending.
        f.died(true);
        // The clock stands a little past 10 s here, so another 10 s takes in the check at 20 s: 4
        // copies and one replacement make 5. The following check finds nothing waiting and must
        // add none.
        s.Seconds(10);
        EXPECT_EQ(Copies(s, "Deer").size(), 5u) << f.type;
        s.Seconds(10);
        EXPECT_EQ(Copies(s, "Deer").size(), 5u) << f.type;
    }
}

// The cap on waiting replacements is the initial count, so with 0 a reported death has no room to
// be noted. The 11 s run past the first check to show that it places nothing either.
TEST(Spawners, AnInitialCountOfZeroIsNeverReplaced) {
    for (const Family& f : Families()) {
        CreatureContent content;
        SceneFixture s(content.Path());
        s.Build(Scene({Spawner(Manager(f, 0, 1), 1)}));
        s.Frames(1);
        f.died(true);
        EXPECT_EQ(f.pending(), 0) << f.type;
        s.Seconds(11);
        EXPECT_TRUE(Copies(s, "Deer").empty()) << f.type;
    }
}

// Stops after about 5 s, before the first check is due. The 30 s that follow would hold several
// checks, yet the two deaths stay in the count and the three first copies remain alone.
TEST(Spawners, StopSpawningKeepsCountingButPlacesNothing) {
    for (const Family& f : Families()) {
        CreatureContent content;
        SceneFixture s(content.Path());
        s.Build(Scene({Spawner(Manager(f, 3, 2), 2)}));
        s.Frames(1);
        s.Seconds(5);
        f.stop();
        f.died(true);
        f.died(true);
        s.Seconds(30);
        EXPECT_EQ(f.pending(), 2) << f.type;
        EXPECT_EQ(Copies(s, "Deer").size(), 3u) << f.type;
    }
}

TEST(Spawners, PausedGameHoldsTheCheck) {
    CreatureContent content;
    SceneFixture s(content.Path());
    s.Build(Scene({Spawner(Manager(Families()[0], 1, 1), 1)}));
    s.Frames(1);
    game::AnimalsManager::instance->AnimalsDied(true);
    // At scale 0 the fixture goes on playing frames while game time stands still. Twenty seconds
    // would be two periods, but the replacement must wait until 10 s of game time have passed
    // after the scale is back at 1.
    s.world.SetTimeScale(0);
    s.Seconds(20);
    EXPECT_EQ(Copies(s, "Deer").size(), 1u);
    s.world.SetTimeScale(1);
    s.Seconds(10);
    EXPECT_EQ(Copies(s, "Deer").size(), 2u);
}

// Two managers of one type share a single `instance`. The test follows it from the first manager
// through the removal of its object to a manager built later.
TEST(Spawners, TheFirstManagerRegistersAndAGoneOneReadsAsEmpty) {
    CreatureContent content;
    SceneFixture s(content.Path());
    const Family f = Families()[0];
    const char* deer = R"(["templates/Deer.json"])";
    // The second spawner needs its own name in both places, the object and the paths, or its
    // manager would point at the children of the first. The counts 1 and 2 add up to the 3 copies
    // expected below.
    s.Build(Scene({Spawner(Manager(f, 1, 1), 1), Spawner(Manager(f, 2, 1, deer, "Second"), 1, "Second")}));
    s.Frames(1);
    engine::Object* first = s.world.Find("Spawner");
    ASSERT_EQ(game::AnimalsManager::instance.get(), first->Get<game::AnimalsManager>());
    EXPECT_EQ(Copies(s, "Deer").size(), 3u) << "an unregistered manager still spawns";

    s.world.Remove(*first);
    // The frame lets the removal take effect before `instance` is read.
    s.Frames(1);
    EXPECT_FALSE(game::AnimalsManager::instance) << "its object is gone";
    // The manager of a newly loaded level registers itself.
    s.Build(Scene({Spawner(Manager(f, 0, 1, deer, "Third"), 1, "Third")}));
    // No frame runs between the build and this check, so registering has to happen while the scene
    // is built.
    ASSERT_TRUE(s.world.Find("Third"));
    EXPECT_EQ(game::AnimalsManager::instance.get(), s.world.Find("Third")->Get<game::AnimalsManager>());
}

// Three cannibals share P0 and P1 and so wrap back to P0, while both boars stand on P2. The
// separate points show that each kind keeps its own list.
TEST(Spawners, EnemyManagerSpawnsCannibalsThenBoarsAtTheirOwnPoints) {
    CreatureContent content;
    SceneFixture s(content.Path());
    s.Build(Scene({Spawner(R"({"type": "EnemyManager", "boar_Prefab": "templates/Boar.json",
        "cannibal_Prefab": "templates/Cannibal.json", "cannibal_SpawnPoints": ["Spawner/P0", "Spawner/P1"],
        "boar_SpawnPoints": ["Spawner/P2"], "cannibal_Enemy_Count": 3, "boar_Enemy_Count": 2,
        "wait_Before_Spawn_Enemies_Time": 5})",
                           3)}));
    s.Frames(1);
    game::EnemyManager& m = *game::EnemyManager::instance;
    EXPECT_EQ(Copies(s, "Cannibal"), (std::vector<Vec3>{Point(0), Point(1), Point(0)}));
    EXPECT_EQ(Copies(s, "Boar"), (std::vector<Vec3>{Point(2), Point(2)}));
    EXPECT_EQ(m.initial_Cannibal_Count, 3);
    EXPECT_EQ(m.initial_Boar_Count, 2);
    EXPECT_EQ(m.cannibal_Enemy_Count + m.boar_Enemy_Count, 0);

    // Here the flag tells the kinds apart, true for a cannibal and false for a boar, whereas false
    // is ignored by the managers in Families().
    m.EnemyDied(false);  // a boar
    // Five reports are held at the initial three, apart from the one boar already waiting. The
    // next check therefore brings 3 + 3 = 6 cannibals and 2 + 1 = 3 boars.
    for (int i = 0; i < 5; ++i) m.EnemyDied(true);
    EXPECT_EQ(m.cannibal_Enemy_Count, 3);
    EXPECT_EQ(m.boar_Enemy_Count, 1);
    s.Seconds(5.1);
    EXPECT_EQ(Copies(s, "Cannibal").size(), 6u);
    EXPECT_EQ(Copies(s, "Boar").size(), 3u);
    // Cannibals first in the pass.
    std::string order;
    s.world.EachObject([&](engine::Object& o) {
        if (o.name == "Cannibal" || o.name == "Boar") order += o.name[0];
    });
    // First pass CCC BB, second pass CCC B.
    EXPECT_EQ(order, "CCCBBCCCB");

    m.StopSpawning();
    m.EnemyDied(false);
    s.Seconds(20);
    EXPECT_EQ(Copies(s, "Boar").size(), 3u);
    EXPECT_EQ(m.boar_Enemy_Count, 1);
}

TEST(Spawners, ObjectiveDinosaursArePlacedOnce) {
    {
        // This block has its own scope so that its world is destroyed before the second fixture is
        // built.
        CreatureContent content;
        SceneFixture s(content.Path());
        s.Build(Scene({Spawner(R"({"type": "ObjectiveManager", "dinosaurs_Prefab": ["templates/Raptor.json"],
            "dinosaurs_SpawnPoints": ["Spawner/P1"], "dinosaurs_Count": 4})",
                               2)}));
        s.Frames(1);
        EXPECT_EQ(Copies(s, "Raptor"), (std::vector<Vec3>(4, Point(1)))) << "one point takes them all";
        EXPECT_EQ(game::ObjectiveManager::instance->dinosaurs_Count, 0);
        s.Seconds(30);
        EXPECT_EQ(Copies(s, "Raptor").size(), 4u) << "never replaced";
    }
    // Template and point drawn independently: with several points, some repeat or differ.
    CreatureContent content;
    SceneFixture s(content.Path());
    s.Build(Scene({Spawner(R"({"type": "ObjectiveManager",
        "dinosaurs_Prefab": ["templates/Raptor.json", "templates/Trex.json"],
        "dinosaurs_SpawnPoints": ["Spawner/P0", "Spawner/P1", "Spawner/P2"], "dinosaurs_Count": 12})",
                           3)}));
    s.Frames(1);
    // The split between the two templates is left to chance, so the copies of both are put
    // together and only their sum, 12, is exact.
    std::vector<Vec3> all = Copies(s, "Raptor");
    for (Vec3 p : Copies(s, "Trex")) all.push_back(p);
    EXPECT_EQ(all.size(), 12u);
    EXPECT_FALSE(Copies(s, "Raptor").empty());
    EXPECT_FALSE(Copies(s, "Trex").empty());
    for (Vec3 p : all) EXPECT_TRUE(p == Point(0) || p == Point(1) || p == Point(2));
}

TEST(Spawners, SettingsThatCannotSpawnAreRefused) {
    struct Case {
        std::string component;
        std::string message;
    };
    // Only the first entry has to name Case: the element type of the list is deduced from it, and
    // the other entries are converted. Each message is a part of the full error text, starting
    // after the opening quote of the field name.
    for (const auto& [component, message] :
         {Case{R"({"type": "AnimalsManager", "animals_Prefab": ["templates/Deer.json"], "animals_Count": 2})",
               "AnimalsManager.animals_SpawnPoints\": 2 to spawn need at least one spawn point"},
          {R"({"type": "DinosaursManager", "dinosaurs_SpawnPoints": ["Spawner/P0"], "dinosaurs_Count": 1})",
           "DinosaursManager.dinosaurs_Prefab\": 1 to spawn need at least one template"},
          {R"({"type": "EnemyManager", "cannibal_Prefab": "templates/Cannibal.json", "boar_Enemy_Count": -1})",
           "EnemyManager.boar_Enemy_Count\": expected an integer from 0 to 1000, found -1"},
          {R"({"type": "ObjectiveManager", "dinosaurs_Prefab": ["templates/Raptor.json"], "dinosaurs_Count": 3})",
           "ObjectiveManager.dinosaurs_SpawnPoints\": 3 to spawn need"}}) {
        CreatureContent content;
        SceneFixture s(content.Path());
        std::vector<engine::Object*> roots;
        std::string error;
        // The single point P0 made by Spawner() keeps the path in the DinosaursManager case valid,
        // so the empty template list is what gets refused there.
        EXPECT_FALSE(s.content.BuildFromText(s.world, Scene({Spawner(component, 1)}), "test.json", roots, error));
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

// Spawn points are checked against the level's ground when the file loads: one off the terrain is
// refused, one far above it is put on it with a warning, one near it is left where it stands.
TEST(Spawners, SpawnPointsAreCheckedAgainstTheGround) {
    // Only the point "Other" varies, in x and height. It is second in the list, hence the index
    // [1] in the expected messages.
    auto level = [](const char* far, const char* high) {
        return R"({"objects": [)" + Ground() + R"(, {"name": "Spawner", "components": [{"type": "AnimalsManager",
            "animals_Prefab": ["templates/Deer.json"], "animals_Count": 2, "animals_SpawnPoints": ["Spawner/Near", "Spawner/Other"]}],
            "children": [{"name": "Near", "position": [5, 1, 5]}, {"name": "Other", "position": [)" +
               std::string(far) + ", " + high + ", 3]}]}]}";
    };
    {
        CreatureContent content;
        SceneFixture s(content.Path());
        // Empties the log first, so that a warning found afterwards comes from this build.
        engine::ClearLog();
        s.Build(level("3", "400"));
        // Lowered from 400 to the flat ground at 0 with x and z kept, while "Near", 1 m up, stays
        // as written.
        EXPECT_EQ(s.world.Find("Other")->Position(), Vec3(3, 0, 3));
        EXPECT_EQ(s.world.Find("Near")->Position(), Vec3(5, 1, 5));
        bool warned = false;
        for (const auto& line : engine::LoggedLines())
            warned |=
                line.find(
                    "object \"Spawner/Other\": spawn point of AnimalsManager.animals_SpawnPoints[1] stands 400.0 m "
                    "above the ground: placed on it") != std::string::npos;
        EXPECT_TRUE(warned);
    }
    CreatureContent content;
    SceneFixture s(content.Path());
    std::vector<engine::Object*> roots;
    std::string error;
    // x = 5000 lies far outside the terrain, which reaches from -24 to 24, so the build must fail
    // instead of moving the point.
    EXPECT_FALSE(s.content.BuildFromText(s.world, level("5000", "0"), "test.json", roots, error));
    EXPECT_NE(
        error.find("field \"AnimalsManager.animals_SpawnPoints[1]\": spawn point \"Spawner/Other\" at (5000.0, 0.0, "
                   "3.0) lies off the terrain (x from -24.0 to 24.0, z from -24.0 to 24.0)"),
        std::string::npos)
        << error;
}
