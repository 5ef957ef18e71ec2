/*
 * Covers the stamina budget in both forms: Shift with PlayerSprintAndCrouch on the keyboard, and
 * Run plus joystick with PlayerSprint on touch. Each rig builds a scene with its player and the
 * same two bars, and offers small calls for holding the controls; these take effect on the next
 * frame, so a test sets input, advances time and then reads. The keyboard value belongs to its
 * component and is reached by path, while the touch value is static and outlives the scene. The
 * last test drives the bars alone, to check the colours against the fill.
 */
#include "PlayerScenes.h"
#include "SceneFixture.h"
#include "engine/tools/Inspect.h"
#include "engine/ui/Joystick.h"
#include "game/player/FirstPersonController.h"
#include "game/player/PlayerFootsteps.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerSprint.h"
#include "game/player/PlayerStats.h"
#include "game/player/StaminaColor.h"

using namespace engine;
using game::PlayerSprint;
using game::StaminaColor;
using playerscenes::Scene;

namespace {

// Both bars name themselves as the source of their colour, so each is coloured by its own fill. On
// the 1280 x 720 screen the Run button is centred at (1140, 560) and the joystick at (190, 540).
constexpr const char* kBars = R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
  {"name": "StaminaBarL", "components": [{"type": "UiRect"}, {"type": "Image"}, {"type": "StaminaColor", "stamina_Stats": "Canvas/StaminaBarL"}]},
  {"name": "StaminaBarR", "components": [{"type": "UiRect"}, {"type": "Image"}, {"type": "StaminaColor", "stamina_Stats": "Canvas/StaminaBarR"}]},
  {"name": "Run", "components": [{"type": "UiRect", "position": [500, 200]}, {"type": "Image"}, {"type": "FixedButton"}]},
  {"name": "Fixed Joystick", "components": [{"type": "UiRect", "position": [-450, 180], "size": [200, 200]}, {"type": "Image"},
                                            {"type": "FixedJoystick"}]}]})";

// Reads a field by its component path as a number. A value of another type gives -1, which the
// budget itself cannot reach because it stops at 0.
float Read(SceneFixture& s, const std::string& path) {
    Value v;
    std::string error;
    EXPECT_TRUE(ReadPath(s.world, path, v, error)) << error;
    auto* d = std::get_if<double>(&v.v);
    return d ? float(*d) : -1;
}

void Write(SceneFixture& s, const std::string& path, double value) {
    std::string error;
    EXPECT_TRUE(WritePath(s.world, path, Value{value}, error)) << error;
}

// The first frame runs before the components are looked up. The fixture is kept by reference and
// must outlive the rig.
struct KeyboardRig {
    explicit KeyboardRig(SceneFixture& fixture) : s(fixture) {
        s.Build(Scene({playerscenes::kFloor, playerscenes::KeyboardPlayer(), kBars}));
        s.Frames(1);
        movement = s.world.FindComponent<game::PlayerMovement>();
        steps = s.world.FindComponent<game::PlayerFootsteps>();
    }
    void Hold(bool down) { s.world.Module<engine::Input>().SetKey(Key::LeftShift, down); }
    float Stamina() { return Read(s, "PlayerSprintAndCrouch.sprint_Value"); }
    // Compares exactly, since each mode is expected to set fixed numbers and not to blend between
    // them. Speed, step length and volume are checked together so that no mode can leave a value
    // behind from the one before.
    void ExpectMode(float speed, float step, float lo, float hi, const char* when) {
        EXPECT_EQ(movement->speed, speed) << when;
        EXPECT_EQ(steps->step_Distance, step) << when;
        EXPECT_EQ(steps->volume_Min, lo) << when;
        EXPECT_EQ(steps->volume_Max, hi) << when;
    }
    SceneFixture& s;
    game::PlayerMovement* movement;
    game::PlayerFootsteps* steps;
};

// The touch scene text has no stats or sprint component, so both are added in code before the
// first frame.
struct TouchRig {
    explicit TouchRig(SceneFixture& fixture) : s(fixture) {
        s.Build(Scene({playerscenes::kFloor, playerscenes::TouchPlayer(), kBars}));
        Object& player = *s.world.Find("PLAYER");
        auto& stats = player.Add<game::PlayerStats>();
        (void)stats;
        sprint = &player.Add<PlayerSprint>();
        fpc = player.Get<game::FirstPersonController>();
        // Scene text would fill this reference in; here it is set by hand, and before the frame
        // that first runs the sprint.
        sprint->firstPersonController = fpc;
        s.Frames(1);
    }
    // Fingers on the Run button (id 1) and the joystick (id 2).
    void Run(bool down) {
        if (down) s.world.Module<engine::Input>().TouchDown(1, {1140, 560});
        else s.world.Module<engine::Input>().TouchUp(1);
    }
    void Stick(bool down) {
        // Touches 40 pixels above the joystick's centre, so the stick is pushed forward and not
        // merely held.
        if (down) s.world.Module<engine::Input>().TouchDown(2, {190, 500});
        else s.world.Module<engine::Input>().TouchUp(2);
    }
    SceneFixture& s;
    PlayerSprint* sprint;
    game::FirstPersonController* fpc;
};

}  // namespace

TEST(PlayerSprintAndCrouch, ShiftSprintsWhileStaminaLastsAndRecoversAtHalfTheRate) {
    SceneFixture s;
    KeyboardRig k(s);
    k.ExpectMode(5, 0.4f, 0.2f, 0.6f, "walking before the first frame");
    k.Hold(true);
    s.Frames(1);
    k.ExpectMode(10, 0.25f, 1, 1, "sprinting");
    s.Seconds(5);
    // The extra sixtieth is the frame already spent above: 100 - 10 × 5.0167 is about 49.83.
    EXPECT_NEAR(k.Stamina(), 100 - 10 * (5 + 1 / 60.0f), 1e-2) << "drains while held, moving or not";
    // The bar takes a share of the full budget, so 49.83 shows as a fill of 0.498.
    EXPECT_NEAR(s.world.Find("StaminaBarL")->Get<Image>()->fillAmount, k.Stamina() / 100, 1e-4);
    k.Hold(false);
    s.Frames(1);
    k.ExpectMode(5, 0.4f, 0.2f, 0.6f, "Shift let go");
    // Sampled after the frame that sees Shift go up, so the next two seconds are pure recovery: 5
    // a second, 10 in all.
    const float low = k.Stamina();
    s.Seconds(2);
    EXPECT_NEAR(k.Stamina(), low + 5 * 2, 1e-2) << "recovers at half the drain";
    // Run dry under a held Shift: back to walking, and the value stays at 0.
    k.Hold(true);
    // About 60 is left and eight seconds would take 80, so the budget runs out with Shift still
    // down. The exact 0 below shows that it neither goes negative nor recovers during the hold.
    s.Seconds(8);
    EXPECT_EQ(k.Stamina(), 0);
    k.ExpectMode(5, 0.4f, 0.2f, 0.6f, "out of stamina");
    k.Hold(false);
    s.Frames(1);
    // The frame after letting go has already given a little back, so the value is emptied again
    // for the next press to meet a budget of exactly 0.
    Write(s, "PlayerSprintAndCrouch.sprint_Value", 0);
    k.Hold(true);
    s.Frames(1);
    EXPECT_EQ(k.movement->speed, 5) << "no sprint from an empty budget";
    k.Hold(false);
    // One second gives back 5, which is enough for a new press to start a sprint.
    s.Seconds(1);
    k.Hold(true);
    s.Frames(1);
    EXPECT_EQ(k.movement->speed, 10) << "a new press once some has come back";
}

// Crouching wins over sprinting, and standing up does not resume it: Shift is down throughout, but
// a sprint starts with a press, and none follows the first.
TEST(PlayerSprintAndCrouch, CrouchLowersTheViewAndIgnoresShift) {
    SceneFixture s;
    KeyboardRig k(s);
    Object& root = *s.world.Find("PLAYER")->Child("Look Root");
    k.Hold(true);
    s.Seconds(1);
    s.Tap(Key::C);
    k.ExpectMode(2, 0.5f, 0.1f, 0.1f, "C while sprinting crouches");
    EXPECT_EQ(root.localPosition.y, 1.0f);
    // Taken after the crouch began, so the 5 gained in the next second can only be recovery.
    const float before = k.Stamina();
    s.Seconds(1);
    EXPECT_NEAR(k.Stamina(), before + 5, 0.1f) << "Shift held but ignored: stamina recovers";
    k.ExpectMode(2, 0.5f, 0.1f, 0.1f, "still crouched");
    s.Tap(Key::C);
    k.ExpectMode(5, 0.4f, 0.2f, 0.6f, "standing up walks though Shift is held");
    EXPECT_EQ(root.localPosition.y, 1.6f);
}

// Draining needs both controls, recovery needs Run to be up, and Run alone does neither. That is
// why the value is expected to stand still in the middle part.
TEST(PlayerSprint, RunAndJoystickTogetherSprintOnTheSharedStamina) {
    SceneFixture s;
    TouchRig t(s);
    EXPECT_TRUE(t.fpc->m_IsWalking);
    t.Run(true);
    t.Stick(true);
    s.Seconds(3);
    EXPECT_NEAR(PlayerSprint::stamina_Value, 100 - 30, 0.2f);
    EXPECT_TRUE(t.sprint->is_sprinting);
    EXPECT_FALSE(t.fpc->m_IsWalking);
    EXPECT_NEAR(s.world.Find("StaminaBarR")->Get<Image>()->fillAmount, PlayerSprint::stamina_Value / 100, 1e-4);
    // Run held without the joystick: nothing changes.
    t.Stick(false);
    // The lifted stick is seen in this frame, so the sample below is taken after draining has
    // stopped.
    s.Frames(1);
    const float held = PlayerSprint::stamina_Value;
    s.Seconds(1);
    EXPECT_EQ(PlayerSprint::stamina_Value, held);
    EXPECT_FALSE(t.fpc->m_IsWalking) << "the walking flag stays as it was";
    // Run let go: walks and recovers at 10 / 5 per second.
    t.Run(false);
    // Recovery here is a fifth of the drain, 2 a second, unlike the half used by the keyboard
    // setup.
    s.Seconds(2);
    EXPECT_NEAR(PlayerSprint::stamina_Value, held + 4, 0.05f);
    EXPECT_TRUE(t.fpc->m_IsWalking);
    EXPECT_FALSE(t.sprint->is_sprinting);
}

TEST(PlayerSprint, TheLowEndOfTheBudget) {
    struct Case {
        float start, after;
        bool walking, sprinting;
        const char* what;
    };
    // One frame's drain, about 0.167. From 0.4 the first drain leaves 0.233, which is under 0.29,
    // so the same frame drains again and ends at 0.067. From 0.1 the result would be negative and
    // is set to 0.
    const float drain = 10 / 60.0f;
    for (const Case& c : {Case{50, 50 - drain, false, true, "plenty: drains once"},
                          Case{0.295f, 0.295f, false, false, "between 0.29 and 0.3: nothing happens"},
                          Case{0.4f, 0.4f - 2 * drain, true, false, "falling through 0.29 drains twice and walks"},
                          Case{0.1f, 0, true, false, "below 0: set to 0"}}) {
        SceneFixture s;
        TouchRig t(s);
        t.Run(true);
        t.Stick(true);
        // This frame only gets the two touches registered; its effect on stamina and flags is
        // overwritten below, so each case measures the single frame after it.
        s.Frames(1);
        // Both flags start as false, so a true afterwards was set by the measured frame, and the
        // case between the limits can show that neither is touched.
        t.fpc->m_IsWalking = false;
        t.sprint->is_sprinting = false;
        PlayerSprint::stamina_Value = c.start;
        s.Frames(1);
        EXPECT_NEAR(PlayerSprint::stamina_Value, c.after, 1e-5) << c.what;
        EXPECT_EQ(t.fpc->m_IsWalking, c.walking) << c.what;
        EXPECT_EQ(t.sprint->is_sprinting, c.sprinting) << c.what;
    }
}

// The budget belongs to the class and not to a component, so a new player must pick up the old
// value and not fill it up on start.
TEST(PlayerSprint, StaminaCarriesOverToTheNextLevel) {
    SceneFixture s;
    {
        TouchRig t(s);
        PlayerSprint::stamina_Value = 37;
    }
    // Removes the objects without a parent from the same world, which stands in for leaving a
    // level.
    for (Object* o : s.world.AllObjects())
        if (!o->Parent()) s.world.Remove(*o);
    s.Frames(1);
    TouchRig next(s);
    // Recovery is 2 a second, so two frames add 0.067 to the 37.
    EXPECT_NEAR(PlayerSprint::stamina_Value, 37 + 2 * 2 / 60.0f, 1e-4) << "two frames of recovery, no reset";
}

TEST(StaminaColor, PicksTheColourByFill) {
    // None of the three stamina colours, so a bar that is still blue was left alone. That is the
    // expected result at 0.495, which lies between the green limit of 0.5 and the orange one of
    // 0.49.
    const Color blue{0, 0, 1, 1};
    struct Case {
        float fill;
        Color expected;
    };
    for (auto [fill, expected] : {Case{1, StaminaColor::kGreen}, Case{0.5f, StaminaColor::kGreen}, Case{0.495f, blue},
                                  Case{0.49f, StaminaColor::kOrange}, Case{0.3f, StaminaColor::kOrange},
                                  Case{0.29f, StaminaColor::kRed}, Case{0, StaminaColor::kRed}}) {
        SceneFixture s;
        // No player is in this scene, so nothing but the test sets the fill.
        s.Build(Scene({kBars}));
        Image& bar = *s.world.Find("StaminaBarL")->Get<Image>();
        bar.color = blue;
        bar.fillAmount = fill;
        s.Frames(1);
        EXPECT_EQ(bar.color, expected) << "fill " << fill;
        // This is the component's own copy of the fill, from 0 to 1, and not the 0 to 100 budget
        // of the same name in PlayerSprint.
        EXPECT_EQ(s.world.Find("StaminaBarL")->Get<StaminaColor>()->stamina_Value, fill);
    }
}
