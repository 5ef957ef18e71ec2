/*
 * Walks a menu by keyboard and gamepad and checks which button holds the focus ring and which ones
 * get pressed. The menu fixture builds the scene, has each button's listener add the button's name
 * to a string, and reads the focus back from the Ui module by name. A first key or pad press just
 * brings up the ring; later ones move it or press the button. Moving the mouse, hiding the button
 * or play claiming the input leaves no ring.
 */
#include <string>

#include "SceneFixture.h"
#include "engine/ui/Ui.h"

using engine::Key;

namespace {

// A column of three buttons (the middle one locked), a fourth to the right of the top one, a
// "Close" button flagged as the way back, and a panel that covers the bottom-left corner with a
// button hidden under it.
constexpr const char* kMenu = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
     {"name": "Top", "components": [{"type": "UiRect", "position": [0, -200], "size": [200, 60]}, {"type": "Image"}, {"type": "Button"}]},
     {"name": "Right", "components": [{"type": "UiRect", "position": [400, -190], "size": [200, 60]}, {"type": "Image"}, {"type": "Button"}]},
     {"name": "Locked", "components": [{"type": "UiRect", "position": [0, -100], "size": [200, 60]}, {"type": "Image"},
                                       {"type": "Button", "interactable": false}]},
     {"name": "Bottom", "components": [{"type": "UiRect", "position": [0, 0], "size": [200, 60]}, {"type": "Image"}, {"type": "Button"}]},
     {"name": "Close", "components": [{"type": "UiRect", "position": [0, 200], "size": [200, 60]}, {"type": "Image"},
                                      {"type": "Button", "back": true}]},
     {"name": "Covered", "components": [{"type": "UiRect", "position": [-500, 250], "size": [100, 60]}, {"type": "Image"}, {"type": "Button"}]},
     {"name": "Panel", "components": [{"type": "UiRect", "position": [-500, 250], "size": [200, 200]}, {"type": "Image"}]}]}
]})";

// The listeners keep a pointer to this object, so it must stay where it was built and live as long
// as buttons may be clicked. Declared after the fixture, it is destroyed first.
struct Menu {
    explicit Menu(SceneFixture& fixture) : s(fixture) {
        s.Build(kMenu);
        for (const char* name : {"Top", "Right", "Locked", "Bottom", "Close", "Covered"})
            s.world.Find(name)->Get<engine::Button>()->listeners.push_back([this, name] {
                // Names are added in click order, each followed by a space, so one comparison
                // checks both the order and the absence of extra clicks.
                clicked += name;
                clicked += " ";
            });
        s.Frames(1);
    }
    // An empty string stands for no focus, so the tests can compare names without checking for
    // null.
    std::string Focused() const {
        engine::Button* b = s.world.Module<engine::Ui>().Focused();
        return b ? b->GetObject().name : "";
    }
    SceneFixture& s;
    std::string clicked;
};

}  // namespace

TEST(Navigation, KeysWalkTheReachableButtonsAndPressThem) {
    SceneFixture s;
    Menu m(s);
    EXPECT_EQ(m.Focused(), "") << "no ring before a key";
    s.Tap(Key::Down);
    EXPECT_EQ(m.Focused(), "Top") << "the first key shows the top-left button";
    struct Step {
        Key key;
        const char* focused;
    };
    // Right from Right and Down from Close stay put: the walk does not wrap round. Down from Top
    // passes the locked button and lands on Bottom. Left from Right reaches Top although the two
    // are 10 pixels apart in height. S works like Down.
    for (auto step :
         {Step{Key::Right, "Right"}, Step{Key::Right, "Right"}, Step{Key::Left, "Top"}, Step{Key::Down, "Bottom"},
          Step{Key::S, "Close"}, Step{Key::Down, "Close"}, Step{Key::Up, "Bottom"}}) {
        s.Tap(step.key);
        EXPECT_EQ(m.Focused(), step.focused)
            << "after " << engine::KeyName(step.key) << " (locked and covered are passed by)";
    }
    EXPECT_TRUE(s.world.Find("Bottom")->Get<engine::Button>()->focused) << "the ring is drawn from this";
    // The walk ended on Bottom, so Return presses that one.
    s.Tap(Key::Return);
    EXPECT_EQ(m.clicked, "Bottom ");
    // The ring is still on Bottom here; Escape goes to the button flagged as the way back,
    // wherever the focus is.
    s.Tap(Key::Escape);
    EXPECT_EQ(m.clicked, "Bottom Close ") << "Escape presses the way back";
    // Makes sure a ring is there, so that its absence after the mouse motion means something.
    s.Tap(Key::Up);
    ASSERT_NE(m.Focused(), "");
    s.world.Module<engine::Input>().AddMouseMotion({3, 0});
    s.Frames(1);
    EXPECT_EQ(m.Focused(), "") << "the mouse moved: the ring goes";
}

TEST(Navigation, ThePadWalksTheMenuAlone) {
    SceneFixture s;
    Menu m(s);
    engine::Input& in = s.world.Module<engine::Input>();
    engine::GamepadState pad;
    pad.connected = true;
    // Sets the whole pad state anew and steps one frame. Count stands for no button and cannot be
    // used as an index, hence the check.
    auto frame = [&](engine::PadButton b, float stickY = 0) {
        pad.buttons = {};
        if (b != engine::PadButton::Count) pad.buttons[std::size_t(b)] = true;
        pad.axes[std::size_t(engine::PadAxis::LeftY)] = stickY;
        in.SetPad(0, pad);
        s.Frames(1);
    };
    // The second frame releases the button and, by the default argument, centres the stick, so the
    // next tap counts as a new press.
    auto tap = [&](engine::PadButton b, float stickY = 0) {
        frame(b, stickY);
        frame(engine::PadButton::Count);
    };
    // The first press brings up the ring on Top; the stick then moves it down to Bottom.
    tap(engine::PadButton::DpadDown);
    tap(engine::PadButton::Count, 0.9f);  // the stick pushed down
    EXPECT_EQ(m.Focused(), "Bottom");
    tap(engine::PadButton::A);
    tap(engine::PadButton::B);
    EXPECT_EQ(m.clicked, "Bottom Close ");
}

// While play steers, the menu keys are the player's: no ring, no press.
TEST(Navigation, PlayKeepsTheKeys) {
    SceneFixture s;
    Menu m(s);
    engine::Input& in = s.world.Module<engine::Input>();
    in.ClaimPlay();
    in.SetKey(Key::Down, true);
    s.Frames(1);
    in.SetKey(Key::Down, false);
    // Claimed again because a claim does not last: the Down tap further on, made without one,
    // reaches the menu.
    in.ClaimPlay();
    s.Frames(1);
    EXPECT_EQ(m.Focused(), "");
    s.Tap(Key::Down);
    EXPECT_EQ(m.Focused(), "Top") << "once play lets go";
    s.world.Find("Top")->SetShown(false);
    s.Frames(1);
    EXPECT_EQ(m.Focused(), "") << "a hidden button loses the ring";
}
