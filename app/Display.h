#pragma once
// The game's window, renderer and sound device together, hooked into a world: each frame reads
// the devices (unless a script drives the game), draws, shows the picture and updates the sound.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/AudioDevice.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "game/flow/Settings.h"

namespace engine {
class World;
}

class Display : public game::SettingsDisplay {
public:
    struct Settings {
        engine::WindowSettings window;
        std::filesystem::path contentDir;
        bool scripted = false;  // a script feeds the input; device input is ignored
    };

    // Opens everything; false and why when there is no display or no OpenGL 3.3.
    bool Open(engine::World& world, const Settings& settings, std::string& error);
    // One frame: events, the world's frame (it draws through the world's draw hook), sound.
    // `fixedFrameTime` >= 0 steps by that; otherwise by the measured time. False: the window closed.
    bool Frame(double fixedFrameTime);
    // True once for each press of F9.
    bool TakeReplaySaveRequest() { return mWindow->TakeReplaySaveRequest(); }
    // Writes the picture of the current state as PNG.
    bool Screenshot(const std::filesystem::path& file, std::string& error);

    // The settings' changes, at once.
    void SetFullscreen(bool fullscreen) override { mWindow->SetFullscreen(fullscreen); }
    void SetVsync(bool vsync) override { mWindow->SetVsync(vsync); }
    void SetWindowSize(int width, int height) override { mWindow->SetSize(width, height); }

private:
    // The world's picture into the back buffer, the UI's pointer where the input has the mouse.
    void Draw();

    engine::World* mWorld = nullptr;
    std::unique_ptr<engine::Window> mWindow;
    std::unique_ptr<engine::Renderer> mRenderer;
    std::unique_ptr<engine::AudioDevice> mSound;
    bool mScripted = false;
    double mLastTime = -1;
    bool mWarmed = false;
    std::string mPreparedScene;  // the scene whose pictures the renderer has made
};

// The UI's font: content/fonts/ui.ttf when the content has one, else DejaVu Sans Bold.
std::string UiFontFile(const std::filesystem::path& contentDir);
