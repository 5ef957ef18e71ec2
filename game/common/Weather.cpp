/*
 * Switches between clear, fog and rain at random and eases each change in over time. Change only
 * picks the kind; OnFrame then moves the `fog` and `rain` strengths towards it and derives
 * `overcast` and the rain emitter's rate from them. FogDensity blends the same strengths into a
 * fog density for its caller. OnBegin must come first, as it seeds the draws and builds the
 * emitter.
 */
#include "game/common/Weather.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace game {

void Weather::Describe(engine::Fields& f) {
    f.Designer("kind", kind, kWeatherKindNames);
    f.Designer("drawAtStart", drawAtStart);
    f.Designer("changeSeconds", changeSeconds).Above(0);
    // Must stay above 0, because OnFrame divides by it.
    f.Designer("easeSeconds", easeSeconds).Above(0);
    f.Designer("fogChance", fogChance).Range(0, 1);
    f.Designer("rainChance", rainChance).Range(0, 1);
    f.Designer("fogDensity", fogDensity).Min(0);
    f.Designer("rainFogDensity", rainFogDensity).Min(0);
    f.Designer("rainRate", rainRate).Min(0);
    f.RunTime("fog", fog);
    f.RunTime("rain", rain);
    f.RunTime("timer", timer);
    f.RunTime("overcast", overcast);
    f.RunTime("draws", draws);
    f.RunTime("seed", seed);
    f.Operation("Change", &Weather::Change);
}

void Weather::OnBegin() {
    // One draw from the world's generator: the weather's own draws then leave the others' alone.
    seed = GetWorld().Rand().Range(1, 1 << 30);
    mRandom.Seed(std::uint32_t(seed));
    if (drawAtStart) Change();
    // The starting weather is at full strength at once; only later changes are eased.
    fog = kind == WeatherKind::FOG ? 1.0f : 0.0f;
    rain = kind == WeatherKind::RAIN ? 1.0f : 0.0f;
    timer = 0;
    // Comes after the seed is drawn, since the emitter takes it over.
    MakeRain();
}

void Weather::Change() {
    const float roll = mRandom.Range(0.0f, 1.0f);
    // One roll is split into bands. With fogChance 0.3 and rainChance 0.2, a roll of 0.25 is fog,
    // 0.4 is rain and 0.6 is clear. Fog is tested first, so when the chances add up to more than 1
    // it is rain that loses the excess. The draw may give the current kind again.
    kind = roll < fogChance ? WeatherKind::FOG : roll < fogChance + rainChance ? WeatherKind::RAIN : WeatherKind::CLEAR;
    ++draws;
    timer = 0;
}

void Weather::OnFrame() {
    const float dt = float(GetWorld().FrameTime());
    timer += dt;
    if (timer >= changeSeconds) Change();
    const float step = dt / easeSeconds;
    // Moves a strength by a fixed step and stops at 0 or 1. With easeSeconds 10 and frames of 0.02
    // s the step is 0.002, so a full change takes 500 frames. From fog to rain, one falls while
    // the other rises.
    const auto ease = [step](float& v, bool on) { v = on ? std::min(1.0f, v + step) : std::max(0.0f, v - step); };
    ease(fog, kind == WeatherKind::FOG);
    ease(rain, kind == WeatherKind::RAIN);
    overcast = std::max(fog * 0.5f, rain * 0.8f);
    if (!mRain) return;
    mRain->rate = rainRate * rain;
    // Play and Stop are called only when the state has to change. The emitter runs on while rain
    // fades, at a falling rate, and stops once it reaches 0.
    if (rain > 0 && !mRain->IsPlaying()) mRain->Play();
    if (rain <= 0 && mRain->IsPlaying()) mRain->Stop();
    // The specks fall where the player looks from; a few metres ahead so that more are in view.
    if (const engine::Camera* camera = engine::Camera::Main(GetWorld())) {
        const engine::Object& eye = camera->GetObject();
        engine::Vec3 ahead = eye.Forward();
        // Not brought back to length 1, so a camera looking steeply down or up has the rain closer
        // than 4 metres ahead.
        ahead.y = 0;
        mRain->GetObject().localPosition = eye.Position() + ahead * 4.0f + engine::Vec3{0, 9, 0};
    }
}

float Weather::FogDensity(float clearDensity) const {
    const float wet = std::max(fog * fogDensity, rain * rainFogDensity);
    // With a clear density of 0.01, fogDensity 0.08, fog at 0.5 and no rain, wet is 0.04 and the
    // result is 0.01 + 0.03 * 0.5 = 0.025. The outer max keeps weather from thinning a scene whose
    // own fog is denser.
    return std::max(clearDensity, clearDensity + (wet - clearDensity) * std::max(fog, rain));
}

void Weather::MakeRain() {
    engine::Object& drops = GetWorld().Create("Rain");
    drops.SetShown(false);  // the emitter sizes its buffer when shown: set up first
    // Falling, not rising: the emitter's up turned to the ground.
    drops.localRotation = engine::Quat::Euler(180, 0, 0);
    auto& e = drops.Add<engine::ParticleEmitter>();
    // Together with the rate of 0 below, this leaves it to OnFrame to start the rain.
    e.playOnAwake = false;
    e.loop = true;
    e.duration = 1;
    e.burst = 0;
    e.rate = 0;
    e.lifetime = 1.1f;
    e.lifetimeRandom = 0.3f;
    e.speed = 9;
    e.speedRandom = 0.2f;
    e.spread = 70;
    e.gravity = 0.6f;
    e.size = 0.035f;
    e.sizeEnd = 0.03f;
    e.startColor = {0.72f, 0.78f, 0.86f, 0.7f};
    e.colorVariant = {0.6f, 0.66f, 0.74f, 0.6f};
    e.endColor = {1, 1, 1, 0.4f};
    e.maxParticles = 1400;
    e.seed = seed;
    mRain = &e;
    drops.SetShown(true);
}

}  // namespace game
