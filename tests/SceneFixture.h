#pragma once
// Runs the real runtime headless for a test: a world with a fixed frame time, the seeded
// generator, a preferences store in a fresh folder and every process-wide value reset.
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "TestFiles.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/nav/NavWorld.h"
#include "engine/content/Content.h"
#include "engine/storage/Preferences.h"
#include "game/Game.h"

class SceneFixture {
public:
    static constexpr double kFrameTime = 1.0 / 60.0;

    explicit SceneFixture(std::filesystem::path contentFolder = SAURIA_CONTENT_DIR)
        : folder(mDir.Path()), content(std::move(contentFolder)) {
        RegisterOnce();
        engine::Statics::Get().ResetAll();
        engine::ClearLog();
        prefs = std::make_unique<engine::Preferences>(folder / "prefs.txt");
        prefs->Open();
        world.Lend(*prefs);
        world.SetDataFolder(folder.string());
        world.Module<engine::NavWorld>().SetCacheFolder(folder / "navcache");  // never the user's cache
        std::string error;
        if (content.Open(error)) content.Attach(world);
    }

    // A new shown object with one component.
    template <class T>
    T& Make(std::string name = "Object") {
        return world.Create(std::move(name)).Add<T>();
    }
    engine::Object& Object(std::string name = "Object", engine::Object* parent = nullptr) {
        return world.Create(std::move(name), parent);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrameTime);
    }
    // Runs frames for `s` seconds of real time.
    void Seconds(double s) { Frames(static_cast<int>(std::lround(s / kFrameTime))); }
    // One frame with the key down, one with it up.
    void Tap(engine::Key k) {
        world.Module<engine::Input>().SetKey(k, true);
        Frames(1);
        world.Module<engine::Input>().SetKey(k, false);
        Frames(1);
    }
    // Builds objects from scene text; fails the test when the text is refused.
    void Build(std::string_view text) {
        std::vector<engine::Object*> roots;
        std::string error;
        ASSERT_TRUE(content.BuildFromText(world, text, "test.json", roots, error)) << error;
        for (auto* r : roots) world.Commit(*r);
    }
    int Played(std::string_view clip) const {
        int n = 0;
        for (auto& p : const_cast<engine::World&>(world).Module<engine::Audio>().Log()) n += p.clip == clip;
        return n;
    }

private:
    TempDir mDir;

public:
    std::filesystem::path folder;
    std::unique_ptr<engine::Preferences> prefs;  // outlives the world: removal calls may write
    engine::Content content;
    engine::World world;

private:
    static void RegisterOnce() {
        static bool done = [] {
            engine::RegisterEngineComponents();
            game::RegisterGame();
            return true;
        }();
        (void)done;
    }
};
