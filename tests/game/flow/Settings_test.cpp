/*
 * Runs the player's settings and key bindings through a headless world, from the stored preference
 * to what the player sees. A value is read from the preferences when `Settings::Of` is first asked
 * for on a world, so the tests write stored values before that call. From there it goes to the
 * sound, the shared look settings, the cameras and an attached display, and a change is written
 * back to the preferences. The later tests reach the same values through the menu's rows, which
 * need a frame to notice a change made elsewhere.
 */
#include <algorithm>
#include <climits>

#include "SceneFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderScene.h"
#include "game/flow/BindingRow.h"
#include "game/flow/FrameTimeOverlay.h"
#include "game/common/LookSettings.h"
#include "game/flow/MainMenu.h"
#include "game/flow/SettingRow.h"
#include "game/flow/Settings.h"
#include "game/flow/SettingsPage.h"
#include "game/player/FixedTouchField.h"

namespace {

using game::Setting;
using game::Settings;

// Records what the settings asked of the window.
struct FakeDisplay : game::SettingsDisplay {
    // Kept in call order, so a test can compare the whole sequence, and an empty list proves that
    // nothing was asked.
    std::vector<std::string> calls;
    void SetFullscreen(bool on) override { calls.push_back(on ? "fullscreen on" : "fullscreen off"); }
    void SetVsync(bool on) override { calls.push_back(on ? "vsync on" : "vsync off"); }
    void SetWindowSize(int w, int h) override { calls.push_back(std::to_string(w) + "x" + std::to_string(h)); }
};

// Matches any part of a line in the whole log, so a caller must pass text that no earlier line
// could contain.
bool Logged(std::string_view part) {
    for (const auto& line : engine::LoggedLines())
        if (line.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace

// A bad stored value falls back to the default and is not clamped: a field of view of 39 reads as
// 60, and a volume of -1 reads as 100. `Set` behaves differently and clamps.
TEST(Settings, StoredValuesOutOfRangeReadAsTheirDefaults) {
    struct Case {
        std::string_view key;
        int stored;
        int expected;
    };
    // Values at the ends of a range sit beside values just past them: 10 and 400 are kept as
    // sensitivities, 9 and 401 are not. Switches take 0 or 1, and the window size is an index up
    // to 4 whose default is 1. The INT_MIN and INT_MAX cases would catch range arithmetic that
    // overflows.
    const Case cases[] = {
        {"Settings.MasterVolume", 0, 0},
        {"Settings.MasterVolume", 100, 100},
        {"Settings.MasterVolume", 101, 100},
        {"Settings.MasterVolume", -1, 100},
        {"Settings.MusicVolume", INT_MIN, 100},
        {"Settings.MouseSensitivity", 10, 10},
        {"Settings.MouseSensitivity", 9, 100},
        {"Settings.StickSensitivity", 400, 400},
        {"Settings.StickSensitivity", 401, 100},
        {"Settings.TouchInvertY", 1, 1},
        {"Settings.TouchInvertY", 2, 0},
        {"Settings.FieldOfView", 39, 60},
        {"Settings.FieldOfView", 110, 110},
        {"Settings.FieldOfView", INT_MAX, 60},
        {"Settings.VSync", -1, 1},
        {"Settings.WindowSize", 4, 4},
        {"Settings.WindowSize", 5, 1},
        {"Settings.ShowFrameTime", 7, 0},
    };
    for (const Case& c : cases) {
        // A new world for each case, because a world's settings are read once and would not see
        // the next stored value.
        SceneFixture s;
        s.prefs->SetInt(c.key, c.stored);
        s.prefs->Open();  // read back from the file, as a new run does
        const game::SettingInfo* info = nullptr;
        // The table goes by stored key while `Get` takes an id, so the id is looked up here. A
        // renamed key stops the test at the assertion below.
        for (const auto& i : game::AllSettings())
            if (i.key == c.key) info = &i;
        ASSERT_NE(info, nullptr) << c.key;
        EXPECT_EQ(Settings::Of(s.world).Get(info->id), c.expected) << c.key << " = " << c.stored;
        // A default lies inside its own range, so a refused value always differs from what is
        // read, and an accepted one is read unchanged.
        const bool outOfRange = c.stored != c.expected;
        // Checked both ways: a good value must not be reported either. No two cases share both key
        // and value, so another case's line cannot match.
        EXPECT_EQ(Logged(std::string(c.key) + " = " + std::to_string(c.stored) + " is out of range"), outOfRange)
            << c.key << " = " << c.stored;
        // The file keeps what it had until the player changes the setting.
        EXPECT_EQ(s.prefs->GetInt(c.key, -12345), c.stored) << c.key;
    }
}

TEST(Settings, ChangesAreStoredAndSurviveARestart) {
    // Outlives both runs, which share the one preferences file in it.
    TempDir dir;
    {
        // The inner scope is the first run: its world and preferences are gone before the second
        // run opens the file. The preferences are declared before the world that borrows them, so
        // they are destroyed after it.
        engine::Preferences prefs(dir.Path() / "prefs.txt");
        prefs.Open();
        engine::World world;
        world.Lend(prefs);
        Settings& s = Settings::Of(world);
        s.Set(Setting::EffectsVolume, 30);
        s.Set(Setting::FieldOfView, 95);
        s.Set(Setting::StickInvertY, 1);
        s.Set(Setting::MouseSensitivity, 1000);  // clamped to the top of its range
        EXPECT_EQ(prefs.GetInt("Settings.EffectsVolume", -1), 30);
        // The clamped value is what gets stored. Had 1000 itself been written, the next run would
        // find it out of range and fall back to 100.
        EXPECT_EQ(prefs.GetInt("Settings.MouseSensitivity", -1), 400);
        EXPECT_FALSE(prefs.HasKey("Settings.MasterVolume"));  // untouched settings write nothing
    }
    engine::Preferences prefs(dir.Path() / "prefs.txt");
    prefs.Open();
    engine::World world;
    world.Lend(prefs);
    const Settings& s = Settings::Of(world);
    EXPECT_EQ(s.Get(Setting::EffectsVolume), 30);
    EXPECT_EQ(s.Get(Setting::FieldOfView), 95);
    EXPECT_EQ(s.Get(Setting::StickInvertY), 1);
    EXPECT_EQ(s.Get(Setting::MouseSensitivity), 400);
    // Never stored by the first run, so this is the default.
    EXPECT_EQ(s.Get(Setting::MasterVolume), 100);
}

TEST(Settings, ApplyAtOnceToSoundLookAndView) {
    SceneFixture s;
    s.prefs->SetInt("Settings.MasterVolume", 50);
    s.prefs->SetInt("Settings.TouchSensitivity", 250);
    Settings& settings = Settings::Of(s.world);  // read when first asked for: applied then
    engine::Audio& audio = s.world.Module<engine::Audio>();
    // Settings are whole percentages and the engine takes factors: 50 becomes 0.5, and the touch
    // sensitivity of 250 becomes 2.5.
    EXPECT_FLOAT_EQ(audio.masterVolume, 0.5f);
    EXPECT_FLOAT_EQ(game::LookSettings::touchSensitivity, 2.5f);

    settings.Set(Setting::EffectsVolume, 20);
    settings.Set(Setting::MusicVolume, 70);
    engine::AudioSource effect, music;
    // This flag decides which of the two volumes applies to a source.
    music.music = true;
    // The master volume multiplies the source's own kind: 0.5 x 0.2 = 0.1 for the effect, 0.5 x
    // 0.7 = 0.35 for the music.
    EXPECT_FLOAT_EQ(audio.VolumeOf(effect), 0.1f);
    EXPECT_FLOAT_EQ(audio.VolumeOf(music), 0.35f);

    settings.Set(Setting::MouseInvertY, 1);
    settings.Set(Setting::MouseSensitivity, 200);
    EXPECT_TRUE(game::LookSettings::mouseInvertY);
    EXPECT_FLOAT_EQ(game::LookSettings::mouseSensitivity, 2.0f);

    // The player's camera widens, its aimed view alike; a camera into a texture stays as designed.
    engine::Object& eye = s.Object("Main Camera");
    // The tag sets the player's camera apart from the shop's.
    eye.tag = "MainCamera";
    auto& camera = eye.Add<engine::Camera>();
    auto& shop = s.Make<engine::Camera>("Shop Camera");
    shop.targetTexture = "ShopView";
    shop.fieldOfView = 30;
    settings.Set(Setting::FieldOfView, 90);
    EXPECT_FLOAT_EQ(camera.DrawnFieldOfView(), 90);
    camera.fieldOfView = 20;  // aiming
    // The view widens in proportion to the setting's default of 60: 20 x 90 / 60 = 30, so aiming
    // still narrows it by the same ratio.
    EXPECT_FLOAT_EQ(camera.DrawnFieldOfView(), 30);
    // Scaled like the player's camera, this would be 45.
    EXPECT_FLOAT_EQ(shop.DrawnFieldOfView(), 30);
}

TEST(Settings, AdjustLookScalesAndInvertsEachDeviceOnItsOwn) {
    SceneFixture s;
    Settings& settings = Settings::Of(s.world);
    settings.Set(Setting::MouseSensitivity, 50);
    settings.Set(Setting::TouchInvertY, 1);
    settings.Set(Setting::StickSensitivity, 300);
    settings.Set(Setting::StickInvertY, 1);
    struct Case {
        game::LookDevice device;
        engine::Vec2 expected;
    };
    for (auto [device, expected] : {Case{game::LookDevice::Mouse, {1, 2}}, Case{game::LookDevice::Touch, {2, -4}},
                                    Case{game::LookDevice::Stick, {6, -12}}}) {
        // From {2, 4}, the mouse at 50 % gives {1, 2}, touch at its default 100 % with y inverted
        // gives {2, -4}, and the stick at 300 % inverted gives {6, -12}. The three results differ,
        // so a device using another's settings would show.
        const engine::Vec2 look = game::AdjustLook(device, {2, 4});
        EXPECT_FLOAT_EQ(look.x, expected.x) << int(device);
        EXPECT_FLOAT_EQ(look.y, expected.y) << int(device);
    }
}

TEST(Settings, StepStopsAtTheEndsAndSwitchesTurnOver) {
    SceneFixture s;
    Settings& settings = Settings::Of(s.world);
    // The volume starts at its top, so these steps must leave it at 100 and not wrap round.
    for (int i = 0; i < 3; ++i) settings.Step(Setting::MasterVolume, 1);
    EXPECT_EQ(settings.Get(Setting::MasterVolume), 100);
    settings.Step(Setting::MasterVolume, -1);
    EXPECT_EQ(settings.Shown(Setting::MasterVolume), "90 %");
    // A step is 10, so nine of these reach 0 from 90 and the other eleven must stay there.
    for (int i = 0; i < 20; ++i) settings.Step(Setting::MasterVolume, -1);
    EXPECT_EQ(settings.Get(Setting::MasterVolume), 0);
    // A switch turns over whichever way it is stepped: up from 1 gives 0, then down from 0 gives
    // 1.
    settings.Step(Setting::VSync, 1);
    EXPECT_EQ(settings.Shown(Setting::VSync), "OFF");
    settings.Step(Setting::VSync, -1);
    EXPECT_EQ(settings.Shown(Setting::VSync), "ON");
    settings.Step(Setting::WindowSize, -1);
    // The first step goes from index 1 to 0; this one is already at the end and changes nothing.
    settings.Step(Setting::WindowSize, -1);
    EXPECT_EQ(settings.Shown(Setting::WindowSize), "960 x 540");
    // The two escaped bytes are the degree sign in UTF-8.
    EXPECT_EQ(settings.Shown(Setting::FieldOfView), "60\xc2\xb0");

    settings.ResetAll();
    for (const auto& info : game::AllSettings()) EXPECT_EQ(settings.Get(info.id), info.start) << info.key;
    // Resetting writes the defaults to the preferences; a removed key would read as -1 here.
    EXPECT_EQ(s.prefs->GetInt("Settings.MasterVolume", -1), 100);
}

TEST(Settings, TheWindowTakesEachDisplayChangeFromWhenItIsAttached) {
    SceneFixture s;
    Settings& settings = Settings::Of(s.world);
    settings.Set(Setting::Fullscreen, 1);  // no window yet: only stored
    FakeDisplay display;
    settings.SetDisplay(&display);
    EXPECT_TRUE(display.calls.empty());  // what the window opened with stands
    settings.Set(Setting::Fullscreen, 0);
    settings.Set(Setting::VSync, 0);
    settings.Step(Setting::WindowSize, 1);
    settings.Set(Setting::VSync, 0);  // unchanged: nothing to do
    // One step up from the default size gives 1600x900. Comparing the whole list also proves that
    // the repeated VSync call and the earlier fullscreen change never reached the window.
    EXPECT_EQ(display.calls, (std::vector<std::string>{"fullscreen off", "vsync off", "1600x900"}));
}

TEST(FrameTimeOverlay, ItsToggleShowsItAndRemembersIt) {
    SceneFixture s;
    Settings::Of(s.world);
    EXPECT_EQ(s.world.FindComponent<game::FrameTimeOverlay>(true), nullptr);  // made when first shown
    Settings::Of(s.world).ToggleFrameTime();
    s.Frames(2);
    auto* overlay = s.world.FindComponent<game::FrameTimeOverlay>(true);
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->IsShown());
    EXPECT_EQ(s.prefs->GetInt("Settings.ShowFrameTime", -1), 1);
    // Gives the overlay time to measure and write its text.
    s.Seconds(1);
    // Headless, every frame is one fixed frame time; nothing draws.
    const std::string& text = overlay->text->text;
    EXPECT_EQ(text.substr(0, 7), "60 FPS ") << text;
    EXPECT_NE(text.find("drawing 0.00"), std::string::npos) << text;
    int objects = 0;
    // The overlay's own objects are in the world too, so they belong to the count.
    s.world.EachObject([&](engine::Object&) { ++objects; });
    // The leading line break pins the whole number: without it, 12 would also be found at the end
    // of 112.
    EXPECT_NE(text.find("\n" + std::to_string(objects) + " objects"), std::string::npos) << text;

    // It stays across a scene change, and the toggle hides it again.
    s.world.LoadScene("MainMenu");
    s.Frames(1);
    // The same pointer, so the overlay itself was carried over and not made again.
    ASSERT_EQ(s.world.FindComponent<game::FrameTimeOverlay>(true), overlay);
    Settings::Of(s.world).ToggleFrameTime();
    s.Frames(2);
    EXPECT_FALSE(overlay->IsShown());
    EXPECT_EQ(Settings::Of(s.world).Get(Setting::ShowFrameTime), 0);
}

TEST(SettingRow, ShowsItsSettingAndFollowsChangesMadeElsewhere) {
    SceneFixture s;
    // The row finds its two texts by path. Both start without any text, so what they show below
    // was put there by the row.
    s.Build(R"({"objects": [{"name": "Row", "components": [
        {"type": "SettingRow", "setting": "FieldOfView", "label": "Row/Label", "value": "Row/Value"}],
      "children": [{"name": "Label", "components": [{"type": "Text"}]},
                   {"name": "Value", "components": [{"type": "Text"}]}]}]})");
    s.Frames(1);
    auto* row = s.world.FindComponent<game::SettingRow>();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->label->text, "FIELD OF VIEW");
    row->Increase();
    // One step of this setting is 5, from 60 to 65. No frame runs in between: a row shows its own
    // change at once, while the change made through `Settings` below is looked for after a frame.
    EXPECT_EQ(row->value->text, "65\xc2\xb0");
    Settings::Of(s.world).Set(Setting::FieldOfView, 40);
    s.Frames(1);
    EXPECT_EQ(row->value->text, "40\xc2\xb0");

    std::vector<engine::Object*> roots;
    std::string error;
    // A misspelt setting name must fail when the scene is built, with a message that leads to the
    // file, object and field.
    EXPECT_FALSE(s.content.BuildFromText(s.world, R"({"objects": [{"name": "Bad", "components": [
        {"type": "SettingRow", "setting": "Loudness"}]}]})",
                                         "bad.json", roots, error));
    EXPECT_NE(error.find("bad.json: object \"Bad\": field \"SettingRow.setting\": no setting named \"Loudness\""),
              std::string::npos)
        << error;
}

namespace {

// The main menu's settings page, open.
game::BindingRow& OpenBindingRow(SceneFixture& s, std::string_view action) {
    s.world.LoadScene("MainMenu");
    // The scene change is carried out during a frame, so the menu can be looked up only after
    // this.
    s.Frames(1);
    s.world.FindComponent<game::MainMenu>()->ShowOptions();
    s.Frames(1);
    game::BindingRow* found = nullptr;
    s.world.EachComponent([&](engine::Component& c) {
        if (auto* row = dynamic_cast<game::BindingRow*>(&c); row && row->action == action) found = row;
    });
    EXPECT_NE(found, nullptr) << action;
    return *found;
}

void PadButton(SceneFixture& s, engine::PadButton b, bool down) {
    // Starts from the pad's present state, so a button already held stays held when another one
    // changes.
    engine::GamepadState pad = s.world.Module<engine::Input>().RawPad(0);
    pad.connected = true;
    pad.buttons[std::size_t(b)] = down;
    s.world.Module<engine::Input>().SetPad(0, pad);
}

}  // namespace

TEST(BindingRow, ThePressAfterListeningReplacesTheSourceOfItsDevice) {
    SceneFixture s;
    game::BindingRow& reload = OpenBindingRow(s, "reload");
    EXPECT_EQ(reload.label->text, "RELOAD");
    EXPECT_EQ(reload.value->text, "R, Pad X");

    // The key held when listening begins binds nothing; the next press does.
    s.world.Module<engine::Input>().SetKey(engine::Key::J, true);
    // Lets the input see J go down before listening starts, so that it counts as held and not as a
    // new press.
    s.Frames(1);
    reload.Listen();
    s.Frames(1);
    EXPECT_TRUE(reload.listening);
    EXPECT_EQ(reload.value->text, "PRESS A KEY OR BUTTON");
    s.world.Module<engine::Input>().SetKey(engine::Key::J, false);
    s.Tap(engine::Key::K);
    EXPECT_FALSE(reload.listening);
    // K took the place of R because both are keys; the pad's source is untouched.
    EXPECT_EQ(reload.value->text, "K, Pad X");
    EXPECT_EQ(s.prefs->GetInt("Bind.reload", -1), 2);

    // A pad button taken by another action is refused; the row listens on. A free one replaces
    // the pad's source, the key stays.
    reload.Listen();
    s.Frames(1);
    PadButton(s, engine::PadButton::Y, true);  // switch's
    s.Frames(1);
    EXPECT_TRUE(reload.listening);
    EXPECT_EQ(reload.value->text, "PAD Y IS TAKEN: PRESS ANOTHER");
    // Released first, so that the next press is the only pad button down.
    PadButton(s, engine::PadButton::Y, false);
    s.Frames(1);
    PadButton(s, engine::PadButton::RightStickPress, true);
    s.Frames(1);
    EXPECT_EQ(reload.value->text, "K, Pad RightStickPress");
    engine::Bindings stored;
    // Read afresh from the preferences and compared with the live bindings, so a change that was
    // applied but not saved would show.
    stored.Load(*s.prefs);
    EXPECT_EQ(stored.Of(engine::Action::Reload),
              s.world.Module<engine::Input>().GetBindings().Of(engine::Action::Reload));

    // DEFAULTS: the file's bindings again, shown at once, and the settings too.
    Settings::Of(s.world).Set(Setting::MusicVolume, 10);
    s.world.FindComponent<game::SettingsPage>()->ResetToDefaults();
    s.Frames(1);
    EXPECT_EQ(reload.value->text, "R, Pad X");
    EXPECT_EQ(Settings::Of(s.world).Get(Setting::MusicVolume), 100);
}

TEST(BindingRow, MoveAndLookOnlyShow) {
    SceneFixture s;
    game::BindingRow& look = OpenBindingRow(s, "look");
    EXPECT_EQ(look.value->text, "Mouse, Pad RightStick");
    EXPECT_FALSE(look.button->interactable);
    // Called directly, past the disabled button: the row itself must refuse too.
    look.Listen();
    EXPECT_FALSE(look.listening);
    s.Tap(engine::Key::K);
    EXPECT_EQ(look.value->text, "Mouse, Pad RightStick");
}

TEST(Settings, EachDeviceLooksAtItsOwnSpeedAndDirection) {
    SceneFixture s;
    s.Build(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Look", "components": [{"type": "UiRect", "stretch": true}, {"type": "Image"},
                                      {"type": "FixedTouchField"}]}]}]})");
    auto* area = s.world.Find("Look")->Get<game::FixedTouchField>();
    Settings& settings = Settings::Of(s.world);
    settings.Set(Setting::MouseSensitivity, 200);
    settings.Set(Setting::MouseInvertY, 1);
    settings.Set(Setting::TouchSensitivity, 50);
    settings.Set(Setting::StickInvertY, 1);
    engine::Input& in = s.world.Module<engine::Input>();

    // The mouse, through the look action: twice as far, y turned over (down the screen looks up).
    in.AddMouseMotion({3, 4});
    s.Frames(1);
    // Mouse motion counts y downwards and the look counts it upwards, so {3, 4} would give {6, -8}
    // at double speed; inverting makes it {6, 8}.
    EXPECT_EQ(in.ActionVector(engine::Action::Look), (engine::Vec2{6, 8}));

    // A stick pushed up, at its own speed (as designed) and turned over.
    engine::GamepadState pad;
    pad.connected = true;
    pad.axes[std::size_t(engine::PadAxis::RightY)] = -1;
    in.SetPad(0, pad);
    s.Frames(1);
    const engine::Vec2 stick = in.ActionVector(engine::Action::Look);
    // A stick gives a speed, so one frame's look is that speed times the frame time. Pushed up it
    // would be positive; inverting makes it negative.
    EXPECT_FLOAT_EQ(stick.y, -engine::Input::kStickLookPixels * float(SceneFixture::kFrameTime));
    // Lets go of the stick, which would otherwise go on turning the look during the drag.
    in.SetPad(0, engine::GamepadState{});

    // A finger's drag over the look area at half the speed; y as it was.
    in.TouchDown(0, {900, 400});
    s.Frames(1);
    in.TouchMove(0, {910, 380});
    s.Frames(1);
    // The finger moves 10 right and 20 up; at half speed that is {5, 10}. Positive y shows that
    // the inversion set for mouse and stick does not reach touch.
    EXPECT_EQ(area->TouchDist, (engine::Vec2{5, 10}));
}

TEST(Settings, TheMenusLeaveOutWhatThePlatformLacks) {
    for (bool offered : {true, false}) {
        SceneFixture s;
        // Set before the menu scene loads, so the offers are already known when its rows and
        // buttons start.
        Settings::Of(s.world).SetOffers({.quit = offered, .windowSize = offered, .vsync = offered});
        s.world.LoadScene("MainMenu");
        s.Frames(1);
        auto* menu = s.world.FindComponent<game::MainMenu>();
        menu->ShowOptions();
        s.Frames(1);
        // The button is hidden, not removed, so it must be found in both rounds.
        engine::Object* exit = menu->mainMenuPanel->Child("ExitButton");
        ASSERT_NE(exit, nullptr);
        EXPECT_EQ(exit->ShownSelf(), offered);
        std::vector<std::string> rows;
        s.world.EachComponent([&](engine::Component& c) {
            if (auto* row = dynamic_cast<game::SettingRow*>(&c)) rows.push_back(row->setting);
        });
        // True if either row is left, so where nothing is offered both must be gone.
        const bool any = [&] {
            for (const auto& r : rows)
                if (r == "WindowSize" || r == "VSync") return true;
            return false;
        }();
        EXPECT_EQ(any, offered);
        // Fullscreen stays in both rounds, which also proves that rows were collected and the
        // missing ones were really left out.
        EXPECT_NE(std::find(rows.begin(), rows.end(), "Fullscreen"), rows.end());
    }
}
