#pragma once
// Small effects made of many short-lived specks: blood, dust of an impact, ejected shells,
// confetti. Particles leave around the object's up direction and live in world space; they move
// in game time, so they hold while the game is paused.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

enum class ParticleShape { Circle, Square };

struct Particle {
    Vec3 position, velocity;
    float age = 0, lifetime = 1;  // seconds
    float size = 0.1f;            // units at birth
    float spin = 0;               // random 0..1, turns confetti and shells
    Color tint{1, 1, 1, 1};       // random shade between `startColor` and `colorVariant`
};

class ParticleEmitter : public Component {
public:
    static constexpr const char* kType = "ParticleEmitter";
    std::string_view TypeName() const override { return kType; }
    void Describe(Fields& f) override;
    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

    bool playOnAwake = true;      // play when the object is shown
    bool loop = false;            // keep emitting at `rate` after `duration`
    float duration = 1;           // seconds of emission at `rate` per play
    float rate = 0;               // particles per second while playing
    int burst = 10;               // particles at the start of each play
    float lifetime = 1;           // seconds
    float lifetimeRandom = 0.3f;  // share of the lifetime that varies, 0..1
    float speed = 3;              // units/s at birth
    float speedRandom = 0.5f;     // share of the speed that varies, 0..1
    float spread = 30;            // degrees around the up direction; 180: every way
    float gravity = 1;            // times 9.81 units/s² downward
    float drag = 0;               // share of the speed lost per second
    float size = 0.1f;            // units at birth
    float sizeEnd = 0.05f;        // units at death
    Color startColor{1, 1, 1, 1};
    Color colorVariant{1, 1, 1, 1};  // each particle takes a shade between this and startColor
    Color endColor{1, 1, 1, 0};      // multiplies the shade at death (fades out by default)
    ParticleShape shape = ParticleShape::Circle;
    int maxParticles = 64;  // buffer size, fixed at creation, 1..4096
    int seed = 1;

    void Play();
    void Stop();  // no new particles; those in flight live on
    void Emit(int count);
    bool IsPlaying() const { return mPlaying; }
    int ParticleCount() const { return int(mParticles.size()); }
    const std::vector<Particle>& Particles() const { return mParticles; }

private:
    float Random01();
    std::vector<Particle> mParticles;
    bool mPlaying = false;
    double mPlayTime = 0, mEmitDebt = 0;  // seconds played, particles owed
    std::uint32_t mRandom = 1;
    int mCapacity = 0;
};

}  // namespace engine
