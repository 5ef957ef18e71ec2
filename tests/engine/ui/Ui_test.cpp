/*
 * Checks how presses and releases find their way to UI elements. Pointer input is set on the Input
 * module and delivered when a frame is stepped; the topmost shown element under the pointer takes
 * the press, and the release goes back to whichever element had it. A button counts a click when
 * both happen over it. Clicks are counted by listeners, raw pointer events by a small component
 * added to the background.
 */
#include "SceneFixture.h"
#include "engine/ui/Ui.h"

namespace {

// Counts the pointer events it receives.
class Pad : public engine::Component, public engine::PointerHandler {
public:
    static constexpr const char* kType = "Pad";
    std::string_view TypeName() const override { return kType; }
    void OnPointerDown(int id, engine::Vec2) override {
        downs++;
        lastId = id;
    }
    void OnPointerUp(int id, engine::Vec2) override {
        ups++;
        lastId = id;
    }
    // lastId starts at 0, so the test uses finger 4 to be able to tell a delivered id from the
    // initial value.
    int downs = 0, ups = 0, lastId = 0;
};

// Back fills the canvas and comes first, so the buttons listed after it lie on top. Play has a
// label stretched over it, which must not keep presses from the button.
constexpr const char* kLayout = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
     {"name": "Back", "components": [{"type": "UiRect", "stretch": true}, {"type": "Image"}]},
     {"name": "Play", "components": [{"type": "UiRect", "size": [200, 80]}, {"type": "Image"}, {"type": "Button"}],
      "children": [{"name": "Label", "components": [{"type": "UiRect", "stretch": true}, {"type": "Text", "text": "PLAY"}]}]},
     {"name": "Locked", "components": [{"type": "UiRect", "position": [0, 200], "size": [200, 80]}, {"type": "Image"},
                                       {"type": "Button", "interactable": false}]}]}
]})";


}  // namespace

// Each case presses at one point, steps a frame, releases at another and counts the clicks.
TEST(Ui, ClickNeedsPressAndReleaseOverTheButton) {
    struct Case {
        engine::Vec2 down, up;
        int clicks;
        const char* what;
    };
    const engine::Vec2 centre{640, 360};
    // Play is 200 by 80 around (640, 360), so it spans x from 540 to 740. The last case goes from
    // 735 to 545, 5 pixels inside either edge.
    for (auto c : {Case{centre, centre, 1, "press and release on it"}, Case{centre, {10, 10}, 0, "released elsewhere"},
                   Case{{10, 10}, centre, 0, "pressed elsewhere"},
                   Case{{640 + 95, 360}, {640 - 95, 360}, 1, "moved within it"}}) {
        SceneFixture s;
        s.Build(kLayout);
        int clicks = 0;
        s.world.Find("Play")->Get<engine::Button>()->listeners.push_back([&] { ++clicks; });
        auto& in = s.world.Module<engine::Input>();
        in.SetMousePosition(c.down);
        in.SetMouseButton(0, true);
        // The press needs a frame of its own before the button goes up, so that press and release
        // are seen as two events.
        s.Frames(1);
        in.SetMousePosition(c.up);
        in.SetMouseButton(0, false);
        s.Frames(1);
        EXPECT_EQ(clicks, c.clicks) << c.what;
    }
}

TEST(Ui, NonInteractableButtonDoesNothing) {
    SceneFixture s;
    s.Build(kLayout);
    int clicks = 0;
    auto* locked = s.world.Find("Locked")->Get<engine::Button>();
    locked->listeners.push_back([&] { ++clicks; });
    auto& in = s.world.Module<engine::Input>();
    // Locked sits 200 below the middle: 360 + 200 = 560.
    in.TouchDown(0, {640, 560});
    s.Frames(1);
    in.TouchUp(0);
    s.Frames(1);
    // A direct call is refused as well, not just the pointer.
    locked->Click();
    EXPECT_EQ(clicks, 0);
}

TEST(Ui, PointerUpGoesToTheElementThatHadTheDown) {
    SceneFixture s;
    s.Build(kLayout);
    // Added to the background, which is the topmost element at (20, 20) but lies under Play in the
    // middle.
    auto& pad = s.world.Find("Back")->Add<Pad>();
    auto& in = s.world.Module<engine::Input>();
    in.TouchDown(4, {20, 20});
    s.Frames(1);
    EXPECT_EQ(pad.downs, 1);
    EXPECT_EQ(pad.lastId, 4);
    in.TouchMove(4, {640, 360});  // now over the Play button
    s.Frames(1);
    in.TouchUp(4);
    s.Frames(1);
    // The finger was lifted over Play, yet the background gets the release because it had the
    // press.
    EXPECT_EQ(pad.ups, 1);
    in.TouchDown(5, {640, 360});
    s.Frames(1);
    EXPECT_EQ(pad.downs, 1) << "the button on top takes the pointer";
}

// The hit test is asked right after hiding, with no frame between, so it has to go by the present
// shown state.
TEST(Ui, HiddenElementsTakeNoPointer) {
    SceneFixture s;
    s.Build(kLayout);
    s.world.Find("Play")->SetShown(false);
    // With Play hidden, its label is out of the way too, and the background is the next element
    // under the point.
    EXPECT_EQ(s.world.Module<engine::Ui>().HitTest({640, 360})->name, "Back");
    s.world.Find("Back")->SetShown(false);
    EXPECT_EQ(s.world.Module<engine::Ui>().HitTest({640, 360}), nullptr);
}
