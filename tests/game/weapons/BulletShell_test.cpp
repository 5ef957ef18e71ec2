/*
 * Drops a shell onto the ground and checks that its own audio source plays on impact and not
 * before.
 */
#include "SceneFixture.h"
#include "game/weapons/BulletShell.h"

// A shell dropped onto the ground from 0.6 m: it falls for about a third of a second.
TEST(BulletShell, PlaysItsSoundFromTheStartWhenItStrikesSomething) {
    SceneFixture s;
    s.Build(R"({"objects": [
      {"name": "Ground", "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]},
      {"name": "Shell", "position": [0, 1.1, 0], "components": [
        {"type": "SphereCollider", "radius": 0.05}, {"type": "RigidBody", "mass": 0.01},
        {"type": "AudioSource", "clip": "shell"}, {"type": "BulletShell"}]}]})");
    // The ground's top is at 0.5 and the shell's underside starts at 1.05. After 0.2 s it has
    // fallen only about 0.2 m of that 0.55 m.
    s.Seconds(0.2);
    EXPECT_EQ(s.Played("shell"), 0) << "still falling";
    s.Seconds(0.8);
    // At least one, since a bounce may strike again.
    ASSERT_GE(s.Played("shell"), 1);
    EXPECT_FALSE(s.world.Module<engine::Audio>().Log().back().oneShot) << "the source's own clip, replayed";
    EXPECT_EQ(s.world.FindComponent<game::BulletShell>()->shellclip.get(),
              s.world.Find("Shell")->Get<engine::AudioSource>());
}
