/*
 * Holds the player's settings as integers in mValues, indexed by the Setting enum, and passes each
 * one on to the module or static that acts on it. The kSettings table gives every setting its key,
 * range, step and default. Values come in through Load, on the first call of Of, or through Set,
 * which Step and ResetAll also use; both ways end in Apply. The preferences module and the display
 * may be absent: the values then still hold in memory.
 */
#include "game/flow/Settings.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderScene.h"
#include "engine/storage/Preferences.h"
#include "game/flow/FrameTimeOverlay.h"
#include "game/common/LookSettings.h"

namespace game {

namespace {

using K = SettingKind;

// The rows must stand in the order of the enum, because InfoOf uses the enum value as the index.
// The four numbers are minimum, maximum, step and default: FieldOfView runs from 40 to 110 in
// steps of 5 and starts at 60.
constexpr SettingInfo kSettings[] = {
    {Setting::MasterVolume, "Settings.MasterVolume", "MASTER VOLUME", K::Percent, 0, 100, 10, 100},
    {Setting::EffectsVolume, "Settings.EffectsVolume", "EFFECTS VOLUME", K::Percent, 0, 100, 10, 100},
    {Setting::MusicVolume, "Settings.MusicVolume", "MUSIC VOLUME", K::Percent, 0, 100, 10, 100},
    {Setting::MouseSensitivity, "Settings.MouseSensitivity", "MOUSE LOOK SPEED", K::Percent, 10, 400, 10, 100},
    {Setting::MouseInvertY, "Settings.MouseInvertY", "MOUSE INVERT Y", K::Switch, 0, 1, 1, 0},
    {Setting::TouchSensitivity, "Settings.TouchSensitivity", "TOUCH LOOK SPEED", K::Percent, 10, 400, 10, 100},
    {Setting::TouchInvertY, "Settings.TouchInvertY", "TOUCH INVERT Y", K::Switch, 0, 1, 1, 0},
    {Setting::StickSensitivity, "Settings.StickSensitivity", "STICK LOOK SPEED", K::Percent, 10, 400, 10, 100},
    {Setting::StickInvertY, "Settings.StickInvertY", "STICK INVERT Y", K::Switch, 0, 1, 1, 0},
    {Setting::FieldOfView, "Settings.FieldOfView", "FIELD OF VIEW", K::Degrees, 40, 110, 5, 60},
    {Setting::Fullscreen, "Settings.Fullscreen", "FULL SCREEN", K::Switch, 0, 1, 1, 0},
    {Setting::VSync, "Settings.VSync", "VSYNC", K::Switch, 0, 1, 1, 1},
    {Setting::WindowSize, "Settings.WindowSize", "WINDOW SIZE", K::WindowSize, 0, 4, 1, 1},
    {Setting::ShowFrameTime, "Settings.ShowFrameTime", "SHOW FRAME TIME", K::Switch, 0, 1, 1, 0},
};
// Catches a setting added to the enum without a row, or the reverse; it does not check the order.
static_assert(std::size(kSettings) == static_cast<std::size_t>(Setting::Count));

// WindowSize() indexes this without a check. That holds because ReadSetting and Set keep the
// setting within 0 to 4, so a change in the number of sizes must also change the maximum in the
// table.
constexpr WindowChoice kWindowChoices[] = {{960, 540}, {1280, 720}, {1600, 900}, {1920, 1080}, {2560, 1440}};
static_assert(std::size(kWindowChoices) == 5, "WindowSize's range");

// The design's field of view of the player's camera: the setting's default.
constexpr float kDesignedFieldOfView = 60;

}  // namespace

std::span<const SettingInfo> AllSettings() { return kSettings; }

const SettingInfo& InfoOf(Setting setting) { return kSettings[static_cast<std::size_t>(setting)]; }

std::span<const WindowChoice> WindowChoices() { return kWindowChoices; }

// Falls back to the default and not to the nearest limit: a stored field of view of 200 reads as
// 60, while Set would clamp it to 110.
int ReadSetting(const SettingInfo& info, int stored) {
    return stored >= info.minimum && stored <= info.maximum ? stored : info.start;
}

// Defaults are in place from the start, so Get is meaningful before Load; nothing is applied here.
Settings::Settings(engine::World& world) : mWorld(world) {
    for (const SettingInfo& info : kSettings) mValues[Index(info.id)] = info.start;
}

Settings& Settings::Of(engine::World& world) {
    Settings& s = world.Module<Settings>();
    if (!s.mLoaded) s.Load();
    return s;
}

void Settings::Load() {
    // Set before the work, so that code reached from Apply can call Of without starting a second
    // Load.
    mLoaded = true;
    for (const SettingInfo& info : kSettings) {
        int value = info.start;
        if (mWorld.FindModule<engine::Preferences>() && mWorld.Module<engine::Preferences>().HasKey(info.key)) {
            const int stored = mWorld.Module<engine::Preferences>().GetInt(info.key, info.start);
            value = ReadSetting(info, stored);
            // Only the value in memory is corrected here; Load does not write to the preferences.
            if (value != stored)
                engine::Log(mWorld.Module<engine::Preferences>().File().string() + ": " + std::string(info.key) +
                            " = " + std::to_string(stored) + " is out of range (" + std::to_string(info.minimum) +
                            " to " + std::to_string(info.maximum) + "); using " + std::to_string(value));
        }
        mValues[Index(info.id)] = value;
    }
    // A second pass, so that every value is in place before the first one is applied.
    for (const SettingInfo& info : kSettings) Apply(info.id);
}

void Settings::Set(Setting setting, int value) {
    const SettingInfo& info = InfoOf(setting);
    value = std::clamp(value, info.minimum, info.maximum);
    // Compared after clamping, so a step past the end is no change: master volume 100 + 10 becomes
    // 110, is clamped to 100, and returns without storing or applying.
    if (mValues[Index(setting)] == value) return;
    mValues[Index(setting)] = value;
    if (mWorld.FindModule<engine::Preferences>()) mWorld.Module<engine::Preferences>().SetInt(info.key, value);
    Apply(setting);
}

void Settings::Step(Setting setting, int direction) {
    const SettingInfo& info = InfoOf(setting);
    const int now = Get(setting);
    // A switch ignores the direction, so < and > both turn it over.
    if (info.kind == SettingKind::Switch) {
        Set(setting, now ? 0 : 1);
        return;
    }
    // Set does the clamping. A stored field of view of 108 steps up to 113, becomes 110, and steps
    // down from there to 105.
    Set(setting, now + (direction < 0 ? -info.step : info.step));
}

void Settings::ResetAll() {
    // Goes through Set, so settings already at their default are skipped.
    for (const SettingInfo& info : kSettings) Set(info.id, info.start);
}

std::string Settings::Shown(Setting setting) const {
    const SettingInfo& info = InfoOf(setting);
    const int v = Get(setting);
    switch (info.kind) {
        case SettingKind::Percent: return std::to_string(v) + " %";
        case SettingKind::Degrees: return std::to_string(v) + "\xc2\xb0";  // UTF-8 degree sign
        case SettingKind::Switch: return v ? "ON" : "OFF";
        case SettingKind::WindowSize:
            // The number is an index into the window choices, so the size it selects is shown: 1
            // gives 1280 x 720.
            return std::to_string(WindowSize().width) + " x " + std::to_string(WindowSize().height);
    }
    return {};
}

void Settings::ApplyLook() {
    // The look action sums the mouse and a stick: the input scales each before they meet.
    engine::Input& in = mWorld.Module<engine::Input>();
    // The look {1, 1} is passed through AdjustLook and the result becomes the device's scale.
    // LookSettings has to be written before this runs, as the mouse and stick cases of Apply do.
    in.mouseLookScale = AdjustLook(LookDevice::Mouse, {1, 1});
    in.stickLookScale = AdjustLook(LookDevice::Stick, {1, 1});
}

// Pushes one value to where it takes effect. Both readings of the number are made up front and
// each case takes the one that fits: 80 gives a fraction of 0.8, and any value but 0 counts as on.
void Settings::Apply(Setting setting) {
    const float fraction = float(Get(setting)) / 100.0f;
    const bool on = Get(setting) != 0;
    engine::Audio& audio = mWorld.Module<engine::Audio>();
    switch (setting) {
        case Setting::MasterVolume: audio.masterVolume = fraction; break;
        case Setting::EffectsVolume: audio.effectsVolume = fraction; break;
        case Setting::MusicVolume: audio.musicVolume = fraction; break;
        case Setting::MouseSensitivity:
            LookSettings::mouseSensitivity = fraction;
            ApplyLook();
            break;
        case Setting::MouseInvertY:
            LookSettings::mouseInvertY = on;
            ApplyLook();
            break;
        // The touch cases only write LookSettings; ApplyLook sets scales for the mouse and the
        // stick alone.
        case Setting::TouchSensitivity: LookSettings::touchSensitivity = fraction; break;
        case Setting::TouchInvertY: LookSettings::touchInvertY = on; break;
        case Setting::StickSensitivity:
            LookSettings::stickSensitivity = fraction;
            ApplyLook();
            break;
        case Setting::StickInvertY:
            LookSettings::stickInvertY = on;
            ApplyLook();
            break;
        case Setting::FieldOfView:
            // A ratio to the designed angle, not an angle: 90 gives 1.5, and the default 60 gives
            // 1, which leaves the cameras as designed.
            mWorld.Module<engine::RenderScene>().fieldOfViewScale = float(Get(setting)) / kDesignedFieldOfView;
            break;
        case Setting::Fullscreen:
            // Without a display the value is still kept, and stored by Set; only the window call
            // is left out.
            if (mDisplay) mDisplay->SetFullscreen(on);
            break;
        case Setting::VSync:
            if (mDisplay) mDisplay->SetVsync(on);
            break;
        case Setting::WindowSize:
            if (mDisplay) mDisplay->SetWindowSize(WindowSize().width, WindowSize().height);
            break;
        case Setting::ShowFrameTime: FrameTimeOverlay::SetShown(mWorld, on); break;
        // Count is the number of settings and not one of them; the case is here to complete the
        // switch.
        case Setting::Count: break;
    }
}

bool Settings::Offered(Setting setting) const {
    if (setting == Setting::WindowSize) return mOffers.windowSize;
    if (setting == Setting::VSync) return mOffers.vsync;
    return true;
}

}  // namespace game
