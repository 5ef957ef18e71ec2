/*
 * Turns the hour into a sun direction, and that into the scene's colours, fog, light and night
 * sounds. OnBegin stores the scene's sky and light as the full-day look; Apply blends from those
 * stored values, not from what it wrote last, so repeated frames do not drift. OnFrame moves the
 * hour on and then calls Apply, which does nothing until OnBegin has stored the day.
 */
#include "game/common/DayClock.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/storage/Preferences.h"
#include "game/common/Weather.h"

namespace game {

bool DayClock::isNight = false;

namespace {

constexpr std::string_view kDayLengthKey = "Settings.DayLength";  // minutes

engine::Color Mix(engine::Color a, engine::Color b, float t) {
    return {engine::Lerp(a.r, b.r, t), engine::Lerp(a.g, b.g, t), engine::Lerp(a.b, b.b, t), 1};
}

// An eased step: 0 up to `lo`, 1 from `hi` on, flat at both ends. A quarter of the way gives about
// 0.16, halfway 0.5. `lo` and `hi` must differ, as their distance is the divisor.
float Smooth(float lo, float hi, float v) {
    const float t = engine::Clamp01((v - lo) / (hi - lo));
    return t * t * (3 - 2 * t);
}

}  // namespace

void DayClock::Describe(engine::Fields& f) {
    f.Designer("hour", hour).Range(0, 24);
    f.Designer("dayMinutes", dayMinutes).Above(0);
    f.Designer("running", running);
    f.Designer("tilt", tilt).Range(0, 89);
    f.Designer("nightBelow", nightBelow).Range(-30, 0);
    f.Designer("sky", sky);
    f.Designer("light", light);
    f.Designer("nightSounds", nightSounds);
    f.Designer("nightTop", nightTop);
    f.Designer("nightHorizon", nightHorizon);
    f.Designer("nightAmbient", nightAmbient);
    f.Designer("twilightHorizon", twilightHorizon);
    f.Designer("lowSun", lowSun);
    f.Designer("moonColor", moonColor);
    f.Designer("moonIntensity", moonIntensity).Min(0);
    f.RunTime("sunHeight", sunHeight);
    f.RunTime("daylight", daylight);
    f.RunTime("night", night);
}

void DayClock::OnBegin() {
    engine::World& world = GetWorld();
    if (!sky) sky = world.FindComponent<engine::Sky>();
    if (!light) light = world.FindComponent<engine::Light>();
    mWeather = GetObject().Get<Weather>();
    // The scene's own sky and sun are its full day.
    if (sky) {
        mDayTop = sky->topColor;
        mDayHorizon = sky->horizonColor;
        mDayAmbient = sky->ambientColor;
        mClearFog = sky->fogDensity;
    }
    if (light) {
        mDaySun = light->color;
        mDayIntensity = light->intensity;
    }
    mHaveDay = true;
    mHour = hour;
    Apply();
}

// `isNight` is static and outlives this clock, so without the reset its readers would stay in the
// night after the clock stops.
void DayClock::OnDisabled() {
    isNight = false;
    if (nightSounds) nightSounds->Stop();
}

float DayClock::HoursPerSecond() const {
    float minutes = dayMinutes;
    if (const auto* prefs = GetWorld().FindModule<engine::Preferences>(); prefs && prefs->HasKey(kDayLengthKey)) {
        const int stored = prefs->GetInt(kDayLengthKey, 48);
        // A stored length outside one minute to one day is ignored and `dayMinutes` stands. 48
        // minutes give 24 / 2880, or one game hour in 120 seconds.
        if (stored >= 1 && stored <= 24 * 60) minutes = float(stored);
    }
    return 24.0f / (minutes * 60.0f);
}

void DayClock::OnFrame() {
    // Counted in double: a float hour near 24 would lose a small step's worth each frame. A
    // script or a save that set the hour is taken as it is.
    if (hour != float(mHour)) mHour = hour;
    if (running) {
        mHour = std::fmod(mHour + GetWorld().FrameTime() * double(HoursPerSecond()), 24.0);
        // fmod keeps the sign of its input, so an hour set to -1 from outside would stay negative;
        // adding 24 makes it 23.
        if (mHour < 0) mHour += 24;
        // Written back so that the comparison at the top of the next frame finds both equal;
        // otherwise it would take the old hour for a new setting and undo the step.
        hour = float(mHour);
    }
    Apply();
}

engine::Vec3 DayClock::SunToward(float hour, float tiltDegrees) {
    // Up from the east at six, over the south at noon, down in the west at six.
    const float a = (hour - 6) / 12 * engine::kPi;
    const float t = tiltDegrees * engine::kDegToRad;
    // The x axis points east and -z south. Noon with a tilt of 30 gives up 0.87 and south 0.5, a
    // sun 60 degrees high.
    const float up = engine::Sin(a) * engine::Cos(t), south = engine::Sin(a) * engine::Sin(t);
    return engine::Vec3{engine::Cos(a), up, -south}.Normalized();
}

void DayClock::Apply() {
    if (!mHaveDay) return;
    // Reads the public `hour`, so a caller that sets it and calls Apply sees the result without
    // waiting for a frame.
    const engine::Vec3 toward = SunToward(hour, tilt);
    // Rounding can push a unit vector's y just past 1, where the arcsine is not a number.
    sunHeight = engine::Asin(engine::Clamp(toward.y, -1.0f, 1.0f)) * engine::kRadToDeg;
    // With `nightBelow` at -4 the blend runs from -6 to 6 degrees: 0.5 with the sun on the
    // horizon, and still about 0.07 when `night` turns true.
    daylight = Smooth(nightBelow - 2, 6, sunHeight);
    const bool wasNight = night;
    night = sunHeight < nightBelow;
    isNight = night;
    const float cloud = mWeather ? mWeather->overcast : 0.0f;
    // Warm low light around sunrise and sunset, on the horizon and in the sun.
    const float twilight = 1 - engine::Clamp01(std::fabs(sunHeight) / 12.0f);
    // Twilight is 1 on the horizon and gone 12 degrees above or below it. At 6 degrees under half
    // cloud, warmth is 0.5 * 0.5 = 0.25.
    const float warmth = twilight * (1 - cloud);
    if (sky) {
        const engine::Color grey{0.62f, 0.64f, 0.67f, 1};
        engine::Color top = Mix(mDayTop, grey, cloud * 0.7f), horizon = Mix(mDayHorizon, grey, cloud * 0.8f);
        horizon = Mix(horizon, twilightHorizon, warmth);
        sky->topColor = Mix(nightTop, top, daylight);
        sky->horizonColor = Mix(nightHorizon, horizon, daylight);
        sky->ambientColor = Mix(nightAmbient, Mix(mDayAmbient, grey, cloud * 0.4f), daylight);
        sky->night = night;
        sky->fogDensity = mWeather ? mWeather->FogDensity(mClearFog) : mClearFog;
    }
    if (light) {
        // By day the light comes from the sun; by night from the moon, which stands opposite.
        const engine::Vec3 from = night ? toward * -1.0f : toward;
        const engine::Vec3 travel = from * -1.0f;
        // LookRotation needs an up direction that is not parallel to the view; with no tilt the
        // noon light falls straight down, so z stands in.
        const engine::Vec3 up = std::fabs(travel.y) > 0.999f ? engine::Vec3{0, 0, 1} : engine::Vec3::Up();
        light->GetObject().SetRotation(engine::Quat::LookRotation(travel, up));
        if (night) {
            // Zero at the moment night begins and full 10 degrees further down. The sun's
            // intensity also reaches zero at `nightBelow`, so the light swings to the opposite
            // side of the sky while it is dark.
            const float moonUp = Smooth(0, 10, -sunHeight + nightBelow);
            light->color = moonColor;
            light->intensity = moonIntensity * moonUp * (1 - cloud * 0.6f);
        } else {
            light->color = Mix(mDaySun, lowSun, warmth * 0.8f);
            light->intensity = mDayIntensity * Smooth(nightBelow, 10, sunHeight) * (1 - cloud * 0.55f);
        }
    }
    // Acts on the change only, so the sound is not restarted each frame. `night` starts false, so
    // a scene that opens at night still starts it.
    if (nightSounds && night != wasNight) {
        if (night) nightSounds->Play();
        else nightSounds->Stop();
    }
}

}  // namespace game
