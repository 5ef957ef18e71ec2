// The hunt's wind: drawn from the seeded generator and shifted slowly, carrying the scent in a
// cone downwind whose reach grows with its speed.
#include <cmath>
#include <string>

#include "SceneFixture.h"
#include "engine/tools/Script.h"
#include "engine/tools/StateCommands.h"
#include "game/common/SenseDebug.h"
#include "game/common/Wind.h"

using engine::Vec3;
using game::Wind;

namespace {

// The rules keep their default for `wind` here; with it set to false ActiveWind returns null, as a
// test below shows.
constexpr const char* kHunt =
    R"({"objects": [{"name": "Hunt", "components": [{"type": "HuntRules"}, {"type": "Wind"}]}]})";

// Smallest angle between two headings, from 0 to 180 degrees. For headings within one turn, adding
// 540 keeps the fmod argument positive, which matters because fmod keeps the sign. From 350 to 10
// it gives fmod(200, 360) - 180 = 20, not 340.
float Turn(float from, float to) {
    float d = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
    return std::fabs(d);
}

}  // namespace

TEST(Wind, DrawnFromTheSeedAndShiftingSlowly) {
    // ASSERT_* leaves a function with a plain return, so this lambda must return void and hands
    // its results back through references. A failed check ends that one run, not the whole test.
    auto play = [](std::uint32_t seed, std::vector<float>& directions, float& biggestStep) {
        SceneFixture s;
        // Seeding comes before the scene is built, since the wind draws its start from this
        // generator.
        s.world.Rand().Seed(seed);
        s.Build(kHunt);
        s.Frames(1);
        const Wind& wind = *s.world.FindComponent<Wind>();
        float last = wind.direction;
        biggestStep = 0;
        for (int minute = 0; minute < 6; ++minute) {
            // One sample at the start of each stretch of 3600 frames, so neighbouring entries are
            // one shift apart.
            directions.push_back(wind.direction);
            for (int i = 0; i < 3600; ++i) {
                s.Frames(1);
                biggestStep = std::max(biggestStep, Turn(last, wind.direction));
                last = wind.direction;
                // The small slack takes up float rounding at the two limits.
                ASSERT_GE(wind.speed, wind.speedMin - 1e-4f);
                ASSERT_LE(wind.speed, wind.speedMax + 1e-4f);
            }
        }
    };
    std::vector<float> a, b, c;
    float stepA = 0, stepB = 0, stepC = 0;
    play(7, a, stepA);
    play(7, b, stepB);
    play(8, c, stepC);
    EXPECT_EQ(a, b) << "the same seed blows the same wind";
    EXPECT_NE(a, c);
    EXPECT_LT(stepA, 0.5f) << "degrees in one frame: no gust turns it at once";
    float moved = 0;
    for (std::size_t i = 1; i < a.size(); ++i) {
        EXPECT_LE(Turn(a[i - 1], a[i]), 40.01f) << "one shift a minute, at most shiftDegrees";
        moved = std::max(moved, Turn(a[0], a[i]));
    }
    EXPECT_GT(moved, 1) << "it shifts over a hunt";
}

TEST(Wind, CarriesTheScentDownwindInAConeThatGrowsWithItsSpeed) {
    struct Case {
        const char* what;
        Vec3 nose;  // the body is at the origin; the wind blows toward +z
        float speed;
        bool carried;
    };
    // At 3 m/s the nose at (15, 38) is 40.9 m off and still reached, while 43 m straight downwind
    // is too far. The nose at (25, 30) is nearer, 39.1 m, so it is the angle that loses the scent:
    // about 40 degrees against 22 at the edge. Three metres upwind still carries, twenty does not.
    for (const Case& c :
         {Case{"downwind, 40 m, 3 m/s", {0, 0, 40}, 3, true}, Case{"downwind, 40 m, still air", {0, 0, 40}, 0, false},
          Case{"downwind, 60 m, 5 m/s", {0, 0, 60}, 5, true}, Case{"downwind, past the reach", {0, 0, 43}, 3, false},
          Case{"at the cone's edge", {15, 0, 38}, 3, true}, Case{"outside the cone", {25, 0, 30}, 3, false},
          Case{"upwind", {0, 0, -20}, 3, false}, Case{"close by, upwind", {0, 0, -3}, 3, true},
          Case{"downwind, higher up", {0, 5, 30}, 3, true}}) {
        SceneFixture s;
        s.Build(kHunt);
        Wind& wind = *s.world.FindComponent<Wind>();
        // Turned off before the first frame, so that the wind does not draw its own start.
        // Direction and speed are set after that frame, and no other frame runs before the check
        // that could shift them.
        wind.drawAtStart = false;
        s.Frames(1);
        wind.direction = 0;
        wind.speed = c.speed;
        EXPECT_EQ(wind.Carries({0, 0, 0}, c.nose), c.carried) << c.what << " (reach " << wind.ScentReach() << " m)";
    }
}

TEST(Wind, NoneWhereTheRulesBlowNone) {
    SceneFixture s;
    s.Build(R"({"objects": [{"name": "Hunt", "components": [{"type": "HuntRules", "wind": false}, {"type": "Wind"}]},
                            {"name": "Plain", "components": [{"type": "Wind"}]}]})");
    s.Frames(1);
    // Neither Wind may count: one sits beside rules that turn the wind off, the other on an object
    // without rules. Callers must expect null here.
    EXPECT_EQ(game::ActiveWind(s.world), nullptr);
}

TEST(SenseDebugCommand, SwitchesTheViewAndIsRecordedByReplays) {
    SceneFixture s;
    engine::Script script;
    std::string error;
    engine::Script::Host host{&s.world,
                              SceneFixture::kFrameTime,
                              [&] {
                                  s.world.Frame(SceneFixture::kFrameTime);
                                  return true;
                              },
                              {}};
    std::vector<std::string> recorded;
    script.OnStateCommand([&](const std::string& line) { recorded.push_back(line); });
    ASSERT_TRUE(script.Parse("sensedebug on\nframes 1\n", "t.script", error)) << error;
    ASSERT_TRUE(script.Run(host, error)) << error;
    EXPECT_TRUE(s.world.Module<game::SenseDebug>().on);
    // Parsing again replaces the earlier lines; if they ran once more, "sensedebug on" would be
    // recorded twice.
    ASSERT_TRUE(script.Parse("sensedebug off\n", "t.script", error)) << error;
    ASSERT_TRUE(script.Run(host, error)) << error;
    EXPECT_FALSE(s.world.Module<game::SenseDebug>().on);
    // The `frames 1` line ran too but is not in the list, since the hook is told of state commands
    // alone.
    EXPECT_EQ(recorded, (std::vector<std::string>{"sensedebug on", "sensedebug off"}));
    EXPECT_TRUE(engine::IsStateCommand("sensedebug"));
    EXPECT_TRUE(engine::Script::RunStateCommand(host, "sensedebug on", error)) << error;
    EXPECT_TRUE(s.world.Module<game::SenseDebug>().on);

    EXPECT_FALSE(script.Parse("sensedebug\n", "t.script", error)) << "one word more is needed";
    // A missing word already fails in Parse, while a wrong one parses and fails when the command
    // runs.
    ASSERT_TRUE(script.Parse("sensedebug maybe\n", "t.script", error));
    EXPECT_FALSE(script.Run(host, error));
    EXPECT_NE(error.find("sensedebug takes on or off"), std::string::npos) << error;
}
