/*
 * Checks the particle emitter component inside a one-object scene: how many particles live after a
 * burst, a timed rate, a pause or a hide, and how far their velocities spread. Most tests splice
 * emitter fields into scene JSON through one helper, step the fixture's world by frames or
 * seconds, then read the live particles. The last test instead instantiates effect templates from
 * the fixture's content.
 */
#include "SceneFixture.h"
#include "engine/render/ParticleEmitter.h"

namespace {

// The fields text lands after the comma that follows the type, so it must hold at least one JSON
// member, without outer braces or a trailing comma. The returned component lives in the fixture's
// world, so the fixture must outlive the reference.
engine::ParticleEmitter& Emitter(SceneFixture& s, const char* fields) {
    s.Build(std::string(
                R"({"objects": [{"name": "Fx", "position": [0, 5, 0], "components": [{"type": "ParticleEmitter", )") +
            fields + "}]}]}");
    return *s.world.Find("Fx")->Get<engine::ParticleEmitter>();
}

}  // namespace

TEST(ParticleEmitter, BurstOnShowThenTheyFallAndDie) {
    SceneFixture s;
    auto& e = Emitter(s, R"("burst": 12, "lifetime": 0.5, "lifetimeRandom": 0, "speed": 0, "gravity": 1)");
    EXPECT_EQ(e.ParticleCount(), 12);
    s.Frames(15);  // a quarter of a second
    EXPECT_EQ(e.ParticleCount(), 12);
    EXPECT_LT(e.Particles()[0].position.y, 5.0f);
    // 15 + 16 = 31 frames, about 0.517 s at 60 a second: just past the 0.5 s lifetime, where 30
    // frames would land on the limit itself.
    s.Frames(16);
    EXPECT_EQ(e.ParticleCount(), 0);
}

TEST(ParticleEmitter, RateFillsUpToTheBufferAndStops) {
    struct Case {
        const char* fields;
        int after1s;
        const char* what;
    };
    // A lifetime of 5 outlasts the one second run, so the count is the number emitted: 30 * 1 =
    // 30, 30 * 0.5 = 15.
    for (auto c : {Case{R"("burst": 0, "rate": 30, "lifetime": 5, "duration": 1)", 30, "30 a second for a second"},
                   Case{R"("burst": 0, "rate": 30, "lifetime": 5, "duration": 0.5)", 15, "stops after its duration"},
                   Case{R"("burst": 0, "rate": 30, "lifetime": 5, "duration": 0.1, "loop": true)", 30, "loops"},
                   Case{R"("burst": 100, "maxParticles": 40, "lifetime": 5)", 40, "never past its buffer"},
                   Case{R"("burst": 10, "playOnAwake": false, "lifetime": 5)", 0, "waits to be played"}}) {
        SceneFixture s;
        auto& e = Emitter(s, c.fields);
        s.Seconds(1);
        EXPECT_EQ(e.ParticleCount(), c.after1s) << c.what;
    }
}

TEST(ParticleEmitter, HoldsWhileTheGameIsPausedAndClearsWhenHidden) {
    SceneFixture s;
    auto& e = Emitter(s, R"("burst": 5, "lifetime": 0.2, "speed": 2)");
    s.world.SetTimeScale(0);
    engine::Vec3 before = e.Particles()[0].position;
    // One second is five times the 0.2 s lifetime, so survivors prove that ageing follows the
    // scaled time.
    s.Seconds(1);
    EXPECT_EQ(e.ParticleCount(), 5);
    EXPECT_EQ(e.Particles()[0].position, before);
    e.GetObject().SetShown(false);
    EXPECT_EQ(e.ParticleCount(), 0);
    e.GetObject().SetShown(true);  // plays on awake again
    EXPECT_EQ(e.ParticleCount(), 5);
}

TEST(ParticleEmitter, SpreadKeepsThemWithinTheConeAroundUp) {
    SceneFixture s;
    auto& e = Emitter(s, R"("burst": 200, "maxParticles": 200, "spread": 20, "speed": 1, "speedRandom": 0)");
    // Speed is exactly 1, so a velocity's y is the cosine of its angle from up: within 20 degrees
    // it stays above about 0.94.
    const float cos20 = std::cos(20 * engine::kDegToRad);
    for (auto& p : e.Particles()) EXPECT_GE(p.velocity.y, cos20 - 1e-4f);
}

TEST(ParticleEmitter, EffectTemplatesLoadAndPlay) {
    struct Case {
        const char* file;
        int particles;
        const char* what;
    };
    for (auto c :
         {Case{"templates/effects/Blood.json", 24, "blood"}, Case{"templates/effects/Impact.json", 16, "impact"},
          Case{"templates/effects/Shells.json", 0, "shells wait for Emit"},
          Case{"templates/effects/Confetti.json", 120, "confetti"}}) {
        SceneFixture s;
        engine::TemplateRef tpl;
        std::string error;
        ASSERT_TRUE(s.content.LoadTemplate(c.file, tpl, error)) << error;
        engine::Object* fx = s.world.Instantiate(tpl, {0, 1, 0}, engine::Quat::Identity());
        ASSERT_NE(fx, nullptr) << c.what;
        auto* e = fx->Get<engine::ParticleEmitter>();
        EXPECT_EQ(e->ParticleCount(), c.particles) << c.what;
        e->Emit(1);
        EXPECT_EQ(e->ParticleCount(), c.particles + 1) << c.what;
    }
}
