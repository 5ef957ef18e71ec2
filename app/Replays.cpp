/*
 * Gathers what a replay needs to start from, and plays one back frame by frame. The playing is a
 * loop over decoded items: a frame's commands run first, then its input is fed to the player
 * module, then the world steps by the recorded time, drawn or unseen. Hash items compare the
 * world's state with the recorded one and so show where the two part. A temporary data folder, a
 * free file name and a state dump serve the runs around it.
 */
#include "Replays.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "Display.h"
#include "engine/core/World.h"
#include "engine/tools/replay/ReplayCodec.h"
#include "engine/tools/replay/ReplayPlayer.h"
#include "engine/tools/replay/ReplayReport.h"
#include "engine/tools/replay/StateHash.h"
#include "engine/tools/Dump.h"
#include "engine/tools/Script.h"
#include "engine/storage/AtomicFile.h"

namespace fs = std::filesystem;

namespace {

std::string Hex(std::uint64_t v) {
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

bool WriteDump(engine::World& world, const std::string& file) {
    auto status = engine::WriteFileAtomically(file, engine::DumpState(world));
    if (!status.ok) std::fprintf(stderr, "sauria: %s\n", status.error.c_str());
    return status.ok;
}

}  // namespace

bool MakeReplayHeader(const fs::path& contentDir, const fs::path& dataDir, std::uint32_t seed, double frameTime,
                      double physicsStep, double maxFrameTime, std::uint64_t hashEvery, const std::string& startScene,
                      engine::ReplayHeader& h, std::string& error) {
    h.gameVersion = SAURIA_VERSION;
    h.contentHash = engine::HashContentFolder(contentDir);
    h.seed = seed;
    h.frameTime = frameTime;
    h.physicsStep = physicsStep;
    h.maxFrameTime = maxFrameTime;
    h.hashEvery = hashEvery;
    h.startScene = startScene;
    return engine::SnapshotDataFolder(dataDir, h.files, error);
}

TemporaryFolder::~TemporaryFolder() {
    // Empty when Make was not called or failed, so nothing is deleted then.
    if (mPath.empty()) return;
    std::error_code ec;
    // The error_code form reports a file that cannot be deleted through ec; an exception leaving a
    // destructor would end the program.
    fs::remove_all(mPath, ec);
}

bool TemporaryFolder::Make(std::string& error) {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "sauria-replay-XXXXXX").string();
    // mkdtemp makes the folder and writes its name over the X's in place, so pattern has to be a
    // modifiable string. mPath is set after success alone, which keeps the destructor from
    // removing a folder this object did not make.
    if (!mkdtemp(pattern.data())) {
        error = "cannot make a temporary data folder in " + base.string();
        return false;
    }
    mPath = pattern;
    return true;
}

fs::path ReplaySavePath(const fs::path& dataDir) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char name[64];
    std::strftime(name, sizeof name, "%Y-%m-%d_%H-%M-%S", &local);
    fs::path folder = dataDir / "replays";
    fs::path file = folder / (std::string(name) + engine::kReplayExtension);
    std::error_code ec;
    // A second save within the same second finds the name taken and gets "-2", the next "-3"; the
    // search stops at "-999".
    for (int i = 2; fs::exists(file, ec) && i < 1000; ++i)
        file = folder / (std::string(name) + "-" + std::to_string(i) + engine::kReplayExtension);
    return file;
}

int PlayReplay(engine::World& world, Display* display, const engine::LoadedReplay& replay, const PlayOptions& o) {
    const engine::ReplayHeader& header = replay.header;
    // cutAt is nonzero when the file ends inside a frame; decoding stops there, after the last
    // whole frame.
    const std::size_t end = replay.cutAt ? replay.cutAt : replay.bytes.size();
    engine::ReplayDecoder decoder(replay.bytes.data(), end, replay.recordsAt);
    engine::ReplayPlayer& player = world.Module<engine::ReplayPlayer>();
    engine::StateHasher hasher;
    engine::StateHashes mine;
    engine::Script::Host host{&world, header.frameTime, [] { return true; }, {}};

    // The frames before the mark run unseen, as fast as they go.
    std::function<void()> draw = std::move(world.draw);
    // A moved-from std::function may still hold its target, so the hook is emptied by hand.
    world.draw = nullptr;
    bool shown = false;
    auto start = std::chrono::steady_clock::now();
    double shownSeconds = 0;
    long hashes = 0;
    bool warned = false;
    int status = 0;

    for (;;) {
        auto item = decoder.Next();
        if (item == engine::ReplayDecoder::Item::End) break;
        if (item == engine::ReplayDecoder::Item::Error) {
            std::fprintf(stderr, "sauria: replay: at byte %zu: %s\n", decoder.ErrorOffset(), decoder.Error().c_str());
            return 1;
        }
        if (item == engine::ReplayDecoder::Item::Last) {
            std::string error;
            for (const std::string& line : decoder.Commands()) {
                if (!engine::Script::RunStateCommand(host, line, error)) {
                    std::fprintf(stderr, "sauria: replay, after the last frame: %s\n", error.c_str());
                    return 1;
                }
            }
            continue;
        }
        if (item == engine::ReplayDecoder::Item::Hash) {
            hasher.Compute(world, mine);
            if (mine.state == decoder.Hashes().state) {
                ++hashes;
                continue;
            }
            // With --verify the first difference ends the run. Without it the playing goes on
            // after one warning, and warned keeps later mismatches quiet.
            if (o.verify) {
                std::string report = engine::DescribeMismatch(world, decoder.HashFrame(), decoder.Hashes(), mine,
                                                              o.recordedDump);
                std::fprintf(stderr, "sauria: %s", report.c_str());
                return 3;
            }
            if (!warned)
                std::fprintf(stderr, "sauria: the replay parts from its recording at frame %llu\n",
                             static_cast<unsigned long long>(decoder.HashFrame()));
            warned = true;
            continue;
        }

        const long frame = long(decoder.Frames());
        std::string error;
        for (const std::string& line : decoder.Commands()) {
            if (!engine::Script::RunStateCommand(host, line, error)) {
                std::fprintf(stderr, "sauria: replay frame %ld: %s\n", frame, error.c_str());
                return 1;
            }
        }
        if (frame == o.tamperFrame && !engine::Script::RunStateCommand(host, o.tamper, error)) {
            std::fprintf(stderr, "sauria: --replay-tamper: %s\n", error.c_str());
            return 1;
        }
        player.Feed(decoder.Input());
        // With watchFrom 600, the frames up to 600 run unseen and 601 is the first one shown. The
        // clock starts anew here, so that the time spent on the unseen frames does not count
        // against the pace.
        if (display && !shown && std::uint64_t(frame) > header.watchFrom) {
            world.draw = draw;
            shown = true;
            start = std::chrono::steady_clock::now();
        }
        if (shown) {
            if (!display->Frame(decoder.FrameTime())) {
                std::printf("replay stopped at frame %ld of %llu: the window closed\n", frame,
                            static_cast<unsigned long long>(replay.frames));
                return status;
            }
            shownSeconds += decoder.FrameTime();
            // Waits until a point counted from start, not for one frame's length, so that late
            // wake-ups do not add up: after three frames of 0.02 s it waits until start + 0.06 s.
            if (o.paced) std::this_thread::sleep_until(start + std::chrono::duration<double>(shownSeconds));
        } else {
            world.Frame(decoder.FrameTime());
        }
        // A failed write does not stop the playing, but status 1 also holds back the "verified"
        // line below.
        if (frame == o.dumpFrame && !WriteDump(world, o.dumpFile)) status = 1;
    }
    // The mark was not reached, so the world gets its hook back here; once shown, it already has a
    // copy.
    if (!shown && draw) world.draw = draw;
    if (o.dumpFrame >= 0 && world.FrameCount() < o.dumpFrame) {
        std::fprintf(stderr, "sauria: the replay ended at frame %ld, before --dump-frame %ld\n", world.FrameCount(),
                     o.dumpFrame);
        status = 1;
    }
    if (o.verify && status == 0) {
        // Computed once more, as frames may have run since the last recorded hash.
        hasher.Compute(world, mine);
        std::printf("replay verified: %llu frames, %ld state hashes match; final state %s\n",
                    static_cast<unsigned long long>(decoder.Frames()), hashes, Hex(mine.state).c_str());
    }
    return status;
}
