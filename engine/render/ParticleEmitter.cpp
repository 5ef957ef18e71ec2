/*
 * Emits the particles of one emitter and moves them. Play starts a run with a burst; while it
 * lasts, OnFrame adds particles at the set rate through Emit, then ages, slows and moves those in
 * flight. OnCreate has to come first: it fixes the capacity and the random state, and Emit does
 * nothing while the capacity is 0. Disabling the emitter drops its particles at once, while Stop
 * lets them live out.
 */
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/RenderScene.h"

namespace engine {

namespace {
constexpr const char* kShapeNames[] = {"Circle", "Square"};
}

void ParticleEmitter::Describe(Fields& f) {
    f.Designer("playOnAwake", playOnAwake);
    f.Designer("loop", loop);
    f.Designer("duration", duration).Min(0);
    f.Designer("rate", rate).Min(0);
    f.Designer("burst", burst).Range(0, 10000);
    f.Designer("lifetime", lifetime).Min(0);
    f.Designer("lifetimeRandom", lifetimeRandom).Min(0);
    f.Designer("speed", speed).Min(0);
    f.Designer("speedRandom", speedRandom).Min(0);
    f.Designer("spread", spread).Range(0, 180);
    f.Designer("gravity", gravity);
    f.Designer("drag", drag).Min(0);
    f.Designer("size", size).Min(0);
    f.Designer("sizeEnd", sizeEnd).Min(0);
    f.Designer("startColor", startColor);
    f.Designer("colorVariant", colorVariant);
    f.Designer("endColor", endColor);
    f.Designer("shape", shape, kShapeNames);
    f.Designer("maxParticles", maxParticles).Range(0, 10000);
    f.Designer("seed", seed);
    f.Operation("Play", &ParticleEmitter::Play);
    f.Operation("Stop", &ParticleEmitter::Stop);
    f.Operation<int>("Emit", &ParticleEmitter::Emit);
}

void ParticleEmitter::OnCreate() {
    // A maxParticles of 0 becomes 1 and 10000 becomes 4096. Later changes to maxParticles do
    // nothing, as Emit checks mCapacity.
    mCapacity = std::clamp(maxParticles, 1, 4096);
    mParticles.reserve(std::size_t(mCapacity));
    // The shifts and xors of Random01 never leave 0, so a seed of 0 becomes 1.
    mRandom = seed ? std::uint32_t(seed) : 1u;
}

void ParticleEmitter::OnEnabled() {
    GetWorld().Module<engine::RenderScene>().Add(*this);
    if (playOnAwake) Play();
}

void ParticleEmitter::OnDisabled() {
    GetWorld().Module<engine::RenderScene>().Remove(*this);
    mParticles.clear();
    mPlaying = false;
}

float ParticleEmitter::Random01() {
    mRandom ^= mRandom << 13;
    mRandom ^= mRandom >> 17;
    mRandom ^= mRandom << 5;
    // The top 24 bits over 2^24 - 1: a float holds them exactly, and both 0 and 1 can come out.
    return float(mRandom >> 8) / 16777215.0f;
}

void ParticleEmitter::Play() {
    mPlaying = true;
    mPlayTime = 0;
    mEmitDebt = 0;
    Emit(burst);
}

void ParticleEmitter::Stop() { mPlaying = false; }

void ParticleEmitter::Emit(int count) {
    if (count <= 0 || mCapacity == 0) return;
    const Object& o = GetObject();
    const Vec3 origin = o.Position();
    const Quat rotation = o.Rotation();
    const float cosSpread = engine::Cos(std::clamp(spread, 0.0f, 180.0f) * kDegToRad);
    // Varies only downward: a speed of 3 with a share of 0.5 gives 1.5 to 3.
    auto vary = [&](float base, float share) { return base * (1 - Clamp01(share) * Random01()); };
    for (int i = 0; i < count && int(mParticles.size()) < mCapacity; ++i) {
        // Picking the cosine evenly, not the angle, spreads directions evenly over the cone's cap;
        // a spread of 180 gives cosines from 1 to -1, the whole sphere.
        float cosTheta = Lerp(1.0f, cosSpread, Random01());
        float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
        float phi = 2 * kPi * Random01();
        Vec3 dir = rotation * Vec3{sinTheta * engine::Cos(phi), cosTheta, sinTheta * engine::Sin(phi)};
        float t = Random01();
        Particle p;
        p.position = origin;
        p.velocity = dir * vary(speed, speedRandom);
        p.lifetime = std::max(0.01f, vary(lifetime, lifetimeRandom));
        p.size = size;
        p.spin = Random01();
        p.tint = {Lerp(startColor.r, colorVariant.r, t), Lerp(startColor.g, colorVariant.g, t),
                  Lerp(startColor.b, colorVariant.b, t), Lerp(startColor.a, colorVariant.a, t)};
        mParticles.push_back(p);
    }
}

void ParticleEmitter::OnFrame() {
    const float dt = float(GetWorld().FrameTime());
    if (dt <= 0) return;
    if (mPlaying) {
        // Only the part of the frame that lies within the duration emits.
        double active = loop ? dt : std::clamp(double(duration) - mPlayTime, 0.0, double(dt));
        mPlayTime += dt;
        if (rate > 0 && active > 0) {
            mEmitDebt += double(rate) * active;
            // At a rate of 30 and frames of 1/60 s, 0.5 is owed per frame, so one particle leaves
            // every second frame. The small addition counts a sum that rounding left just short of
            // a whole number.
            int n = int(mEmitDebt + 1e-6);
            mEmitDebt -= double(n);
            Emit(n);
        }
        if (!loop && mPlayTime >= duration - 1e-9) mPlaying = false;
    }
    const Vec3 fall{0, -9.81f * gravity * dt, 0};
    // Held at 0 so that strong drag in a long frame halts a particle instead of turning it back.
    const float keep = std::max(0.0f, 1 - drag * dt);
    for (std::size_t i = 0; i < mParticles.size();) {
        Particle& p = mParticles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and i stays, so that it gets its own update next.
            p = mParticles.back();
            mParticles.pop_back();
            continue;
        }
        p.velocity = (p.velocity + fall) * keep;
        p.position += p.velocity * dt;
        ++i;
    }
}

}  // namespace engine
