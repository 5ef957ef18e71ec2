/*
 * Carries one run of the game from its options to the exit status, in steps that build on each
 * other through the members. A replay is loaded first, because its header replaces the seed, the
 * physics step and the data folder's files that later steps use. The data folder and the content
 * come before the recording's header, and the world before the recorder and the window. A step
 * that returns false has printed why, and those after it must not run. Outside a replay, one frame
 * method serves play, scripts and the bot.
 */
#include "Session.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "DebugViews.h"
#include "WebPage.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/input/Input.h"
#include "engine/tools/replay/ReplayRecorder.h"
#include "engine/tools/Dump.h"
#include "engine/tools/Script.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "game/Game.h"
#include "game/bot/Autoplay.h"
#include "game/flow/Settings.h"

namespace {

// Whether a folder holds any of the files a game keeps in its data folder.
bool HoldsGameData(const std::filesystem::path& folder) {
    // A folder that does not exist sets ec, the loop does not start, and the answer is false, so
    // --data-dir may name a new folder. Subfolders are not entered.
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && engine::IsSnapshotFile(it->path())) return true;
    return false;
}

bool Fail(const std::string& message) {
    std::fprintf(stderr, "sauria: %s\n", message.c_str());
    return false;
}

}  // namespace

RunMode ChooseRunMode(const Options& options) {
    if (!options.replay.empty()) return RunMode::Replay;
    if (options.autoplay) return RunMode::Autoplay;
    if (!options.script.empty()) return RunMode::Script;
    return RunMode::Play;
}

void RegisterComponents() {
    engine::RegisterEngineComponents();
    game::RegisterGame();
    engine::Statics::Get().ResetAll();
}

Session::Session(Options options, RunMode mode)
    : mOpt(std::move(options)), mMode(mode), mDriven(mode != RunMode::Play) {}

bool Session::PrepareReplay() {
    // Their loops run to the end without a break, which a page cannot take: under node they run.
    if (mMode != RunMode::Play && web::InPage())
        return Fail("--replay, --autoplay and --script run under node (node sauria.js ...), not in a page");
    if (mMode != RunMode::Replay) return true;
    if (!engine::LoadReplay(mOpt.replay, mReplay, mOpt.force, mError)) return Fail("refused: " + mError);
    if (!mOpt.force && !engine::CheckReplayVersions(mReplay.header, SAURIA_VERSION,
                                                    engine::HashContentFolder(mOpt.contentDir), mError))
        return Fail("refused: " + mOpt.replay + ": " + mError);
    if (mReplay.cutAt)
        std::fprintf(stderr, "sauria: %s ends inside a frame; playing its %llu whole frames\n", mOpt.replay.c_str(),
                     static_cast<unsigned long long>(mReplay.frames));
    if (mOpt.dataDir.empty()) {
        // A member, so that the folder lasts as long as the session and goes with it. Putting its
        // path in mOpt.dataDir makes OpenDataFolder use it too.
        if (!mTemporary.Make(mError)) return Fail(mError);
        mOpt.dataDir = mTemporary.Path().string();
    } else if (HoldsGameData(mOpt.dataDir)) {
        // The replay's own starting files would replace a player's progress there.
        return Fail("refused: " + mOpt.dataDir +
                    " holds a game's data; a replay starts from its own: give a "
                    "new or empty folder, or no --data-dir (a temporary one)");
    }
    // Has to come before OpenPreferences and MakeWorld read the folder, or the run would start
    // from other files than the recording did.
    if (!engine::RestoreDataFolder(mOpt.dataDir, mReplay.header.files, mError)) return Fail(mError);
    // The header wins over the command line: MakeWorld builds the world from these three, and
    // another seed or step could part it from the recording.
    mOpt.seed = mReplay.header.seed;
    mPhysicsStep = mReplay.header.physicsStep;
    mMaxFrameTime = mReplay.header.maxFrameTime;
    mPlay.verify = mOpt.verify;
    mPlay.paced = !mOpt.fast;
    mPlay.tamperFrame = mOpt.tamperFrame;
    mPlay.tamper = mOpt.tamper;
    if (!mOpt.against.empty()) {
        engine::ReadFileResult r = engine::ReadWholeFile(mOpt.against, 256u << 20);
        if (!r.ok) return Fail(mOpt.against + ": " + r.error);
        mPlay.recordedDump.assign(reinterpret_cast<const char*>(r.bytes.data()), r.bytes.size());
    }
    return true;
}

bool Session::OpenDataFolder() {
    mDataDir = mOpt.dataDir.empty() ? engine::DefaultDataFolder() : std::filesystem::path(mOpt.dataDir);
    // Replaces the default found above, so that the bot does not play on the player's own saves;
    // an explicit --data-dir is kept.
    if (mOpt.autoplay && mOpt.dataDir.empty()) mDataDir = game::bot::FreshDataFolder();
    if (mDataDir.empty()) return Fail("no data folder (set --data-dir)");
    if (auto s = engine::CreateDataFolder(mDataDir); !s.ok) return Fail(s.error);
    web::KeepDataFolder(mDataDir);
    return true;
}

bool Session::OpenContent() {
    mContent.emplace(mOpt.contentDir);
    if (!mContent->Open(mError)) return Fail(mError);
    mStartScene = mMode == RunMode::Replay ? mReplay.header.startScene : mContent->BuildList().front();
    return true;
}

bool Session::PrepareRecording() {
    // A page keeps no replay of the run for F9: it would only fill the tab's memory.
    mRecording = mMode != RunMode::Replay && (!mOpt.record.empty() || (!mOpt.headless && !web::InPage()));
    // The header holds a snapshot of the data folder, taken before OpenPreferences and MakeWorld
    // work on it, so that a replay starts from the files as this run found them.
    if (mRecording && !MakeReplayHeader(mOpt.contentDir, mDataDir, mOpt.seed, mOpt.frameTime, mPhysicsStep,
                                        mMaxFrameTime, std::uint64_t(mOpt.hashEvery), mStartScene, mHeader, mError)) {
        // Without --record the recording serves F9 alone, so its failure costs just that key and
        // the run goes on.
        if (!mOpt.record.empty()) return Fail("cannot record: " + mError);
        engine::Log("replay: F9 saves no replay in this run: " + mError);
        mRecording = false;
    }
    return true;
}

void Session::OpenPreferences() {
    mPrefs.emplace(mDataDir / "prefs.txt");
    mPrefs->Open();
}

bool Session::MakeWorld() {
    mWorld.emplace(
        engine::WorldSettings{.physicsStep = mPhysicsStep, .maxFrameTime = mMaxFrameTime, .seed = mOpt.seed});
    engine::World& world = *mWorld;
    mContent->Attach(world);
    world.Lend(*mPrefs);
    world.Module<engine::Input>().GetBindings().Load(*mPrefs);  // the player's own bindings over the file's
    world.SetDataFolder(mDataDir.string());
    mSettings = &game::Settings::Of(world);  // read and applied: sound, look, view
    if (web::InPage()) mSettings->SetOffers({.quit = false, .windowSize = false, .vsync = false});
    web::ShowWorld(&world);
    world.Module<DebugViews>();  // F3, F4 and the navigation's lines, in every mode
    if (!world.LoadSceneNow(mStartScene, &mError)) return Fail(mError);
    return true;
}

bool Session::StartRecording() {
    if (!mRecording) return true;
    // From here on a null mRecorder means that nothing is recorded, and the frame loop tests the
    // pointer, not mRecording. mOpt.record is empty when the recording is for F9 alone.
    mRecorder = &mWorld->Module<engine::ReplayRecorder>();
    if (!mRecorder->Start(mHeader, mOpt.record, mError)) return Fail(mError);
    return true;
}

void Session::OpenWindow() {
    if (mOpt.headless) return;
    // The command line wins over the settings; a driven window (a script's, the bot's or a
    // replay's) is only what it says, and steps as a headless run does.
    game::Settings& settings = *mSettings;
    // Saved settings of 1920x1080 give that size in play; with --window 800x600 the window is
    // 800x600, and a script without --window gets the 1280x720 of Options.
    const game::WindowChoice size = settings.WindowSize();
    Display::Settings ds{{mOpt.sizeGiven || mDriven ? mOpt.width : size.width,
                          mOpt.sizeGiven || mDriven ? mOpt.height : size.height,
                          mOpt.fullscreen || (!mDriven && settings.Get(game::Setting::Fullscreen) != 0),
                          !mDriven && settings.Get(game::Setting::VSync) != 0, "Sauria"},
                         mOpt.contentDir,
                         mDriven};
    mWindowed = mDisplay.Open(*mWorld, ds, mError);
    // Attached after Open has succeeded, as Display's setters use its window without a test. A
    // driven window stays unattached, so a change of settings leaves it as it is.
    if (mWindowed && !mDriven) mSettings->SetDisplay(&mDisplay);
    if (!mWindowed) {
        std::fprintf(stderr, "sauria: %s; running headless\n", mError.c_str());
        mWorld->draw = nullptr;
    }
}

void Session::Run() {
    if (mMode == RunMode::Replay) {
        PlayTheReplay();
        return;
    }
    // 1e300 stands for no limit. Headless play or a headless script without --seconds stops at the
    // default 60; a window or the bot has no limit here unless --seconds is given.
    mStopAt = (mWindowed || mMode == RunMode::Autoplay) && !mOpt.secondsGiven ? 1e300 : mOpt.seconds;
    switch (mMode) {
        case RunMode::Autoplay:
            mStatus = game::bot::Autoplay(
                *mWorld, mOpt.autoplayWhat, [this] { return Frame(); }, mOpt.autoplayFor);
            break;
        case RunMode::Script: RunScript(); break;
        default: web::RunFrames([this] { return Frame(); }); break;
    }
    if (mRecorder) mRecorder->Finish();
    // With --dump-frame 500 and a run of 300 frames this gives status 1; mDumped is still false,
    // so ExitStatus writes the dump of the final state all the same.
    if (mOpt.dumpFrame > 0 && !mDumped) {
        std::fprintf(stderr, "sauria: the run ended at frame %ld, before --dump-frame %ld\n", mWorld->FrameCount(),
                     mOpt.dumpFrame);
        mStatus = 1;
    }
}

int Session::ExitStatus() {
    // max keeps a higher status: a 3 from --verify is not lowered to 1.
    if (!mWorld->SceneErrors().empty()) mStatus = std::max(mStatus, 1);
    if (!mOpt.dump.empty() && !mDumped) DumpNow();
    return mStatus;
}

void Session::PlayTheReplay() {
    mPlay.dumpFrame = mOpt.dumpFrame;
    mPlay.dumpFile = mOpt.dump;
    mStatus = PlayReplay(*mWorld, mWindowed ? &mDisplay : nullptr, mReplay, mPlay);
    // PlayReplay has dealt with the dump at that frame, and without this ExitStatus would write
    // the final state over it.
    if (mOpt.dumpFrame > 0) mDumped = true;
}

void Session::RunScript() {
    engine::Script script;
    // The script's frames go through Session::Frame, so recording, --dump-frame and the time limit
    // work as in play.
    engine::Script::Host host{&*mWorld, mOpt.frameTime, [this] { return Frame(); }, {}};
    if (mWindowed)
        host.screenshot = [this](const std::string& file, std::string& why) { return mDisplay.Screenshot(file, why); };
    if (mRecorder) script.OnStateCommand([this](const std::string& line) { mRecorder->Command(line); });
    if (!script.Load(mOpt.script, mError) || !script.Run(host, mError)) {
        Fail(mError);
        mStatus = 1;
    }
}

bool Session::Frame() {
    if (mWindowed) {
        // -1 asks the display for measured time. False means that the window closed before the
        // world stepped, so there is no frame for the recorder to end.
        if (!mDisplay.Frame(mDriven ? mOpt.frameTime : -1)) return false;
    } else {
        mWorld->Frame(mOpt.frameTime);
    }
    if (mRecorder) mRecorder->EndFrame();
    // The request is taken before mRecorder is tested, so a press of F9 is used up even when
    // nothing is recorded.
    if (mWindowed && mDisplay.TakeReplaySaveRequest() && mRecorder) SaveReplayOfRun();
    if (mOpt.dumpFrame > 0 && mWorld->FrameCount() == mOpt.dumpFrame) DumpNow();
    // Sixty steps of 1/60 can add up to a hair under 1; without the margin, --seconds 1 would then
    // run one frame more.
    return !mWorld->QuitRequested() && mWorld->RealTime() < mStopAt - 1e-9;
}

// F9: the whole run, marked to show its last minute, into a real folder of the data folder (a
// link there would take it elsewhere).
void Session::SaveReplayOfRun() {
    std::string why;
    if (auto folder = engine::OwnSubfolder(mDataDir, "replays"); !folder.ok) {
        engine::Log("replay: not saved: " + folder.error);
    } else if (std::filesystem::path file = ReplaySavePath(mDataDir); mRecorder->SaveLast(60, file, why)) {
        engine::Log("replay: saved " + file.string());
    } else {
        engine::Log("replay: " + why);
    }
}

void Session::DumpNow() {
    // Set before writing, so that ExitStatus does not try again after a failure.
    mDumped = true;
    if (auto s = engine::WriteFileAtomically(mOpt.dump, engine::DumpState(*mWorld)); !s.ok) {
        Fail(s.error);
        mStatus = 1;
    }
}
