/*
 * Checks how health falls, fades back and ends in death, for the player and for other objects that
 * use the same component. ApplyDamage changes health and the overlay's alpha at once, while
 * clamping, fading, recovery and the delayed death screen happen in the frames that follow. Two
 * static flags tell the whole game whether the player lives and whether the game has ended, and
 * only a player's component may reset or change them. Because they outlive a scene, they carry
 * over between tests until a new player is created.
 */
#include "SceneFixture.h"
#include "engine/ui/Ui.h"
#include "game/player/HealthScript.h"

namespace {

using game::HealthScript;

// The death camera and the death screen start hidden, so a test can see the death steps switch
// them on. The main camera is a child of the player and starts shown.
constexpr const char* kPlayer = R"({"objects": [
  {"name": "PLAYER", "tag": "Player", "components": [{"type": "HealthScript", "is_Player": true,
     "hurtScreen": "Canvas/Hurt", "UIScreen": "Canvas/HUD", "deathScreen": "Canvas/Death", "deathCam": "DeathCam"}],
   "children": [{"name": "Main Camera", "tag": "MainCamera"}]},
  {"name": "DeathCam", "shown": false},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Hurt", "components": [{"type": "Image", "color": "#b0101000"}]},
    {"name": "HUD"}, {"name": "Death", "shown": false}]}
]})";

struct Player {
    explicit Player(SceneFixture& s, const char* scene = kPlayer) {
        s.Build(scene);
        health = s.world.FindComponent<HealthScript>();
        s.Frames(1);
    }
    HealthScript* health;
};

}  // namespace

TEST(HealthScript, CreationStartsTheGameAfresh) {
    SceneFixture s;
    // Both flags are set to the wrong values first, otherwise the test could pass on what an
    // earlier test left behind.
    HealthScript::playerIsAlive = false;
    HealthScript::gameIsEnded = true;
    Player p(s);
    EXPECT_TRUE(HealthScript::playerIsAlive);
    EXPECT_FALSE(HealthScript::gameIsEnded);
}

TEST(HealthScript, AHitShowsTheOverlayAndHealthComesBackWhenItHasFaded) {
    SceneFixture s;
    Player p(s);
    engine::Image* overlay = p.health->hurtScreen;
    // Each hit adds 0.5 to the alpha. At full health the starting alpha of 1 has not faded, so it
    // becomes 1.5.
    p.health->ApplyDamage(30);
    EXPECT_FLOAT_EQ(p.health->health, 70);
    EXPECT_FLOAT_EQ(p.health->hurtScreenAlpha, 1.5f);  // clamped in the next frame
    s.Frames(1);
    EXPECT_FLOAT_EQ(p.health->hurtScreenAlpha, 1);
    // The overlay keeps its colour; only its alpha follows.
    EXPECT_NEAR(overlay->color.r, 0xb0 / 255.0f, 1e-6);
    EXPECT_NEAR(overlay->color.a, 1.5f - 0.15f / 60, 1e-4);  // the value before the clamp

    // From full strength the fade takes 1 / 0.15 s; health stays down until it is over.
    s.Seconds(6.5);
    // The fade has taken 0.15 * 6.5 = 0.975, so about 0.025 is left and health still waits. The
    // next 0.3 s carries it past zero, and health returns to 100 in one go, not bit by bit.
    EXPECT_FLOAT_EQ(p.health->health, 70);
    EXPECT_GT(overlay->color.a, 0);
    s.Seconds(0.3);
    EXPECT_FLOAT_EQ(p.health->health, 100);
    EXPECT_FLOAT_EQ(p.health->hurtScreenAlpha, 0);

    // Resting at 0, a single hit (even of no damage) sets 0.5: recovery in about 3.33 s.
    p.health->ApplyDamage(0);
    EXPECT_FLOAT_EQ(p.health->hurtScreenAlpha, 0.5f);
    // Two hits in the same frame add up: 0.5 + 0.5 = 1, which makes the wait the full 6.67 s
    // again. The first hit shows that damage of 0 still raises the alpha.
    p.health->ApplyDamage(10);
    EXPECT_FLOAT_EQ(p.health->hurtScreenAlpha, 1);
    s.Seconds(6.5);
    EXPECT_FLOAT_EQ(p.health->health, 90);
    s.Seconds(0.3);
    EXPECT_FLOAT_EQ(p.health->health, 100);
}

TEST(HealthScript, HealthBelowFullRecoversOnceTheStartAlphaHasFaded) {
    struct Case {
        float alpha;
        int framesBefore;
        int framesAfter;
    };
    // 0: in the first frame; 1: after about 6.67 s.
    for (auto [alpha, before, after] : {Case{0, 0, 1}, Case{1, 395, 410}}) {
        SceneFixture s;
        s.Build(R"({"objects": [{"name": "PLAYER", "tag": "Player", "components": [
            {"type": "HealthScript", "health": 40, "hurtScreen": "Hurt"}]},
            {"name": "Hurt", "components": [{"type": "Image"}]}]})");
        auto* h = s.world.FindComponent<HealthScript>();
        // Set before the first frame, so the fade starts from exactly this value. From 1 it needs
        // 400 frames at 60 a second, which lies between the 395 and 410 of the case.
        h->hurtScreenAlpha = alpha;
        s.Frames(before);
        EXPECT_FLOAT_EQ(h->health, 40) << "alpha " << alpha;
        s.Frames(after - before);
        EXPECT_FLOAT_EQ(h->health, 100) << "alpha " << alpha;
    }
}

TEST(HealthScript, AFatalHitRunsTheDeathStepsOnce) {
    SceneFixture s;
    Player p(s);
    // 100 - 150 leaves -50 until the next frame clamps it to 0. The second call finds the player
    // dead; had it counted, health would stand at -200.
    p.health->ApplyDamage(150);
    p.health->ApplyDamage(150);  // same frame: ignored
    EXPECT_FLOAT_EQ(p.health->health, -50);
    EXPECT_FALSE(HealthScript::playerIsAlive);
    // The cameras and the HUD change inside ApplyDamage, before any frame runs. Only the death
    // screen waits, for about a second.
    EXPECT_TRUE(p.health->deathCam->Shown());
    EXPECT_FALSE(p.health->UIScreen->Shown());
    EXPECT_EQ(s.world.Find("Main Camera"), nullptr);  // hidden
    s.Frames(1);
    EXPECT_FLOAT_EQ(p.health->health, 0);
    EXPECT_FALSE(p.health->deathScreen->Shown());
    // With the frame above, about 0.97 s have passed here and about 1.02 s after the next step, so
    // the two checks lie on either side of one second.
    s.Seconds(0.95);
    EXPECT_FALSE(p.health->deathScreen->Shown());
    s.Seconds(0.05);
    EXPECT_TRUE(p.health->deathScreen->Shown());

    // Dead: nothing hurts, nothing recovers.
    p.health->ApplyDamage(10);
    s.Seconds(8);
    EXPECT_FLOAT_EQ(p.health->health, 0);
}

TEST(HealthScript, AnotherObjectDiesOnItsOwnAndLeavesThePlayersFlagsAlone) {
    SceneFixture s;
    Player p(s);
    s.Build(R"({"objects": [{"name": "Raider", "tag": "Enemy", "components": [
        {"type": "HealthScript", "health": 20, "hurtScreen": "Hurt", "deathScreen": "Screen"}]},
        {"name": "Screen", "shown": false}, {"name": "Hurt", "components": [{"type": "Image"}]}]})");
    auto* enemy = s.world.Find("Raider")->Get<HealthScript>();
    enemy->ApplyDamage(50);
    EXPECT_TRUE(HealthScript::playerIsAlive);
    // Dead at 0: no more damage, no recovery even once its overlay has faded, no death screen.
    s.Seconds(8);
    EXPECT_FLOAT_EQ(enemy->health, 0);
    enemy->ApplyDamage(10);
    EXPECT_FLOAT_EQ(enemy->health, 0);
    EXPECT_FLOAT_EQ(enemy->hurtScreenAlpha, 1) << "the hit is ignored whole: no +0.5 either";
    // Find passes over hidden objects, so finding nothing means the screen was never shown.
    EXPECT_FALSE(s.world.Find("Screen"));
    EXPECT_FALSE(p.health->deathCam->Shown());
    // The player still fights on.
    p.health->ApplyDamage(30);
    EXPECT_FLOAT_EQ(p.health->health, 70);
}

TEST(HealthScript, OnlyThePlayersComponentResetsTheFlags) {
    SceneFixture s;
    Player p(s);
    p.health->ApplyDamage(150);
    HealthScript::gameIsEnded = true;
    // An enemy spawned after the player's death revives nothing.
    s.Build(R"({"objects": [{"name": "Boar", "tag": "Enemy", "components": [{"type": "HealthScript"}]}]})");
    // The player stays dead: an enemy's component runs its first frame without touching the shared
    // flags.
    s.Frames(1);
    EXPECT_FALSE(HealthScript::playerIsAlive);
    EXPECT_TRUE(HealthScript::gameIsEnded);
    auto* boar = s.world.Find("Boar")->Get<HealthScript>();
    boar->ApplyDamage(30);
    EXPECT_FLOAT_EQ(boar->health, 70) << "an enemy takes damage whatever became of the player";
    // A new player's component starts afresh.
    s.Build(R"({"objects": [{"name": "Player 2", "tag": "Player", "components": [{"type": "HealthScript"}]}]})");
    EXPECT_TRUE(HealthScript::playerIsAlive);
    EXPECT_FALSE(HealthScript::gameIsEnded);
}

TEST(HealthScript, PausedTimeHoldsTheFadeAndTheDeathScreen) {
    SceneFixture s;
    Player p(s);
    p.health->ApplyDamage(30);
    // One frame at normal speed brings the alpha from 1.5 down to 1 before time stops.
    s.Frames(1);
    s.world.SetTimeScale(0);
    s.Seconds(10);
    EXPECT_FLOAT_EQ(p.health->hurtScreenAlpha, 1);
    EXPECT_FLOAT_EQ(p.health->health, 70);
    // Damage still counts while time stands still: 70 - 80 kills the player. The death screen's
    // delay runs on game time, so it begins to pass only once the scale is 1 again.
    p.health->ApplyDamage(80);
    s.Seconds(5);
    EXPECT_FALSE(p.health->deathScreen->Shown());
    s.world.SetTimeScale(1);
    s.Seconds(1.05);
    EXPECT_TRUE(p.health->deathScreen->Shown());
}

TEST(HealthScript, WithoutAnOverlayHealthNeverRecoversButStaysClamped) {
    SceneFixture s;
    s.Build(R"({"objects": [{"name": "Crate", "components": [{"type": "HealthScript", "health": 250}]}]})");
    auto* h = s.world.FindComponent<HealthScript>();
    // The starting health of 250 is cut to 100 in the first frame.
    s.Frames(1);
    EXPECT_FLOAT_EQ(h->health, 100);
    h->ApplyDamage(30);
    // Ten seconds is more than the 6.67 s a full fade takes. With no overlay the alpha stays at 1,
    // and since recovery waits for it to reach 0, health stays at 70.
    s.Seconds(10);
    EXPECT_FLOAT_EQ(h->health, 70);
    EXPECT_FLOAT_EQ(h->hurtScreenAlpha, 1);
}
