/*
 * Checks that a frozen player stays put under live input and comes back once released. PlayedLevel
 * loads a shipped level, finds the controls its Setup needs, and Play pushes them for a number of
 * frames and measures the walk, turn and rise that result; the two Expect helpers only judge those
 * numbers. The first test reaches the freeze through the pause menu and the level clear, the
 * second calls FreezePlayer directly on a small built scene. The last one follows the cursor
 * through the same states, since a player who cannot steer needs the pointer.
 */
#include <algorithm>
#include <cmath>

#include "PlayerScenes.h"
#include "SceneFixture.h"
#include "engine/render/Camera.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Ui.h"
#include "game/flow/LevelClearCondition.h"
#include "game/flow/MenuController.h"
#include "game/player/FirstPersonController.h"
#include "game/player/FixedTouchField.h"
#include "game/player/PlayerFootsteps.h"
#include "game/player/PlayerFreeze.h"
#include "game/player/HealthScript.h"
#include "game/player/PlayerLook.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerSprintAndCrouch.h"

using namespace engine;

namespace {

// Decides which controls PlayedLevel looks up and what Play feeds in; Touch is the one setup that
// gets no Space press.
enum class Setup { Touch, Keyboard, Joystick };

// The component must exist and share its object with a UiRect, because both pointers are
// dereferenced directly.
Vec2 CenterOf(Component* c) { return c->GetObject().Get<UiRect>()->ScreenRect().Center(); }

// One of the story levels as shipped, with its own player setup, driven as a player would:
// pushing forward and turning right, every frame.
struct PlayedLevel {
    // Uses EXPECT rather than ASSERT because googletest's ASSERT macros return from the function,
    // which a constructor does not allow. The lookups have to follow the load, as they point into
    // the loaded scene.
    PlayedLevel(SceneFixture& fixture, const char* scene, Setup how) : s(fixture), setup(how) {
        EXPECT_TRUE(s.world.LoadSceneNow(scene)) << scene;
        s.Frames(30);  // settled on the ground
        player = s.world.FindWithTag("Player");
        menu = s.world.FindComponent<game::MenuController>();
        // Touch and Joystick differ in the kind of stick they walk with but share the look area.
        // Keyboard leaves both points at their defaults, as Play never reads them in that setup.
        if (setup == Setup::Touch) move = CenterOf(s.world.FindComponent<FixedJoystick>());
        if (setup == Setup::Joystick) move = CenterOf(s.world.FindComponent<VariableJoystick>());
        if (setup != Setup::Keyboard) look = CenterOf(s.world.FindComponent<game::FixedTouchField>());
    }

    struct Motion {
        float walked = 0;  // units, on the ground plane
        float turned = 0;  // degrees of heading
        float rose = 0;    // units, the highest above the start
    };

    // Walks, turns and (keyboard and joystick setups) jumps on Space, for `frames`.
    Motion Play(int frames) {
        // The pose is taken before any input goes in, so each call measures its own motion and
        // calls can follow one another in the same level.
        const Vec3 start = player->Position(), startForward = player->Forward();
        Motion m;
        Input& in = s.world.Module<engine::Input>();
        if (setup == Setup::Keyboard) {
            in.SetKey(Key::W, true);
        } else {
            in.TouchDown(1, move);
            in.TouchDown(2, look);
            // The press gets a frame of its own at the centre of each control, so the moves that
            // follow are drags from a known point.
            s.Frames(1);
            // Screen y grows downwards, so a negative offset pushes the stick up, which is
            // forward.
            in.TouchMove(1, move + Vec2{0, -100});  // pushed all the way forward
        }
        if (setup != Setup::Touch) in.SetKey(Key::Space, true);
        for (int i = 1; i <= frames; ++i) {
            // Mouse motion is relative, so the same 20 pixels are added each frame. A touch
            // position is absolute, so it has to grow with i: 4 pixels further each frame, 120 in
            // all after 30 frames.
            if (setup == Setup::Keyboard) in.AddMouseMotion({20, 0});
            else in.TouchMove(2, look + Vec2{4.0f * float(i), 0});
            s.Frames(1);
            // Space goes up after the first frame of the loop, which makes it a single press and a
            // single jump.
            in.SetKey(Key::Space, false);
            // Keeps the peak, because the player may already be on the way down when the loop
            // ends. Starting from 0, it ignores drops below the start.
            m.rose = std::max(m.rose, player->Position().y - start.y);
        }
        in.SetKey(Key::W, false);
        in.TouchUp(1);
        in.TouchUp(2);
        // Lets the releases take effect before the final pose is read, so the next Play starts
        // without leftover input.
        s.Frames(2);
        const Vec3 d = player->Position() - start;
        const Vec3 f = player->Forward();
        m.walked = std::sqrt(d.x * d.x + d.z * d.z);
        // Cross and dot product of the two headings on the ground plane give the signed angle, and
        // fabs drops the side. The result lies between 0 and 180, so a turn of 270 degrees reads
        // as 90 and a full circle as 0.
        m.turned = std::fabs(std::atan2(startForward.x * f.z - startForward.z * f.x,
                                        startForward.x * f.x + startForward.z * f.z)) *
                   180 / 3.14159265f;
        if (setup != Setup::Touch) s.Seconds(2);  // down from the jump
        return m;
    }

    // Sets lower bounds only, so a level can tune its speed or sensitivity without breaking the
    // test. The rise is skipped for Touch, where Play presses no jump.
    void ExpectMoves(const char* when) {
        const Motion m = Play(30);
        EXPECT_GT(m.walked, 1) << when;
        EXPECT_GT(m.turned, 5) << when;
        if (setup != Setup::Touch) { EXPECT_GT(m.rose, 0.5f) << when; }
    }

    // Runs the very same input as ExpectMoves. The rise is checked in every setup here, since a
    // frozen player must not leave the ground either way.
    void ExpectFrozen(const char* when) {
        const Motion m = Play(30);
        EXPECT_LT(m.walked, 1e-4) << when;
        EXPECT_LT(m.turned, 1e-3) << when;
        EXPECT_LT(m.rose, 1e-4) << when;
    }

    // Held by reference, so the fixture has to outlive this object.
    SceneFixture& s;
    Setup setup;
    // Points into the loaded level and is good only while that level stays loaded.
    Object* player = nullptr;
    game::MenuController* menu = nullptr;
    Vec2 move, look;
};

struct Level {
    const char* scene;
    Setup setup;
};
constexpr Level kLevels[] = {{"Level01", Setup::Touch}, {"Level02", Setup::Keyboard}, {"Level03", Setup::Joystick}};

}  // namespace

// Movement is proven first in each level, so a later standstill can be put down to the freeze and
// not to input that never arrived.
TEST(PlayerFreeze, PauseAndClearStopEverySetupAndResumeBringsItBack) {
    for (const Level& level : kLevels) {
        SCOPED_TRACE(level.scene);
        SceneFixture s;
        PlayedLevel l(s, level.scene, level.setup);
        l.ExpectMoves("playing");
        l.menu->Pause();
        l.ExpectFrozen("paused");
        l.menu->Resume();
        l.ExpectMoves("resumed");

        // The clear keeps time running: still nothing the player does moves him.
        auto* clear = s.world.FindComponent<game::LevelClearCondition>();
        // The captured dino is shared by the whole class, so writing it here is enough to meet
        // this level's goal; the next frame lets the condition notice.
        game::LevelClearCondition::capturedDino = clear->dinoToCapture;
        s.Frames(1);
        // An ASSERT, because without a cleared level the frozen check below would test nothing.
        ASSERT_TRUE(clear->levelIsClear);
        l.ExpectFrozen("cleared");
    }
}

TEST(PlayerFreeze, ReleaseGivesBackOnlyWhatTheFreezeSwitchedOff) {
    SceneFixture s;
    // "Other" carries a controller outside the player's hierarchy, to show that the freeze does
    // not reach across the scene.
    s.Build(playerscenes::Scene({playerscenes::kFloor, playerscenes::KeyboardPlayer(), R"({"name": "Other",
        "components": [{"type": "FirstPersonController"}]})"}));
    s.Frames(1);
    Object& player = *s.world.FindWithTag("Player");
    auto* movement = player.Get<game::PlayerMovement>();
    auto* sprint = player.Get<game::PlayerSprintAndCrouch>();
    auto* footsteps = s.world.FindComponent<game::PlayerFootsteps>();  // on a child of the player
    auto* elsewhere = s.world.Find("Other")->Get<game::FirstPersonController>();
    // Being off before the freeze, it must still be off after the release. A release that simply
    // enabled everything would fail here.
    sprint->SetEnabled(false);  // the level keeps it off

    game::FreezePlayer(player, false);
    EXPECT_EQ(player.Get<game::PlayerFreeze>(), nullptr) << "releasing a player never frozen adds nothing";
    game::FreezePlayer(player, true);
    EXPECT_FALSE(movement->Enabled());
    EXPECT_FALSE(footsteps->Enabled());
    EXPECT_TRUE(elsewhere->Enabled()) << "only the player's object and its children";
    // By now movement is already off, so a list rebuilt by this call would come out empty and the
    // release would leave the player unable to walk.
    game::FreezePlayer(player, true);  // a second freeze keeps what the first one switched off
    game::FreezePlayer(player, false);
    EXPECT_TRUE(movement->Enabled());
    EXPECT_TRUE(footsteps->Enabled());
    EXPECT_FALSE(sprint->Enabled());
    // The component stays on the player after a release, so its presence does not mean frozen; the
    // flag does.
    EXPECT_FALSE(player.Get<game::PlayerFreeze>()->frozen);
}

// The cursor hides only while play steers: in each setup, paused, dead and after leaving a level
// it shows; resumed it hides again.
TEST(PlayerFreeze, TheCursorShowsWhereverThePointerIsNeeded) {
    for (const char* level : {"Level01", "Level02", "Level03"}) {
        SceneFixture s;
        ASSERT_TRUE(s.world.LoadSceneNow(level));
        engine::Input& in = s.world.Module<engine::Input>();
        s.Frames(2);
        EXPECT_FALSE(in.CursorVisible()) << level << ": in play";
        auto* menu = s.world.FindComponent<game::MenuController>();
        menu->Pause();
        s.Frames(1);
        EXPECT_TRUE(in.CursorVisible()) << level << ": the pause menu needs the pointer";
        menu->Resume();
        s.Frames(1);
        EXPECT_FALSE(in.CursorVisible()) << level << ": resumed";
        menu->BackToMenu();
        // Leaving is not expected to finish in one frame, so half a second passes before the scene
        // name is read.
        s.Seconds(0.5);
        EXPECT_EQ(s.world.SceneName(), "MainMenu") << level;
        EXPECT_TRUE(in.CursorVisible()) << level << ": after leaving the level";
    }
    SceneFixture s;
    ASSERT_TRUE(s.world.LoadSceneNow("Level02"));
    s.Frames(2);
    // The security desk's view: the player's cameras off, the feed's buttons need the pointer.
    engine::Object* eye = s.world.FindWithTag("MainCamera");
    ASSERT_NE(eye, nullptr);
    // Switches off the Camera component alone; its object and the rest of the player carry on,
    // which leaves the view as the one thing that changed.
    eye->Get<engine::Camera>()->SetEnabled(false);
    s.Frames(2);
    EXPECT_TRUE(s.world.Module<engine::Input>().CursorVisible()) << "another view needs the pointer";
    eye->Get<engine::Camera>()->SetEnabled(true);
    s.Frames(2);
    EXPECT_FALSE(s.world.Module<engine::Input>().CursorVisible()) << "the player's view again";
    // The damage has to kill in one call, because the check below counts on the death screen being
    // up.
    s.world.FindWithTag("Player")->Get<game::HealthScript>()->ApplyDamage(1000);
    s.Frames(2);
    EXPECT_TRUE(s.world.Module<engine::Input>().CursorVisible()) << "the death screen needs the pointer";
}
