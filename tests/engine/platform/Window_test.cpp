// The window turns SDL's device events into the engine's input. Events are pushed into SDL's
// queue as a device would; the window opens on SDL's offscreen driver when there is no display.
#include <SDL.h>

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/platform/Window.h"

namespace {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        if (!window.Open({1280, 720, false, false, "test"}, error)) GTEST_SKIP() << "no window here: " << error;
    }
    void Push(SDL_Event e) { SDL_PushEvent(&e); }
    void Key(SDL_Scancode s, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = s;
        e.key.repeat = repeat;
        Push(e);
    }
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    // Reads the events and starts an input frame, as the game's frame does.
    void Poll(bool feed = true) {
        window.PollEvents(input, feed);
        input.BeginFrame();
    }
    engine::Window window;
    engine::Input input;
};

}  // namespace

TEST_F(WindowTest, KeysByTheirPlaceOnTheKeyboardDriveTheAxes) {
    struct Case {
        SDL_Scancode scancode;
        engine::Key key;
        engine::Vec2 move;
    };
    for (auto c :
         {Case{SDL_SCANCODE_W, engine::Key::W, {0, 1}}, Case{SDL_SCANCODE_DOWN, engine::Key::Down, {0, -1}},
          Case{SDL_SCANCODE_A, engine::Key::A, {-1, 0}}, Case{SDL_SCANCODE_RIGHT, engine::Key::Right, {1, 0}},
          Case{SDL_SCANCODE_LSHIFT, engine::Key::LeftShift, {0, 0}},
          Case{SDL_SCANCODE_ESCAPE, engine::Key::Escape, {0, 0}}, Case{SDL_SCANCODE_7, engine::Key::Num7, {0, 0}}}) {
        Key(c.scancode, true);
        Poll();
        EXPECT_TRUE(input.GetKeyDown(c.key)) << engine::KeyName(c.key);
        EXPECT_EQ(input.ActionVector(engine::Action::Move), c.move) << engine::KeyName(c.key);
        Key(c.scancode, true, true);  // the key repeating is no new press
        Poll();
        EXPECT_TRUE(input.GetKey(c.key));
        EXPECT_FALSE(input.GetKeyDown(c.key));
        Key(c.scancode, false);
        Poll();
        EXPECT_TRUE(input.GetKeyUp(c.key)) << engine::KeyName(c.key);
    }
}

TEST_F(WindowTest, MouseGivesPointerPositionButtonsAndMovement) {
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 320;
    move.motion.y = 180;
    move.motion.xrel = 10;
    move.motion.yrel = -4;
    Push(move);
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 330;
    press.button.y = 176;
    Push(press);
    Poll();
    EXPECT_EQ(input.MousePosition(), (engine::Vec2{330, 176}));
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_EQ(input.ActionVector(engine::Action::Look), (engine::Vec2{10, 4})) << "the raw movement, up positive";
    // A mouse press that SDL made up from a touch is not a second press.
    SDL_Event fake = press;
    fake.type = SDL_MOUSEBUTTONUP;
    fake.button.which = SDL_TOUCH_MOUSEID;
    Push(fake);
    Poll();
    EXPECT_TRUE(input.GetMouseButton(0));
}

TEST_F(WindowTest, FingersGetSmallIdsAndReferencePixels) {
    Finger(SDL_FINGERDOWN, 90001, 0.25f, 0.5f);
    Finger(SDL_FINGERDOWN, 90002, 0.75f, 0.25f);
    Poll();
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.Touches()[0].fingerId, 0);
    EXPECT_EQ(input.Touches()[0].position, (engine::Vec2{320, 360}));
    EXPECT_EQ(input.Touches()[1].fingerId, 1);
    EXPECT_EQ(input.Touches()[1].position, (engine::Vec2{960, 180}));
    Finger(SDL_FINGERMOTION, 90002, 0.8f, 0.25f);
    Finger(SDL_FINGERUP, 90001, 0.25f, 0.5f);
    Poll();
    EXPECT_EQ(input.Touches()[1].phase, engine::TouchPhase::Moved);
    EXPECT_EQ(input.Touches()[0].phase, engine::TouchPhase::Ended);
    Poll();
    Finger(SDL_FINGERDOWN, 90003, 0.5f, 0.5f);  // takes the freed id
    Poll();
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.Touches()[1].fingerId, 0);
}

TEST_F(WindowTest, AFingerThatMovesBeforeTheFrameKeepsWhereItWentDown) {
    Finger(SDL_FINGERDOWN, 90011, 0.25f, 0.5f);
    Finger(SDL_FINGERMOTION, 90011, 0.5f, 0.25f);
    Poll();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.Touches()[0].phase, engine::TouchPhase::Began);
    EXPECT_EQ(input.Touches()[0].downPosition, (engine::Vec2{320, 360}));
    EXPECT_EQ(input.Touches()[0].position, (engine::Vec2{640, 180}));
}

TEST_F(WindowTest, ScriptedRunsIgnoreDevicesButKeepTheWindowKeys) {
    Key(SDL_SCANCODE_W, true);
    Key(SDL_SCANCODE_F12, true);
    Poll(false);
    EXPECT_FALSE(input.GetKey(engine::Key::W));
    EXPECT_TRUE(window.TakeScreenshotRequest());
    EXPECT_FALSE(window.TakeScreenshotRequest());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    Poll(false);
    EXPECT_TRUE(window.QuitRequested());
}

// F9 asks for the replay of the last minute, once a press; the focus goes into the input's raw
// state (what a replay records), and losing it lets go of the keys held.
TEST_F(WindowTest, F9AndTheFocusReachTheGame) {
    Key(SDL_SCANCODE_F9, true);
    Key(SDL_SCANCODE_D, true);
    Poll();
    EXPECT_TRUE(window.TakeReplaySaveRequest());
    EXPECT_FALSE(window.TakeReplaySaveRequest());
    EXPECT_TRUE(input.GetKey(engine::Key::D));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(focus);
    Poll();
    EXPECT_FALSE(input.Raw().focused);
    EXPECT_FALSE(input.GetKey(engine::Key::D));
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    Push(focus);
    Poll();
    EXPECT_TRUE(input.Focused());
}

TEST_F(WindowTest, TheSettingsChangeFullScreenVsyncAndSize) {
    window.SetSize(960, 540);
    Poll();
    EXPECT_EQ(window.DrawableWidth(), 960);
    EXPECT_EQ(window.DrawableHeight(), 540);
    EXPECT_FALSE(window.Vsync());  // as it opened
    window.SetVsync(true);
    EXPECT_TRUE(window.Vsync());
    // F11 and the setting share one state: a set after the key agrees with it.
    Key(SDL_SCANCODE_F11, true);
    Poll();
    EXPECT_TRUE(window.Fullscreen());
    window.SetFullscreen(false);
    EXPECT_FALSE(window.Fullscreen());
}
