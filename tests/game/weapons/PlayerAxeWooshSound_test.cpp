/*
 * Checks that each axe swing picks one clip with the world's seeded random generator, leaves it on
 * the audio source and plays it. Small JSON scenes built through the fixture hold the axe, and the
 * results are read from the source's clip, the count of played sounds and the log.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "engine/core/Log.h"
#include "game/weapons/PlayerAxeWooshSound.h"

namespace {

using game::PlayerAxeWooshSound;

// `sounds` is pasted in as JSON text, so it must be a whole array, brackets included.
std::string Axe(const char* sounds) {
    return std::string(R"({"objects": [{"name": "Axe", "components": [{"type": "AudioSource"},
      {"type": "PlayerAxeWooshSound", "audioSource": "Axe", "woosh_Sounds": )") +
           sounds + "}]}]}";
}

PlayerAxeWooshSound& Woosh(SceneFixture& s) { return *s.world.FindComponent<PlayerAxeWooshSound>(); }

// The clips of `swings` swings, by name.
std::vector<std::string> Swing(SceneFixture& s, int swings) {
    std::vector<std::string> names;
    for (int i = 0; i < swings; ++i) {
        Woosh(s).PlayWooshSound();
        // The swing's choice is read back from the audio source, so the name must be taken before
        // the next swing replaces it.
        names.emplace_back(Woosh(s).audioSource->clip->name);
    }
    return names;
}

}  // namespace

TEST(PlayerAxeWooshSound, PicksEveryClipUniformlyByTheSeededGenerator) {
    SceneFixture s;
    s.Build(Axe(R"(["swing", "hit", "thud"])"));
    s.world.Rand().Seed(11);
    const std::vector<std::string> first = Swing(s, 3000);
    for (const char* clip : {"swing", "hit", "thud"}) {
        const auto n = std::count(first.begin(), first.end(), clip);
        // 3000 swings over three clips average 1000 each with a standard deviation of about 26, so
        // 120 leaves wide room.
        EXPECT_NEAR(double(n), 1000, 120) << clip;
        EXPECT_EQ(s.Played(clip), n) << clip << ": each pick is played";
    }
    s.world.Rand().Seed(11);
    EXPECT_EQ(Swing(s, 3000), first) << "the same seed swings the same sounds";
}

TEST(PlayerAxeWooshSound, OneClipIsAlwaysTheOne) {
    SceneFixture s;
    s.Build(Axe(R"(["swing"])"));
    Swing(s, 50);
    EXPECT_EQ(s.Played("swing"), 50);
}

TEST(PlayerAxeWooshSound, AnEmptyListIsRefusedAtLoadAndLoggedOnceWhenMadeInCode) {
    SceneFixture s;
    std::vector<engine::Object*> roots;
    std::string error;
    EXPECT_FALSE(s.content.BuildFromText(s.world, Axe("[]"), "axe.json", roots, error));
    EXPECT_NE(error.find("woosh_Sounds"), std::string::npos) << error;
    EXPECT_NE(error.find("axe.json"), std::string::npos) << error;

    engine::Object& axe = s.Object("Axe");
    auto& woosh = axe.Add<PlayerAxeWooshSound>();
    woosh.audioSource = &axe.Add<engine::AudioSource>();
    // Drops anything logged so far, so that the count below covers just the three swings.
    engine::ClearLog();
    for (int i = 0; i < 3; ++i) woosh.PlayWooshSound();
    EXPECT_EQ(engine::LoggedLines().size(), 1u);
    EXPECT_TRUE(s.world.Module<engine::Audio>().Log().empty());
}
