/*
 * Puts a deer in a small scene, moves the player about, shows noise zones or deals damage, and
 * checks what the controller does to its state, navigation agent, animator, sounds and the
 * spawner's count. A near player or a gunshot turns PATROL into SCARED, and a player at or beyond
 * the alert distance turns it back. Damage first brings the animal down, which switches the
 * controller off, and at zero health kills and removes it. The content folder is made before the
 * fixture that reads it. The spawner instance, the score and the player's alive flag are statics
 * shared with the game code.
 */
#include <cmath>

#include "CreatureScenes.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/creatures/AnimalsController.h"
#include "game/creatures/AnimalsManager.h"
#include "game/common/ScoreScript.h"
#include "game/player/HealthScript.h"

using game::AnimalsController;
using game::AnimalsState;
using engine::Vec3;
using namespace creature_test;

namespace {

// The animal must still be in the world: after its removal Find has nothing to return and this
// would dereference null.
AnimalsController& Deer(SceneFixture& s, const char* name = "Deer") {
    return *s.world.Find(name)->Get<AnimalsController>();
}

bool Param(AnimalsController& a, const char* name) { return a.GetObject().Get<engine::Animator>()->GetBool(name); }

// Puts the player `d` units from the animal along +x, at its height, so the distance the
// controller measures is the one returned.
float PlacePlayer(SceneFixture& s, AnimalsController& a, float d) {
    engine::Object* player = s.world.Find("Player");
    player->SetPosition(a.GetObject().Position() + Vec3{d, 0, 0});
    // Measured again instead of returning `d`, because adding `d` to the animal's position can
    // round, and the boundary test needs the exact value.
    return engine::Distance(a.GetObject().Position(), player->Position());
}

// A weapon's noise zone: a moving trigger, hidden until the shot.
engine::Object& NoiseZone(SceneFixture& s, Vec3 at) {
    engine::Object& o = s.Object("Noise");
    o.tag = "GunSound";
    // Starting hidden lets a test place the zone over an animal and choose the frame in which the
    // shot is heard.
    o.SetShown(false);
    o.SetPosition(at);
    o.Add<engine::SphereCollider>().isTrigger = true;
    o.Add<engine::RigidBody>().isKinematic = true;
    return o;
}

}  // namespace

TEST(AnimalsController, PatrolsToRandomPointsAroundItself) {
    CreatureContent content;
    SceneFixture s(content.Path());
    s.Build(Scene({Ground(), Player(), Animal("Deer", -5, -5, R"("patrol_For_This_Time": 4)")}));
    s.Frames(1);
    AnimalsController& deer = Deer(s);
    EXPECT_EQ(deer.animals_State, AnimalsState::PATROL);
    EXPECT_FLOAT_EQ(deer.patrol_Timer, 0) << "the first frame draws a destination at once";
    EXPECT_FLOAT_EQ(deer.navAgent->speed, 0.5f);
    Vec3 first = deer.navAgent->destination;
    // Animal() sets patrol_Radius_Max to 8, so twice that is 16; the extra 0.5 is slack.
    EXPECT_LE(engine::Distance(first, {-5, 0, -5}), 16.5f) << "within twice the largest radius";
    s.Seconds(1);
    EXPECT_TRUE(Param(deer, "Walk"));
    EXPECT_GT(deer.navAgent->velocity.Length(), 0.1f);
    // Together with the second above this makes 4.1 s, just past the 4 s set for
    // patrol_For_This_Time.
    s.Seconds(3.1);
    EXPECT_NE(deer.navAgent->destination, first) << "a new point every patrol_For_This_Time seconds";
    EXPECT_EQ(s.Played("test_scream"), 0);
}

// The animal stands still (both speeds 0) while the player is put at exact distances.
TEST(AnimalsController, DistanceBoundaries) {
    struct Case {
        const char* what;
        float safe, alert;  // offsets from the player's distance d: 0 is d itself, -1 just below, +1 one unit more
        AnimalsState state;
        int screams;
        bool redrew;  // the flight's timer branch drew a new destination
    };
    // The rows show that the animal takes fright at d <= safe_Distance, redraws at d <=
    // alert_Distance and calms down at d >= alert_Distance. When d equals the alert distance both
    // of the last two happen, and fright, redraw and calming all fit in one frame.
    for (const Case& c : {Case{"at the safe distance: noticed", 0, 1, AnimalsState::SCARED, 1, true},
                          Case{"just beyond the safe distance", -1, 1, AnimalsState::PATROL, 0, false},
                          Case{"at the alert distance: redraws and calms down", 0, 0, AnimalsState::PATROL, 1, true},
                          Case{"beyond the alert distance: calms down only", 0, -1, AnimalsState::PATROL, 1, false}}) {
        CreatureContent content;
        SceneFixture s(content.Path());
        // The flight time of 0 lets the flight's timer run out in the very frame the animal takes
        // fright, and the patrol time of 1000 keeps the patrol from drawing a point of its own. A
        // changed destination therefore means that the flight drew it.
        s.Build(Scene(
            {Ground(), Player(),
             Animal("Deer", 0, 0,
                    R"("walk_Speed": 0, "run_Speed": 0, "patrol_For_This_Time": 1000, "scared_For_This_Time": 0)")}));
        s.Frames(3);
        AnimalsController& deer = Deer(s);
        const Vec3 at = deer.GetObject().Position();
        const float d = PlacePlayer(s, deer, 5);
        // nextafter gives the closest float below `d`, so the -1 rows miss the boundary by the
        // smallest step there is; an offset of 1 gives d + 1.
        auto pick = [d](float offset) { return offset < 0 ? std::nextafter(d, 0.0f) : d + offset; };
        deer.safe_Distance = pick(c.safe);
        deer.alert_Distance = pick(c.alert);
        // Read after the patrol's first draw and before the one frame under test, so a difference
        // belongs to that frame.
        const Vec3 destination = deer.navAgent->destination;
        s.Frames(1);
        ASSERT_EQ(deer.GetObject().Position(), at) << c.what;
        EXPECT_EQ(deer.animals_State, c.state) << c.what;
        EXPECT_EQ(s.Played("test_scream"), c.screams) << c.what;
        EXPECT_EQ(deer.navAgent->destination != destination, c.redrew) << c.what;
        // A scream with PATROL at the end means the animal took fright and calmed down within the
        // frame, so the animator must be back to walking as well.
        if (c.screams && c.state == AnimalsState::PATROL) {
            EXPECT_FLOAT_EQ(deer.scared_Timer, deer.scared_For_This_Time) << c.what;
            EXPECT_TRUE(Param(deer, "Walk")) << c.what;
            EXPECT_FALSE(Param(deer, "Scared")) << c.what;
        }
    }
}

TEST(AnimalsController, FleesAtRunningSpeedAndRedrawsAfterItsTime) {
    CreatureContent content;
    SceneFixture s(content.Path());
    // An alert distance of 100 keeps the player, 3 units away, from ending the flight, which
    // leaves the timer alone to act.
    s.Build(Scene({Ground(), Player(), Animal("Deer", 0, 0, R"("alert_Distance": 100, "scared_For_This_Time": 2)")}));
    s.Frames(2);
    AnimalsController& deer = Deer(s);
    PlacePlayer(s, deer, 3);
    s.Frames(1);
    ASSERT_EQ(deer.animals_State, AnimalsState::SCARED);
    EXPECT_FLOAT_EQ(deer.navAgent->speed, 4);
    EXPECT_FALSE(Param(deer, "Walk"));
    const Vec3 kept = deer.navAgent->destination;
    s.Seconds(0.5);
    EXPECT_TRUE(Param(deer, "Scared")) << "running";
    // 0.5 + 1.4 = 1.9 s into a flight of 2 s: the old point must still hold.
    s.Seconds(1.4);
    EXPECT_EQ(deer.navAgent->destination, kept) << "the first flight keeps the old point for scared_For_This_Time";
    // Now 2.1 s have passed, so the point is redrawn and the timer, started again at the redraw,
    // stands near 0.1.
    s.Seconds(0.2);
    EXPECT_NE(deer.navAgent->destination, kept);
    EXPECT_LT(deer.scared_Timer, 0.2f);
    // The scream belongs to taking fright; drawing a new point in the same flight adds none.
    EXPECT_EQ(s.Played("test_scream"), 1);
}

// A gunshot frightens in either state; a player beyond the alert distance ends the flight in the
// same frame, a nearer one keeps the animal running.
TEST(AnimalsController, GunshotFrightensInAnyState) {
    struct Case {
        bool startScared;
        float playerAt;
        AnimalsState after;
    };
    for (auto [startScared, playerAt, after] : {Case{false, 20, AnimalsState::PATROL},
                                                {false, 5, AnimalsState::SCARED},
                                                {true, 20, AnimalsState::PATROL},
                                                {true, 5, AnimalsState::SCARED}}) {
        CreatureContent content;
        SceneFixture s(content.Path());
        // The player stands at 5 or 20 when the shot comes, both beyond the safe distance of 2, so
        // the shot is the sole cause of fright. Against the alert distance of 10, 5 keeps the
        // animal running and 20 lets it calm down.
        s.Build(Scene({Ground(), Player(), Animal("Deer", 0, 0, R"("safe_Distance": 2, "alert_Distance": 10)")}));
        s.Frames(2);
        AnimalsController& deer = Deer(s);
        if (startScared) {
            PlacePlayer(s, deer, 1);
            s.Frames(1);
            ASSERT_EQ(deer.animals_State, AnimalsState::SCARED);
        }
        // Counted after the fright that some rows start with, so that the shot's own scream is the
        // one measured.
        const int before = s.Played("test_scream");
        PlacePlayer(s, deer, playerAt);
        engine::Object& noise = NoiseZone(s, deer.GetObject().Position());
        s.Frames(1);
        if (!startScared) { EXPECT_EQ(deer.animals_State, AnimalsState::PATROL) << "nothing heard yet"; }
        noise.SetShown(true);
        s.Frames(3);
        // The zone stays shown for all three frames, yet it frightens the animal once.
        EXPECT_EQ(s.Played("test_scream"), before + 1) << "scared " << startScared << " player at " << playerAt;
        EXPECT_EQ(deer.animals_State, after) << "scared " << startScared << " player at " << playerAt;
    }
}

TEST(AnimalsController, OtherVolumesAndDownAnimalsHearNothing) {
    CreatureContent content;
    SceneFixture s(content.Path());
    s.Build(Scene({Ground(), Player(), Animal("Deer", 0, 0), Animal("Doe", 8, 0)}));
    s.Frames(2);
    engine::Object& plain = NoiseZone(s, Deer(s).GetObject().Position());
    // The tag differs from "GunSound" in case alone, which is enough for the animal to ignore it.
    plain.tag = "gunsound";
    plain.SetShown(true);
    // 60 damage leaves 40 health, so the Doe is down but not dead when the real zone appears over
    // it. The Deer is 8 units away and must not hear that zone either.
    Deer(s, "Doe").ApplyDamage(60);
    NoiseZone(s, Deer(s, "Doe").GetObject().Position()).SetShown(true);
    s.Frames(3);
    EXPECT_EQ(s.Played("test_scream"), 0);
    EXPECT_EQ(Deer(s).animals_State, AnimalsState::PATROL);
}

TEST(AnimalsController, GoesDownAtFiftyAndIsRemovedAtZero) {
    CreatureContent content;
    SceneFixture s(content.Path());
    s.Build(Scene({Ground(), Player(), Animal("Deer", 0, 0),
                   R"({"name": "Spawner", "components": [{"type": "AnimalsManager", "animals_Count": 0}]})"}));
    s.Frames(1);
    game::AnimalsManager& manager = *game::AnimalsManager::instance;
    manager.initial_Animals_Count = 3;  // room to count a death
    // Gives the animal time to get moving, so that the stop checked after the hit is a real
    // change.
    s.Seconds(1);
    AnimalsController& deer = Deer(s);
    engine::Animator& anim = *deer.GetObject().Get<engine::Animator>();
    ASSERT_GT(deer.navAgent->velocity.Length(), 0.1f);

    deer.ApplyDamage(60);
    EXPECT_FLOAT_EQ(deer.health, 40);
    EXPECT_FALSE(deer.is_Dead);
    EXPECT_FALSE(deer.Enabled()) << "down: its frame step no longer runs";
    EXPECT_TRUE(deer.navAgent->isStopped);
    EXPECT_EQ(deer.navAgent->velocity, Vec3{});
    EXPECT_TRUE(anim.GetBool("Dead"));
    EXPECT_EQ(Count(s, "SmallBlood"), 1);
    EXPECT_EQ(Count(s, "BigBlood"), 0);
    s.Seconds(0.05);
    EXPECT_EQ(s.Played("test_die"), 0);
    // The two waits add up to 0.15 s, past the 0.1 s delay of the sound, while the check at 0.05 s
    // found none.
    s.Seconds(0.1);
    EXPECT_EQ(s.Played("test_die"), 1) << "0.1 s after the fall, though the component is off";
    s.Seconds(2);
    EXPECT_EQ(Count(s, "SmallBlood"), 0) << "effects last a second";
    ASSERT_TRUE(s.world.Find("Deer")) << "a down animal stays";
    EXPECT_EQ(manager.animals_Count, 0);

    // A hit that leaves it down replays the fall.
    anim.ResetTrigger("Dead");
    deer.ApplyDamage(10);
    EXPECT_TRUE(anim.GetBool("Dead"));
    s.Seconds(0.2);
    EXPECT_EQ(s.Played("test_die"), 2);

    // 40 - 10 - 30 = 0, which is death and not just another fall; from here on the spawner counts
    // the animal.
    deer.ApplyDamage(30);
    EXPECT_TRUE(deer.is_Dead);
    EXPECT_EQ(manager.animals_Count, 1);
    EXPECT_EQ(Count(s, "BigBlood"), 1);
    deer.ApplyDamage(30);  // dead: only the small blood
    // Health stays at 0 and does not go negative, and the extra hit adds neither a second death
    // nor more big blood.
    EXPECT_FLOAT_EQ(deer.health, 0);
    EXPECT_EQ(manager.animals_Count, 1);
    EXPECT_EQ(Count(s, "SmallBlood"), 3) << "the three hits of the last second";
    EXPECT_EQ(Count(s, "BigBlood"), 1);
    // 0.9 s and then 1.1 s after the final hit bracket the one-second delay before removal.
    s.Seconds(0.9);
    EXPECT_TRUE(s.world.Find("Deer"));
    s.Seconds(0.2);
    EXPECT_FALSE(s.world.Find("Deer")) << "removed a second after the final hit";
}

TEST(AnimalsController, OneBigHitIsCountedOnceAndScoresInAHunt) {
    struct Case {
        bool hunt;
        bool manager;
        int score;
        int pending;
    };
    // A pending value of -1 marks the row without a manager, where the count is not checked. The
    // 10 points depend on the score object and not on the spawner, so that row still scores.
    for (auto [hunt, manager, score, pending] : {Case{true, true, 10, 1}, {false, true, 0, 1}, {true, false, 10, -1}}) {
        CreatureContent content;
        SceneFixture s(content.Path());
        s.Build(Scene({Ground(), Player(), Animal("Deer", 0, 0),
                       R"({"name": "Spawner", "components": [{"type": "AnimalsManager"}]})"}));
        if (hunt) s.Make<game::ScoreScriptDay>("Score");
        s.Frames(1);
        game::AnimalsManager::instance->initial_Animals_Count = 2;
        if (!manager) {
            s.world.Remove(*s.world.Find("Spawner"));
            // The removal needs a frame before the instance reads as empty.
            s.Frames(1);
            ASSERT_FALSE(game::AnimalsManager::instance) << "a manager whose object is gone reads as empty";
        }
        AnimalsController& deer = Deer(s);
        deer.ApplyDamage(120);
        // The animal is dead already, so this hit must not score or count it a second time.
        deer.ApplyDamage(50);
        EXPECT_TRUE(deer.is_Dead);
        EXPECT_EQ(game::ScoreScriptDay::scoreValue, score) << "hunt " << hunt;
        if (manager) { EXPECT_EQ(game::AnimalsManager::instance->animals_Count, pending); }
        s.Seconds(1.1);
        EXPECT_FALSE(s.world.Find("Deer"));
    }
}

TEST(AnimalsController, FleesFromADeadPlayerToo) {
    CreatureContent content;
    SceneFixture s(content.Path());
    s.Build(Scene({Ground(), Player(), Animal("Deer", 0, 0)}));
    s.Frames(2);
    // Set before the player comes near, to show that the alive flag does not keep the animal from
    // taking fright.
    game::HealthScript::playerIsAlive = false;
    PlacePlayer(s, Deer(s), 3);
    s.Frames(1);
    EXPECT_EQ(Deer(s).animals_State, AnimalsState::SCARED);
}

// The whole loop: a spawned animal finds the player, is shot dead, and the spawner's next check
// puts a new one in its place.
TEST(AnimalsController, AKilledAnimalIsReplacedAtTheNextCheck) {
    CreatureContent content;
    // Written before the fixture is made, and with the full set of components, since the Deer
    // template of the content folder is just a named object.
    WriteText(content.Path() / "templates/LiveDeer.json", Animal("LiveDeer", 0, 0));
    SceneFixture s(content.Path());
    s.Build(Scene({Ground(), Player(), R"({"name": "Spawner", "components": [{"type": "AnimalsManager",
        "animals_Prefab": ["templates/LiveDeer.json"], "animals_SpawnPoints": ["Spawner/P"], "animals_Count": 1,
        "wait_Before_Spawn_Animals_Time": 5}], "children": [{"name": "P", "position": [-6, 0, 4]}]})"}));
    s.Frames(2);
    ASSERT_EQ(Count(s, "LiveDeer"), 1);
    AnimalsController& deer = Deer(s, "LiveDeer");
    // Neither the template nor the spawner's fields name a target, so the animal must have found
    // the player itself.
    EXPECT_EQ(deer.target.get(), s.world.Find("Player"));
    EXPECT_TRUE(deer.navAgent->IsOnNavMesh());
    deer.ApplyDamage(100);
    s.Seconds(1.1);
    EXPECT_EQ(Count(s, "LiveDeer"), 0);
    // animals_Count holds the animals still to be put back: 1 after the kill, and 0 once the
    // spawner has replaced it.
    EXPECT_EQ(game::AnimalsManager::instance->animals_Count, 1);
    // 1.1 + 4 = 5.1 s since the kill, longer than the 5 s between checks, so one check has surely
    // come.
    s.Seconds(4);
    ASSERT_EQ(Count(s, "LiveDeer"), 1);
    EXPECT_EQ(game::AnimalsManager::instance->animals_Count, 0);
    // Looked up afresh, because the earlier reference `deer` belongs to the removed animal.
    EXPECT_EQ(Deer(s, "LiveDeer").health, 100);
}

TEST(AnimalsController, GoesDownAtFiftyOrBelow) {
    struct Case {
        float damage;
        bool down;
        bool dead;
    };
    // From 100 health, 49 leaves 51 and the animal stands; 50 leaves exactly 50 and it goes down;
    // 99.5 leaves 0.5, down but alive; 100 leaves 0, down and dead.
    for (auto [damage, down, dead] :
         {Case{49, false, false}, {50, true, false}, {99.5f, true, false}, {100, true, true}}) {
        CreatureContent content;
        SceneFixture s(content.Path());
        s.Build(Scene({Ground(), Player(), Animal("Deer", 0, 0)}));
        s.Frames(2);
        AnimalsController& deer = Deer(s);
        deer.ApplyDamage(damage);
        // A down animal is known by its switched-off controller, so the dead row counts as down
        // too.
        EXPECT_EQ(!deer.Enabled(), down) << damage;
        EXPECT_EQ(deer.is_Dead, dead) << damage;
    }
}
