// The creatures' senses where the hunt's rules give them: a deer smells a player upwind of it and
// flees without having seen him, hears a running player behind it but not a crouched one, and a
// predator walks to a shot's place. Played on flat ground with the real deer and raptor of the
// stalk hunt, the wind held still.
#include <string>

#include "SceneFixture.h"
#include "engine/input/Input.h"
#include "game/common/DayClock.h"
#include "game/common/SenseDebug.h"
#include "game/common/Wind.h"
#include "game/creatures/AnimalsController.h"
#include "game/creatures/DinosaursController.h"
#include "game/creatures/Senses.h"
#include "game/player/PlayerNoise.h"

using engine::Key;
using engine::Vec3;
using game::Senses;
using game::SenseState;

namespace {

std::string Num(float v) { return std::to_string(v); }

// The deer stands at the origin facing +z; the player stands at `player`, facing along
// `heading`, with the wind blowing toward `windToward` degrees at 3 m/s.
std::string StalkScene(Vec3 player, float heading, float windToward, bool rules = true, const char* creature = "Deer") {
    return std::string(R"({"objects": [
  {"name": "Ground", "components": [{"type": "Terrain", "resolution": 49, "size": 144, "height": 0},
                                    {"type": "NavSurface", "tileSize": 48}]},
  {"name": "Hunt", "components": [)") +
           (rules ? R"({"type": "HuntRules"}, )" : "") + R"(
    {"type": "Wind", "drawAtStart": false, "shiftDegrees": 0, "speed": 3, "direction": )" +
           Num(windToward) + R"(}]},
  {"name": "PLAYER", "tag": "Player", "layer": 8, "position": [)" +
           Num(player.x) + ", 0.05, " + Num(player.z) + R"(], "rotation": [0, )" + Num(heading) + R"(, 0],
   "components": [{"type": "CharacterController", "center": [0, 1, 0]}, {"type": "PlayerMovement", "speed": 5},
                  {"type": "PlayerSprintAndCrouch"}, {"type": "PlayerStats"}, {"type": "PlayerNoise"}],
   "children": [{"name": "Look Root", "position": [0, 1.6, 0], "children": [{"name": "Main Camera", "tag": "MainCamera"}]}]},
  {"template": "templates/creatures/stalk/)" +
           creature + R"(.json", "position": [0, 0, 0]}
]})";
}

struct Seen {
    bool everSaw = false, everHeard = false, everSmelled = false;
    SenseState last = SenseState::CALM;
};

// Plays `seconds`, noting what the creature's senses met on the way.
Seen Watch(SceneFixture& s, double seconds) {
    Seen r;
    Senses& senses = *s.world.FindComponent<Senses>();
    for (int i = 0; i < int(seconds * 60); ++i) {
        s.Frames(1);
        r.everSaw |= senses.saw;
        r.everHeard |= senses.heard;
        r.everSmelled |= senses.smelled;
    }
    r.last = senses.state;
    return r;
}

// The deer stands still where it was put (it would otherwise wander off on its patrol).
void HoldStill(SceneFixture& s) {
    s.Frames(1);
    s.world.FindComponent<game::AnimalsController>()->walk_Speed = 0;
}

}  // namespace

TEST(Senses, ADeerDownwindFleesWithoutSeeingHimAndOneUpwindDoesNot) {
    struct Case {
        const char* what;
        float windToward;  // degrees; the player is 40 m behind the deer, toward -z
        bool smells;
    };
    for (const Case& c : {Case{"downwind: the wind blows from him to it", 0, true},
                          Case{"upwind: it blows from it to him", 180, false}, Case{"across", 90, false}}) {
        SceneFixture s;
        s.Build(StalkScene({0, 0, -40}, 0, c.windToward));
        HoldStill(s);
        const Vec3 start = s.world.FindComponent<Senses>()->GetObject().Position();
        const Seen r = Watch(s, 6);
        EXPECT_FALSE(r.everSaw) << c.what;
        EXPECT_FALSE(r.everHeard) << c.what << ": he stands still";
        EXPECT_EQ(r.everSmelled, c.smells) << c.what;
        const Vec3 now = s.world.FindComponent<Senses>()->GetObject().Position();
        if (c.smells) {
            EXPECT_EQ(r.last, SenseState::FLEE) << c.what;
            EXPECT_GT(now.z - start.z, 8) << c.what << ": it ran away from him, along +z";
        } else {
            EXPECT_EQ(r.last, SenseState::CALM) << c.what;
            EXPECT_LT(engine::Distance(now, start), 0.5f) << c.what;
        }
    }
}

TEST(Senses, ACrouchedPlayerBehindTheDeerIsNotHeardARunningOneIs) {
    struct Case {
        const char* what;
        bool crouch, sprint;
        bool heard;
    };
    for (const Case& c : {Case{"crouched", true, false, false}, Case{"walking", false, false, false},
                          Case{"running", false, true, true}}) {
        SceneFixture s;
        // 30 m behind it, walking across its back (+x), the wind across the other way.
        s.Build(StalkScene({0, 0, -30}, 90, 270));
        HoldStill(s);
        engine::Input& input = s.world.Module<engine::Input>();
        if (c.crouch) s.Tap(Key::C);
        if (c.sprint) input.SetKey(Key::LeftShift, true);
        input.SetKey(Key::W, true);
        const Seen r = Watch(s, 1.5);
        input.SetKey(Key::W, false);
        const auto& noise = *s.world.FindComponent<game::PlayerNoise>();
        EXPECT_EQ(noise.crouched, c.crouch) << c.what;
        EXPECT_EQ(r.everHeard, c.heard) << c.what << ", noise " << noise.level << " at " << noise.speed << " m/s";
        EXPECT_FALSE(r.everSmelled) << c.what;
        EXPECT_EQ(r.last != SenseState::CALM, c.heard) << c.what;
    }
}

TEST(Senses, PreyLooksThenFleesAwayFromThePlayer) {
    SceneFixture s;
    s.Build(StalkScene({0, 0, -30}, 90, 270));
    HoldStill(s);
    Senses& deer = *s.world.FindComponent<Senses>();
    s.world.Module<engine::Input>().SetKey(Key::LeftShift, true);
    s.world.Module<engine::Input>().SetKey(Key::W, true);
    s.Frames(6);
    s.world.Module<engine::Input>().SetKey(Key::W, false);
    ASSERT_EQ(deer.state, SenseState::ALERT);
    EXPECT_FALSE(s.world.FindComponent<game::AnimalsController>()->Enabled()) << "the senses lead it";
    s.Seconds(1);
    const Vec3 toPlayer = s.world.Find("PLAYER")->Position() - deer.GetObject().Position();
    EXPECT_GT(engine::Dot(deer.GetObject().Forward(), toPlayer.Normalized()), 0.9f) << "turned to look at him";
    s.Seconds(3);
    EXPECT_EQ(deer.state, SenseState::FLEE);
    EXPECT_GT(deer.GetObject().Position().z, 8) << "away from him";
}

TEST(Senses, ARifleShotCarriesFarAndAPredatorWalksToItsPlace) {
    SceneFixture s;
    s.Build(StalkScene({0, 0, -60}, 0, 90, true, "Raptor"));
    s.Frames(2);
    Senses& raptor = *s.world.FindComponent<Senses>();
    ASSERT_TRUE(raptor.predator);
    s.world.FindComponent<game::PlayerNoise>()->Report({0, 0, -60}, 300);
    s.Frames(1);
    EXPECT_TRUE(raptor.heardShot);
    EXPECT_EQ(raptor.state, SenseState::INVESTIGATE);
    EXPECT_EQ(s.world.FindComponent<game::DinosaursController>()->dinosaurs_State, game::DinosaursState::PATROL)
        << "not scared by it";
    s.Seconds(6);
    EXPECT_LT(raptor.GetObject().Position().z, -15) << "on its way to the shot";
}

TEST(Senses, WithoutTheRulesTheyDoNothing) {
    SceneFixture s;
    s.Build(StalkScene({0, 0, -40}, 0, 0, false));
    HoldStill(s);
    const Seen r = Watch(s, 3);
    EXPECT_FALSE(r.everSmelled);
    EXPECT_EQ(r.last, SenseState::CALM);
    EXPECT_TRUE(s.world.FindComponent<game::AnimalsController>()->Enabled());
}

TEST(Senses, TheDebugViewDrawsEachCreaturesConesAndState) {
    SceneFixture s;
    s.Build(StalkScene({0, 0, -40}, 0, 0));
    HoldStill(s);
    game::SenseDebug& debug = s.world.Module<game::SenseDebug>();
    s.Frames(2);
    EXPECT_TRUE(debug.lines.empty()) << "off by default";
    debug.SetOn(true);
    s.Frames(2);
    EXPECT_GT(debug.lines.size(), 20u);
    debug.SetOn(false);
    s.Frames(1);
    EXPECT_TRUE(debug.lines.empty());
}

TEST(Senses, TheTurningDaysNightHalvesTheirSight) {
    // He stands still 28 m ahead of the deer, his scent blown away from it: by day it sees him
    // (70 m, halved for keeping still), by the clock's night (halved again) it does not.
    for (const auto& [hour, sees] : {std::pair{12.0f, true}, std::pair{0.0f, false}}) {
        SceneFixture s;
        std::string scene = StalkScene({0, 0, 28}, 180, 0);
        scene.insert(scene.rfind(']'),
                     R"(, {"name": "Sky", "components": [{"type": "Sky"}, {"type": "DayClock", "hour": )" + Num(hour) +
                         R"(, "running": false}]})");
        s.Build(scene);
        HoldStill(s);
        EXPECT_EQ(game::DayClock::isNight, !sees) << hour;
        EXPECT_EQ(Watch(s, 2).everSaw, sees) << "hour " << hour;
    }
}
