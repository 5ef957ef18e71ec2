#pragma once
// The player's settings: each a 32-bit integer in the preferences store under a key of its own
// ("Settings.MasterVolume"), read when the game starts, applied at once when changed (sound,
// cameras, window, look, the frame-time overlay) and stored on every change.
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/WorldModule.h"

namespace engine {
class World;
}

namespace game {

enum class Setting {
    MasterVolume,
    EffectsVolume,
    MusicVolume,
    MouseSensitivity,
    MouseInvertY,
    TouchSensitivity,
    TouchInvertY,
    StickSensitivity,
    StickInvertY,
    FieldOfView,
    Fullscreen,
    VSync,
    WindowSize,
    ShowFrameTime,
    Count
};

enum class SettingKind { Percent, Degrees, Switch, WindowSize };

struct SettingInfo {
    Setting id;
    std::string_view key;    // the preferences key
    std::string_view label;  // as the settings page shows it
    SettingKind kind;
    int minimum, maximum;  // a stored value outside these reads as `start`
    int step;              // one press of the page's < or >
    int start;             // the default
};

// Every setting, in the order of the enum (and of the settings page).
std::span<const SettingInfo> AllSettings();
const SettingInfo& InfoOf(Setting setting);

// The sizes the window can be given, WindowSize indexes this.
struct WindowChoice {
    int width, height;
};
std::span<const WindowChoice> WindowChoices();

// The window as the display settings change it; the app's window implements it.
class SettingsDisplay {
public:
    virtual ~SettingsDisplay() = default;
    virtual void SetFullscreen(bool fullscreen) = 0;
    virtual void SetVsync(bool vsync) = 0;
    // Pixels, of the window when it is not full screen.
    virtual void SetWindowSize(int width, int height) = 0;
};

// What the platform lets the player change or do: a page in a web browser cannot quit, and the
// browser sets the canvas's size and paces the frames itself.
struct PlatformOffers {
    bool quit = true;        // the main menu's EXIT
    bool windowSize = true;  // the settings' window size
    bool vsync = true;       // and vsync
};

class Settings : public engine::WorldModule {
public:
    explicit Settings(engine::World& world);
    // The world's settings, read from its preferences the first time they are asked for.
    static Settings& Of(engine::World& world);

    // Reads every setting from the preferences (a value out of range, or none, reads as its
    // default; an out-of-range one is logged) and applies them all.
    void Load();
    int Get(Setting setting) const { return mValues[Index(setting)]; }
    // Clamps to the setting's range, stores, applies. Nothing happens for an unchanged value.
    void Set(Setting setting, int value);
    // One press of < (direction < 0) or >: a step down or up, a switch turned over; stops at the ends.
    void Step(Setting setting, int direction);
    using engine::WorldModule::Step;  // the module's physics step, not hidden by the one above
    // Every setting back to its default, stored.
    void ResetAll();
    // The value as the page shows it: "80 %", "60°", "ON", "1280 x 720".
    std::string Shown(Setting setting) const;

    // The window that takes the changes of fullscreen, vsync and size from now on (what it opened
    // with stands until then); nullptr: none (headless, scripted).
    void SetDisplay(SettingsDisplay* display) { mDisplay = display; }
    // What the menus offer; set before they are made (at the start).
    void SetOffers(PlatformOffers offers) { mOffers = offers; }
    const PlatformOffers& Offers() const { return mOffers; }
    // Whether the settings page shows a row for the setting (all but those the platform lacks).
    bool Offered(Setting setting) const;
    WindowChoice WindowSize() const { return WindowChoices()[std::size_t(Get(Setting::WindowSize))]; }

    // Turns the frame-time overlay over, as its setting's switch does (the app's F3).
    void ToggleFrameTime() { Step(Setting::ShowFrameTime, 1); }

private:
    static std::size_t Index(Setting s) { return static_cast<std::size_t>(s); }
    void Apply(Setting setting);
    void ApplyLook();

    engine::World& mWorld;
    std::array<int, static_cast<std::size_t>(Setting::Count)> mValues{};
    SettingsDisplay* mDisplay = nullptr;
    PlatformOffers mOffers;
    bool mLoaded = false;
};

// The value a stored number reads as: itself within the setting's range, else the default.
int ReadSetting(const SettingInfo& info, int stored);

}  // namespace game
