// The turning day: the clock runs at its set rate, the sun stands highest at noon and lowest at
// midnight, the sky and the light follow it, and the weather is the seed's.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "game/common/DayClock.h"
#include "game/common/Weather.h"

using game::DayClock;
using game::Weather;
using game::WeatherKind;

namespace {

// The `extra` text goes into the component list right after the DayClock, so it must begin with a
// comma. With `running` false the hour stays where it was set, which lets the tests of sky and
// light compare exact values.
std::string ClockScene(float hour, bool running = true, const char* extra = "") {
    return R"({"objects": [{"name": "Environment", "components": [{"type": "Sky", "topColor": "#3c70c8"},
        {"type": "DayClock", "hour": )" +
           std::to_string(hour) + R"(, "running": )" + (running ? "true" : "false") + "}" + extra +
           R"(], "children": [{"name": "Sun", "components": [{"type": "Light", "intensity": 1.2}]}]}]})";
}

// The y of a unit vector is the sine of its height over the horizon: 0.866 gives 60 degrees. The
// 30 is the tilt off the zenith at noon.
float Elevation(float hour) { return std::asin(DayClock::SunToward(hour, 30).y) * engine::kRadToDeg; }

}  // namespace

TEST(DayClock, TurnsAtItsSetRate) {
    struct Case {
        const char* what;
        int storedMinutes;  // "Settings.DayLength"; 0: none stored
        float hoursAMinute;
    };
    // 24 hours in 48 minutes is 0.5 hours a minute, and in 24 minutes it is 1. The 99999 has to be
    // refused for the 0.5 to come back.
    for (const Case& c : {Case{"the default: a day in 48 minutes", 0, 0.5f}, Case{"the setting: 24 minutes", 24, 1.0f},
                          Case{"a stored length out of range keeps the field's", 99999, 0.5f}}) {
        SceneFixture s;
        if (c.storedMinutes) s.prefs->SetInt("Settings.DayLength", c.storedMinutes);
        s.Build(ClockScene(23.5f));
        s.Frames(1);
        const float start = s.world.FindComponent<DayClock>()->hour;
        s.Seconds(60);
        // Starting at 23.5 forces the wrap: at 1 hour a minute the clock ends near 0.5, and 0.5 -
        // 23.5 + 24 = 1.
        float moved = s.world.FindComponent<DayClock>()->hour - start;
        if (moved < 0) moved += 24;  // past midnight it starts again from 0
        EXPECT_NEAR(moved, c.hoursAMinute, 1e-3f) << c.what;
    }
    SceneFixture s;
    s.Build(ClockScene(8, false));
    s.Seconds(5);
    EXPECT_FLOAT_EQ(s.world.FindComponent<DayClock>()->hour, 8) << "a stopped clock stands";
}

TEST(DayClock, TheSunIsHighestAtNoonAndUnderTheHorizonAtMidnight) {
    float highest = -90, highestHour = -1, lowest = 90, lowestHour = -1;
    // 96 quarter hours cover 0 to 23.75, and 0.25 is exact in binary, so the hours found can be
    // compared with 12 and 0 without a tolerance.
    for (int i = 0; i < 96; ++i) {
        const float hour = float(i) * 0.25f, e = Elevation(hour);
        if (e > highest) highest = e, highestHour = hour;
        if (e < lowest) lowest = e, lowestHour = hour;
    }
    EXPECT_EQ(highestHour, 12);
    EXPECT_EQ(lowestHour, 0);
    EXPECT_NEAR(highest, 60, 0.01f) << "30 degrees off the zenith";
    EXPECT_LT(Elevation(0), -45);
    EXPECT_NEAR(Elevation(6), 0, 0.01f) << "it rises at six";
    EXPECT_NEAR(Elevation(18), 0, 0.01f) << "and sets at six";
    EXPECT_GT(DayClock::SunToward(7, 30).x, 0.9f) << "in the east (+x)";
    // At 60 degrees up, the flat part of the direction is 0.5 long, so due south gives z -0.5.
    EXPECT_LT(DayClock::SunToward(12, 30).z, -0.4f) << "over the south (-z) at noon";
}

TEST(DayClock, TheSkyAndTheLightFollowTheHour) {
    struct Case {
        float hour;
        bool night;
    };
    // 6.3 is 18 minutes after sunrise: already day, but with the sun still low.
    for (const Case& c : {Case{12, false}, Case{6.3f, false}, Case{0, true}, Case{21, true}}) {
        SceneFixture s;
        s.Build(ClockScene(c.hour, false));
        s.Frames(1);
        const auto& clock = *s.world.FindComponent<DayClock>();
        const auto& sky = *s.world.FindComponent<engine::Sky>();
        const auto& light = *s.world.FindComponent<engine::Light>();
        EXPECT_EQ(clock.night, c.night) << c.hour;
        EXPECT_EQ(sky.night, c.night) << c.hour << ": the renderer's night sky";
        EXPECT_EQ(DayClock::isNight, c.night) << c.hour;
        EXPECT_LT(light.Direction().y, 0) << c.hour << ": the light comes down from the sun or the moon";
        if (c.hour == 12) {
            EXPECT_NEAR(sky.topColor.b, 0xc8 / 255.0f, 1e-3f) << "noon is the scene's own sky";
            EXPECT_NEAR(light.intensity, 1.2f, 1e-3f) << "and its own sun";
            // Direction is the way the light travels and SunToward points at the sun, so by day
            // the two are opposite and the product is -1. The moon stands across from the sun, so
            // its light travels toward the sun's place and the night check expects +1.
            EXPECT_NEAR(engine::Dot(light.Direction(), DayClock::SunToward(12, 30)), -1, 1e-3f);
        } else if (!c.night) {
            EXPECT_GT(sky.horizonColor.r, sky.horizonColor.g * 1.1f) << "a warm horizon at sunrise";
            EXPECT_GT(light.color.r, light.color.b * 1.5f) << "a red low sun";
            EXPECT_LT(light.intensity, 1.2f * 0.75f) << "and a weak one";
        } else {
            EXPECT_EQ(light.color, clock.moonColor) << c.hour << ": the moon's light";
            EXPECT_LT(sky.topColor.b, 0.1f) << c.hour;
            EXPECT_NEAR(engine::Dot(light.Direction(), DayClock::SunToward(c.hour, 30)), 1, 1e-3f)
                << "the moon stands opposite the sun";
        }
    }
    // Night ends with the clock: the next scene's creatures see by day.
    SceneFixture s;
    s.Build(ClockScene(0, false));
    s.Frames(1);
    ASSERT_TRUE(DayClock::isNight);
    // The flag is a static that outlives the scene, so the clock has to clear it when its object
    // is hidden.
    s.world.FindComponent<DayClock>()->GetObject().SetShown(false);
    EXPECT_FALSE(DayClock::isNight);
}

TEST(Weather, TheSameSeedBringsTheSameWeather) {
    const auto play = [](std::uint32_t seed) {
        SceneFixture s;
        // Seeded before the build, so that draws made at start-up come from this seed too.
        s.world.Rand().Seed(seed);
        s.Build(ClockScene(10, true, R"(, {"type": "Weather", "changeSeconds": 20, "easeSeconds": 5})"));
        std::vector<int> kinds;
        for (int i = 0; i < 30; ++i) {
            // One look per change period of 20 s, 30 in all, gives a row long enough to tell the
            // seeds apart and to meet each kind.
            s.Seconds(20);
            kinds.push_back(int(s.world.FindComponent<Weather>()->kind));
        }
        return kinds;
    };
    const std::vector<int> a = play(3), b = play(3), c = play(4);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    for (int kind : {0, 1, 2}) EXPECT_NE(std::count(a.begin(), a.end(), kind), 0) << "each weather comes: " << kind;
}

TEST(Weather, FogThickensAndRainFalls) {
    for (const auto& [kind, name] : {std::pair{WeatherKind::CLEAR, "CLEAR"}, std::pair{WeatherKind::FOG, "FOG"},
                                     std::pair{WeatherKind::RAIN, "RAIN"}}) {
        SceneFixture s;
        // Turning drawAtStart off keeps the kind given here instead of a drawn one.
        s.Build(ClockScene(
            10, false,
            (std::string(R"(, {"type": "Weather", "drawAtStart": false, "kind": ")") + name + "\"}").c_str()));
        s.Seconds(1);
        const auto& sky = *s.world.FindComponent<engine::Sky>();
        // The scene text has no emitter, so it is made at run time; it has to exist in clear
        // weather and fog too, with at most 100 particles.
        const auto& rain = *s.world.FindComponent<engine::ParticleEmitter>();
        EXPECT_NEAR(sky.fogDensity,
                    kind == WeatherKind::FOG    ? 0.035f
                    : kind == WeatherKind::RAIN ? 0.016f
                                                : 0.008f,
                    1e-4f)
            << name;
        EXPECT_EQ(rain.ParticleCount() > 100, kind == WeatherKind::RAIN) << name;
    }
}
