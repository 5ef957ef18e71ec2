#pragma once
// The weather of a scene with a turning day: clear, fog or rain, drawn every `changeSeconds`
// from a generator seeded once from the world's, so that the same seed brings the same weather.
// It eases between them: the fog's density, the cloud that dims the sun, and the rain's specks
// falling around the main camera.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleEmitter.h"

namespace game {

enum class WeatherKind { CLEAR, FOG, RAIN };
inline constexpr const char* kWeatherKindNames[] = {"CLEAR", "FOG", "RAIN"};

class Weather : public engine::Component {
public:
    static constexpr const char* kType = "Weather";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnBegin() override;
    void OnFrame() override;

    // Draws the next weather now (a script's `call`, the tests).
    void Change();
    // The fog's density now, per metre, from the clear sky's own.
    float FogDensity(float clearDensity) const;

    WeatherKind kind = WeatherKind::CLEAR;  // where it is going; the start weather unless `drawAtStart`
    bool drawAtStart = true;                // the start weather drawn too
    float changeSeconds = 300;              // seconds of game time between two draws
    float easeSeconds = 40;                 // seconds a change takes to come fully
    float fogChance = 0.25f;                // of each draw, 0..1
    float rainChance = 0.25f;               // of each draw, 0..1; clear takes the rest
    float fogDensity = 0.035f;              // per metre, in the fog
    float rainFogDensity = 0.016f;          // per metre, in the rain
    float rainRate = 900;                   // specks a second in full rain

    // Run time: how far each weather has come in, 0..1, and the time since the last draw.
    float fog = 0, rain = 0;  // 0..1
    float timer = 0;          // seconds
    float overcast = 0;       // 0..1: what dims the sun
    int draws = 0;            // weathers drawn since the start
    int seed = 0;             // of the weather's own generator, drawn from the world's

private:
    void MakeRain();
    engine::Random mRandom;
    engine::Ref<engine::ParticleEmitter> mRain;
};

}  // namespace game
