#pragma once
// One run of the game, set up a step at a time: a replay's checks and data folder, the data
// folder, the content, the recording, the preferences, the world and its first scene, the
// window; then the run in its mode and its exit status.
#include <filesystem>
#include <optional>
#include <string>

#include "Display.h"
#include "Options.h"
#include "Replays.h"
#include "engine/core/World.h"
#include "engine/tools/replay/ReplayFiles.h"
#include "engine/content/Content.h"
#include "engine/storage/Preferences.h"

namespace engine {
class ReplayRecorder;
}

// What drives the frames: a replay's recorded input (checked with --verify), the bot, a script
// (headless or in a window), or the player (in a window, or headless for --seconds).
enum class RunMode { Replay, Autoplay, Script, Play };

RunMode ChooseRunMode(const Options& options);

// The engine's and the game's components known by name, and the process-wide values reset.
void RegisterComponents();

class Session {
public:
    Session(Options options, RunMode mode);

    // The steps, in this order. A false one has printed why: the run stops with status 1.
    // A replay is checked whole, and its data folder put back, before the game starts.
    bool PrepareReplay();
    bool OpenDataFolder();
    bool OpenContent();
    // The replay header (with --record, and always in a window, for F9), from the data folder as
    // it is before the game reads it.
    bool PrepareRecording();
    // An unreadable preferences file is logged and moved aside; the store starts empty.
    void OpenPreferences();
    bool MakeWorld();
    bool StartRecording();
    // A window unless --headless; where none can be had, the run goes on headless.
    void OpenWindow();

    // Runs the frames in the session's mode.
    void Run();
    // The status after the run, with the state dump written if it was asked for and not yet.
    int ExitStatus();

private:
    void PlayTheReplay();
    void RunScript();
    // One frame of a run that is not a replay; false when the run should stop.
    bool Frame();
    void SaveReplayOfRun();
    void DumpNow();

    // Destroyed in reverse: the window before the world, the world before what it points to.
    Options mOpt;
    RunMode mMode;
    bool mDriven;  // frames driven by a replay, the bot or a script, not the player
    std::string mError;
    engine::LoadedReplay mReplay;
    TemporaryFolder mTemporary;
    PlayOptions mPlay;
    double mPhysicsStep = 0.02, mMaxFrameTime = 1.0 / 3.0;
    std::filesystem::path mDataDir;
    std::optional<engine::Content> mContent;
    std::string mStartScene;
    bool mRecording = false;
    engine::ReplayHeader mHeader;
    std::optional<engine::Preferences> mPrefs;
    std::optional<engine::World> mWorld;
    game::Settings* mSettings = nullptr;
    engine::ReplayRecorder* mRecorder = nullptr;
    Display mDisplay;
    bool mWindowed = false;
    double mStopAt = 0;  // real seconds
    int mStatus = 0;
    bool mDumped = false;
};
