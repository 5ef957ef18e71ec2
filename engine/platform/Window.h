#pragma once
// The game's window on SDL2: an OpenGL 3.3 core context with vsync, and the devices' events
// turned into the engine's input state (keys, mouse, touches, gamepads), with pointer positions
// mapped to the UI's reference pixels.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/math/Math.h"

namespace engine {

class Input;
class Gamepads;

struct WindowSettings {
    int width = 1280;  // pixels
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    std::string title = "Sauria";
};

class Window {
public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window and its context; false and why when there is no display or no OpenGL 3.3.
    bool Open(const WindowSettings& settings, std::string& error);
    bool IsOpen() const;
    // The name of SDL's video driver ("x11", "wayland", "offscreen").
    std::string Driver() const;

    // Reads the waiting events. Device input goes into `input` only when `feedInput` is set
    // (a script drives the game otherwise); the window's own keys work either way.
    void PollEvents(Input& input, bool feedInput);
    bool QuitRequested() const { return mQuit; }
    // True once for each press of F12.
    bool TakeScreenshotRequest();
    // True once for each press of F9 (save the last minute as a replay).
    bool TakeReplaySaveRequest();

    void ToggleFullscreen();
    void SetFullscreen(bool fullscreen);
    bool Fullscreen() const;
    // Waits for the display's refresh before showing a frame, or not.
    void SetVsync(bool vsync);
    bool Vsync() const;
    // The window's size in pixels when it is not full screen.
    void SetSize(int width, int height);
    void SetCursorVisible(bool visible);
    // Holds the pointer in the window and reports only its motion (play's mouse look).
    void SetCursorCaptured(bool captured);
    // Starts the gamepads, with more mappings from `mappingFile` when it exists; false and why
    // when SDL cannot. Their events are read by PollEvents from then on.
    bool OpenGamepads(const std::filesystem::path& mappingFile, std::string& error);
    Gamepads& Pads();
    // Shows what was drawn.
    void Present();
    // Makes this window's OpenGL context the current one (where a process has several windows).
    void MakeCurrent();
    // Pixels to draw into (may differ from the window's size on high-density screens).
    int DrawableWidth() const;
    int DrawableHeight() const;
    // Seconds since the window opened, for measuring frames.
    double Seconds() const;
    // Refresh rate of the window's display in Hz; 60 when the display does not say.
    int RefreshRate() const;
    // Gives the processor back for about that long.
    static void Sleep(double seconds);

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
    bool mQuit = false;
    bool mScreenshot = false;
    bool mReplaySave = false;
};

}  // namespace engine
