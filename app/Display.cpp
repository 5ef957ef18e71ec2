#include "Display.h"

#include <cstdio>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Gamepad.h"
#include "engine/render/Camera.h"

std::string UiFontFile(const std::filesystem::path& contentDir) {
    std::error_code ec;
    auto own = contentDir / "fonts" / "ui.ttf";
    if (std::filesystem::exists(own, ec)) return own.string();
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}

bool Display::Open(engine::World& world, const Settings& s, std::string& error) {
    mWorld = &world;
    mScripted = s.scripted;
    mWindow = std::make_unique<engine::Window>();
    if (!mWindow->Open(s.window, error)) return false;
    mRenderer = engine::CreateGlRenderer({UiFontFile(s.contentDir)}, error);
    if (!mRenderer) {
        mWindow.reset();  // no empty window left on the screen of a headless run
        return false;
    }
    mSound = std::make_unique<engine::AudioDevice>(world.Module<engine::Audio>());
    std::string why;
    if (!mSound->Open(why)) engine::Log("sound: " + why);
    else if (mSound->Driver() == "dummy") engine::Log("sound: no sound device; playing silently");
    if (!s.scripted) {
        std::string padError;
        if (!mWindow->OpenGamepads(std::filesystem::path(world.DataFolder()) / "gamecontrollerdb.txt", padError))
            engine::Log("gamepads: " + padError);
    }
    world.draw = [this] {
        Draw();
        mWindow->Present();
    };
    return true;
}

bool Display::Frame(double fixedFrameTime) {
    engine::World& w = *mWorld;
    mWindow->PollEvents(w.Module<engine::Input>(), !mScripted);
    if (mWindow->QuitRequested()) return false;
    // F11 switches the window itself; the setting follows it so that the next start agrees.
    if (!mScripted) game::Settings::Of(w).Set(game::Setting::Fullscreen, mWindow->Fullscreen() ? 1 : 0);

    double now = mWindow->Seconds();
    if (fixedFrameTime < 0 && mLastTime >= 0 && mWindow->Vsync()) {
        // Vsync paces the frames where it works; where it does not (a virtual display), this does,
        // so that the game does not draw as fast as the processor allows. Vsync off: no pacing.
        double period = 1.0 / mWindow->RefreshRate();
        if (now - mLastTime < period - 0.002) {
            engine::Window::Sleep(period - 0.002 - (now - mLastTime));
            now = mWindow->Seconds();
        }
    }
    double dt = fixedFrameTime >= 0 ? fixedFrameTime : (mLastTime < 0 ? 1.0 / 60.0 : now - mLastTime);
    mLastTime = now;
    w.Frame(dt);
    // A scene loaded at this frame's end: what it draws is made now, not in its first frame.
    if (w.SceneName() != mPreparedScene) {
        mRenderer->Prepare(w);
        mPreparedScene = w.SceneName();
    }
    // The cursor as this frame left it: hidden and held while play steers, shown elsewhere.
    engine::Input& input = w.Module<engine::Input>();
    mWindow->SetCursorVisible(input.CursorVisible());
    if (!mScripted) mWindow->SetCursorCaptured(!input.CursorVisible());
    engine::RumbleRequest rumble;
    if (input.TakeRumble(rumble) && !mScripted) mWindow->Pads().Rumble(rumble);
    if (!mWarmed) {
        // Once the first frame shows: the splash that follows hides the compiling.
        mRenderer->WarmUpShaders(mWindow->DrawableWidth(), mWindow->DrawableHeight());
        mWarmed = true;
    }

    engine::Audio& audio = w.Module<engine::Audio>();
    if (engine::Camera* cam = engine::Camera::Main(w)) {
        const engine::Object& o = cam->GetObject();
        audio.SetListener(o.Position(), o.Right());
    } else {
        audio.ClearListener();
    }
    audio.UpdateLevels();

    if (mWindow->TakeScreenshotRequest()) {
        // F12: the first free sauria-N.png in the data folder.
        std::filesystem::path folder = w.DataFolder();
        std::error_code ec;
        for (int i = 1; i < 10000; ++i) {
            auto file = folder / ("sauria-" + std::to_string(i) + ".png");
            if (std::filesystem::exists(file, ec)) continue;
            std::string error;
            if (Screenshot(file, error)) engine::Log("screenshot: " + file.string());
            else engine::Log("screenshot: " + error);
            break;
        }
    }
    return true;
}

void Display::Draw() {
    mRenderer->SetUiPointer(mWorld->Module<engine::Input>().MousePosition());
    mRenderer->Draw(*mWorld, mWindow->DrawableWidth(), mWindow->DrawableHeight());
}

bool Display::Screenshot(const std::filesystem::path& file, std::string& error) {
    // Draws the current state again: after a frame's swap the back buffer holds nothing reliable.
    Draw();
    engine::Picture picture;
    if (!mRenderer->ReadPixels(picture)) {
        error = "no picture to take";
        return false;
    }
    auto status = engine::WritePng(file, picture);
    if (!status.ok) error = status.error;
    return status.ok;
}
