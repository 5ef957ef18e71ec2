#pragma once
// A day that turns: the hour runs on in game time (a whole day in `dayMinutes` real minutes, or
// the player's setting "Settings.DayLength"), and the scene's sun light, sky, ambient and fog
// follow it. The sun rises in the east at six, stands highest at noon (to the south, `tilt`
// degrees off the zenith) and sets at six; by night the light is the moon's, opposite it, under
// the renderer's night sky. Night is also the process-wide `isNight` the creatures' senses read,
// and switches the night sounds on. A Weather on the same object clouds the light and thickens
// the fog.
#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Light.h"
#include "engine/render/Sky.h"

namespace game {

class Weather;

class DayClock : public engine::Component {
public:
    static constexpr const char* kType = "DayClock";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnBegin() override;
    void OnFrame() override;
    void OnDisabled() override;

    // The way toward the sun (unit) at an hour, for a path `tiltDegrees` off the zenith at noon.
    static engine::Vec3 SunToward(float hour, float tiltDegrees);
    // Hours a real second of game time moves the clock on.
    float HoursPerSecond() const;
    // Puts the sky and the light where the hour has them (also each frame).
    void Apply();

    float hour = 9;                                // 0..24, the start hour; then the time of day
    float dayMinutes = 48;                         // real minutes a game day takes, unless the setting says otherwise
    bool running = true;                           // false: the hour stands
    float tilt = 30;                               // degrees the sun's noon stands off the zenith, to the south
    float nightBelow = -4;                         // degrees of the sun under the horizon from which it is night
    engine::Ref<engine::Sky> sky;                  // empty: the scene's first
    engine::Ref<engine::Light> light;              // empty: the scene's first
    engine::Ref<engine::AudioSource> nightSounds;  // plays while it is night; empty: none
    engine::Color nightTop{0.015f, 0.025f, 0.07f, 1};
    engine::Color nightHorizon{0.05f, 0.07f, 0.13f, 1};
    engine::Color nightAmbient{0.07f, 0.08f, 0.13f, 1};
    engine::Color twilightHorizon{1.0f, 0.56f, 0.3f, 1};  // the horizon as the sun touches it
    engine::Color lowSun{1.0f, 0.55f, 0.3f, 1};           // the sun's colour at the horizon
    engine::Color moonColor{0.55f, 0.62f, 0.85f, 1};
    float moonIntensity = 0.35f;

    // Run time.
    float sunHeight = 0;  // degrees above the horizon (negative under it)
    float daylight = 1;   // 0 by night .. 1 by full day
    bool night = false;

    // Night in the running scene, for whatever reads it without a handle (the creatures' senses).
    static bool isNight;

private:
    engine::Color mDayTop, mDayHorizon, mDayAmbient, mDaySun;
    float mDayIntensity = 1, mClearFog = 0.008f;
    bool mHaveDay = false;
    double mHour = 9;
    Weather* mWeather = nullptr;
};

}  // namespace game
