/*
 * Checks sound from synthesis to the mixed device buffer. The mixer tests feed constant-value
 * clips into a 48 kHz mixer and read the level straight from the output. The spatial test goes one
 * step further back, letting audio sources in a world drive an attached mixer. The last two tests
 * look at synthesized samples themselves, first from small recipes and then from the sounds in the
 * content folder.
 */
#include <vector>

#include "SceneFixture.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/Synth.h"

namespace {

// A clip holding one value, `seconds` long.
engine::AudioClip Flat(float value, double seconds, int rate = 24000) {
    // The sample count is seconds times rate, cut to a whole number, so 0.1 s at 22050 gives 2205
    // samples.
    engine::AudioClip c;
    c.name = "flat";
    c.sampleRate = rate;
    c.samples.assign(std::size_t(seconds * rate), value);
    return c;
}

// Returns interleaved stereo: frame n has its left sample at 2n and its right at 2n + 1.
std::vector<float> Mix(engine::Mixer& m, int frames) {
    std::vector<float> out(std::size_t(frames) * 2);
    m.Mix(out.data(), frames);
    return out;
}

}  // namespace

TEST(Mixer, MixesVoicesAtTheirLevels) {
    // Pan lowers only the ear it moves away from: at 0.5 the left falls to 0.4 * (1 - 0.5) = 0.2
    // while the right stays at 0.4. A centred voice is at full level in both.
    struct Case {
        float volume, gain, pan, master;
        float left, right;
        const char* what;
    };
    for (auto c :
         {Case{1, 1, 0, 1, 0.4f, 0.4f, "as it is"}, Case{0.5f, 1, 0, 1, 0.2f, 0.2f, "half volume"},
          Case{1, 0.25f, 0, 1, 0.1f, 0.1f, "faded by distance"}, Case{1, 1, 0, 0.5f, 0.2f, 0.2f, "master at half"},
          Case{1, 1, 0.5f, 1, 0.2f, 0.4f, "to the right"}, Case{1, 1, -1, 1, 0.4f, 0, "far left"}}) {
        engine::Mixer m(48000);
        auto clip = Flat(0.4f, 1);
        m.SetMasterVolume(c.master);
        m.Play(7, clip, c.volume, false, false);
        m.SetSourceLevel(7, c.gain, c.pan);
        auto out = Mix(m, 64);
        // Indices 20 and 21 are the two ears of frame 10.
        EXPECT_NEAR(out[20], c.left, 1e-5) << c.what;
        EXPECT_NEAR(out[21], c.right, 1e-5) << c.what;
    }
}

TEST(Mixer, ClipsLastTheirLengthAtTheDeviceRateAndLoopsWrap) {
    engine::Mixer m(48000);
    auto clip = Flat(0.5f, 0.1, 22050);  // 0.1 s: 4800 frames at 48 kHz
    m.Play(1, clip, 1, false, false);
    auto out = Mix(m, 6000);
    // Frame 4790 is ten before the end and 4805 five after it. The voice must also be released in
    // the same call that runs past its end.
    EXPECT_GT(out[2 * 4790], 0.4f);
    EXPECT_EQ(out[2 * 4805], 0.0f);
    EXPECT_EQ(m.PlayingVoices(), 0);

    m.Play(2, clip, 1, true, false);
    // 20000 frames are more than four passes of 4800, so frame 19990 lies 790 frames into the
    // fifth.
    out = Mix(m, 20000);
    EXPECT_GT(out[2 * 19990], 0.4f);
    EXPECT_EQ(m.PlayingVoices(), 1);
}

TEST(Mixer, MainSoundIsReplacedOneShotsPileUpAndStopEndsAll) {
    engine::Mixer m(48000);
    auto a = Flat(0.1f, 1), b = Flat(0.2f, 1);
    m.Play(1, a, 1, false, false);
    m.Play(1, b, 1, false, false);  // replaces a
    EXPECT_NEAR(Mix(m, 4)[0], 0.2f, 1e-5);
    m.Play(1, a, 1, false, true);
    m.Play(1, a, 1, false, true);  // two one-shots over it
    // The main sound b and both one-shots add up: 0.2 + 0.1 + 0.1.
    EXPECT_NEAR(Mix(m, 4)[0], 0.4f, 1e-5);
    EXPECT_EQ(m.PlayingVoices(), 3);
    m.Play(2, a, 1, false, false);
    m.StopSource(1);
    EXPECT_EQ(m.PlayingVoices(), 1);
    EXPECT_NEAR(Mix(m, 4)[0], 0.1f, 1e-5);
}

TEST(Mixer, WhenFullTheOldestVoiceGivesWay) {
    engine::Mixer m(48000);
    auto clip = Flat(0.001f, 1);
    // Each voice gets its own source id, so stopping an id later shows whether that voice
    // survived.
    for (int i = 0; i < engine::Mixer::kVoices; ++i) m.Play(std::uint64_t(100 + i), clip, 1, false, true);
    m.Play(999, clip, 1, false, true);
    EXPECT_EQ(m.PlayingVoices(), engine::Mixer::kVoices);
    m.StopSource(100);  // the oldest was already taken
    EXPECT_EQ(m.PlayingVoices(), engine::Mixer::kVoices);
    m.StopSource(999);
    EXPECT_EQ(m.PlayingVoices(), engine::Mixer::kVoices - 1);
}

TEST(Audio, SpatialSourcesFadeWithDistanceFromTheListener) {
    struct Case {
        float distance;
        float gain;
    };
    // Gain is 1 up to the minimum distance of 1, then 1 / distance. The 0.8 at 460 equals (500 -
    // 460) / 50, which fits a linear fade to zero over the last tenth of the range.
    for (auto c : {Case{0.5f, 1}, Case{1, 1}, Case{4, 0.25f}, Case{100, 0.01f}, Case{460, 1 / 460.0f * 0.8f},
                   Case{500, 0}, Case{800, 0}})
        EXPECT_NEAR(engine::Audio::DistanceGain(c.distance, 1, 500), c.gain, 1e-5) << "at " << c.distance;

    SceneFixture s;
    engine::Mixer mixer(48000);
    s.world.Module<engine::Audio>().AttachMixer(&mixer);
    auto clip = Flat(0.5f, 2);
    auto& near = s.Make<engine::AudioSource>("Near");
    auto& far = s.Make<engine::AudioSource>("Far");
    for (auto* src : {&near, &far}) {
        src->clip = &clip;
        src->spatial = true;
    }
    near.GetObject().localPosition = {1, 0, 0};
    far.GetObject().localPosition = {-10, 0, 0};
    s.world.Module<engine::Audio>().SetListener({0, 0, 0}, {1, 0, 0});
    near.Play();
    auto out = Mix(mixer, 8);
    EXPECT_GT(out[1], out[0]);  // heard on the right
    near.Stop();
    far.Play();
    // No frame is run between far.Play() and the mix, so the levels are brought up to date by
    // hand.
    s.world.Module<engine::Audio>().UpdateLevels();
    out = Mix(mixer, 8);
    EXPECT_NEAR(out[0], 0.5f * 0.1f, 1e-4);  // a tenth as loud at 10 units, in the near ear
    // The far ear keeps 0.3 of the near one, which matches a mixer pan of -0.7 and not a full -1.
    EXPECT_NEAR(out[1], 0.5f * 0.1f * 0.3f, 1e-4);
    // A removed source falls silent at once.
    s.world.Remove(far.GetObject());
    s.Frames(1);
    EXPECT_EQ(mixer.PlayingVoices(), 0);
    // The mixer is declared after the fixture and so destroyed before it; detaching keeps the
    // world from holding a dangling pointer.
    s.world.Module<engine::Audio>().AttachMixer(nullptr);
}

TEST(Synth, LayersFollowTheirDelaysAndTheFilterSoftens) {
    engine::SynthRecipe r;
    r.name = "two";
    // With no length of its own, the recipe's size comes from the layer: (0.3 + 0.1) s at 10000 Hz
    // is 4000 samples, the first 3000 silent.
    r.length = 0;
    engine::SynthRecipe beep;
    beep.length = 0.1;
    beep.delay = 0.3;
    r.layers = {beep};
    auto clip = engine::Synthesize(r, 10000);
    ASSERT_EQ(clip.samples.size(), 4000u);
    float before = 0, during = 0;
    for (int i = 0; i < 3000; ++i) before = std::max(before, std::abs(clip.samples[std::size_t(i)]));
    for (int i = 3000; i < 4000; ++i) during = std::max(during, std::abs(clip.samples[std::size_t(i)]));
    EXPECT_EQ(before, 0.0f);
    EXPECT_GT(during, 0.3f);

    // Low-passed noise moves less from sample to sample.
    engine::SynthRecipe noise;
    noise.wave = engine::Wave::Noise;
    noise.length = 0.5;
    auto rough = engine::Synthesize(noise);
    noise.lowpass = 500;
    auto soft = engine::Synthesize(noise);
    // Both clips have the same length and rate, so the plain sums compare without dividing by the
    // count.
    auto jitter = [](const engine::AudioClip& c) {
        double sum = 0;
        for (std::size_t i = 1; i < c.samples.size(); ++i) sum += std::abs(c.samples[i] - c.samples[i - 1]);
        return sum;
    };
    EXPECT_LT(jitter(soft), jitter(rough) * 0.3);
}

TEST(Synth, ContentSoundsAreHeardAndBarelyClip) {
    SceneFixture s;  // opens the content folder, which makes the clips
    for (const char* name :
         {"click", "win", "lose", "gunshot", "rifle_shot", "dry_click", "reload", "bolt", "swing", "footstep1",
          "footstep3", "roar_raptor", "roar_trex", "scream", "scream_human", "death_dino", "death_animal"}) {
        const engine::AudioClip* c = engine::ClipLibrary::Get().Find(name);
        ASSERT_NE(c, nullptr) << name;
        // Also keeps the divisions below from meeting an empty clip.
        ASSERT_GT(c->Length(), 0.01) << name;
        double energy = 0;
        std::size_t clipped = 0;
        for (float v : c->samples) {
            energy += double(v) * v;
            // The comparison adds 0 or 1, so this counts samples at or near full scale; 24000
            // samples may hold at most 479.
            clipped += std::abs(v) >= 0.999f;
        }
        EXPECT_GT(std::sqrt(energy / double(c->samples.size())), 0.01) << name << " is silent";
        EXPECT_LT(double(clipped), 0.02 * double(c->samples.size())) << name << " clips";
    }
}
