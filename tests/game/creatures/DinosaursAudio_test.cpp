/*
 * Checks that the creature's voice and its footstep component play the right clips on the right
 * audio source. Both tests build the same scene, run one frame and call the sound operations
 * directly. They then read the outcome from the audio module's log, which holds the source of a
 * sound and whether it was a one-shot.
 */
#include "SceneFixture.h"
#include "game/creatures/DinosaursAudio.h"
#include "game/creatures/DinosaursFootsteps.h"

using game::DinosaursAudio;
using game::DinosaursFootsteps;

namespace {

// The voice is given no footstep clips, which the empty-list check relies on. Feet has an
// AudioSource of its own, so its sounds can be told from the voice's by source id.
constexpr const char* kScene = R"({"objects": [
  {"name": "Trex", "components": [
    {"type": "AudioSource"},
    {"type": "DinosaursAudio", "scream_Clip": "scream", "die_Clip": "death_dino", "eaten_clip": "thud",
     "throat_clip": "roar_trex", "attack_Clips": ["roar_raptor", "roar_herbivore"]}],
   "children": [{"name": "Feet", "components": [{"type": "AudioSource"},
                 {"type": "DinosaursFootsteps", "footsounds": ["footstep1", "footstep2", "footstep3"]}]}]}
]})";

}  // namespace

TEST(DinosaursAudio, EachOperationPlaysItsClipOnTheVoice) {
    SceneFixture s;
    s.Build(kScene);
    s.Frames(1);
    auto& voice = *s.world.Find("Trex")->Get<DinosaursAudio>();
    struct Case {
        void (DinosaursAudio::*op)();
        const char* clip;
    };
    for (auto [op, clip] : {Case{&DinosaursAudio::Play_ScreamSound, "scream"},
                            {&DinosaursAudio::Play_EatenSound, "thud"},
                            {&DinosaursAudio::Play_ThroatSound, "roar_trex"},
                            {&DinosaursAudio::Play_DeadSound, "death_dino"}}) {
        (voice.*op)();
        EXPECT_EQ(s.Played(clip), 1) << clip;
        EXPECT_STREQ(voice.audioSource->clip->name.c_str(), clip);
        EXPECT_FALSE(s.world.Module<engine::Audio>().Log().back().oneShot) << "a clip replaces what the source played";
    }
    // Random clips come from the whole list; an empty list plays nothing.
    for (int i = 0; i < 40; ++i) voice.Play_AttackSound();
    // Forty draws over two clips average 20 each, so the bound of 5 leaves room for chance; the
    // sum of 40 shows that no call stayed silent or played something else.
    EXPECT_GT(s.Played("roar_raptor"), 5);
    EXPECT_GT(s.Played("roar_herbivore"), 5);
    EXPECT_EQ(s.Played("roar_raptor") + s.Played("roar_herbivore"), 40);
    const std::size_t before = s.world.Module<engine::Audio>().Log().size();
    voice.Play_FootstepsSound();
    EXPECT_EQ(s.world.Module<engine::Audio>().Log().size(), before);
}

TEST(DinosaursFootsteps, PlaysARandomStepOnItsOwnSource) {
    SceneFixture s;
    s.Build(kScene);
    s.Frames(1);
    engine::Object& feet = *s.world.Find("Feet");
    auto& steps = *feet.Get<DinosaursFootsteps>();
    EXPECT_EQ(steps.sound.get(), feet.Get<engine::AudioSource>());
    for (int i = 0; i < 30; ++i) steps.footstep();
    int total = 0;
    for (const char* clip : {"footstep1", "footstep2", "footstep3"}) {
        // The average is 10 of 30 draws, so more than 3 is a loose bound.
        EXPECT_GT(s.Played(clip), 3) << clip;
        total += s.Played(clip);
    }
    EXPECT_EQ(total, 30);
    for (auto& p : s.world.Module<engine::Audio>().Log()) EXPECT_EQ(p.sourceId, feet.Id());
}
