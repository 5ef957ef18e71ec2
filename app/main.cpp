// sauria: the game. It opens a window; headless runs step the game frame by frame with a fixed
// frame time, from the splash scene, optionally driven by a script.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "Display.h"
#include "Replays.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/tools/replay/ReplayRecorder.h"
#include "engine/content/Content.h"
#include "engine/tools/Dump.h"
#include "engine/input/Input.h"
#include "engine/tools/Script.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Preferences.h"
#include "game/Game.h"
#include "game/bot/Autoplay.h"
#include "game/flow/Settings.h"

namespace {

constexpr const char* kUsage =
    "Usage: sauria [OPTION]...\n"
    "  or:  sauria --replay FILE [--verify [--against DUMP]] [--force] [--fast] [OPTION]...\n"
    "A first-person hunting game: walk outdoor levels and hunt dinosaurs.\n"
    "\n"
    "  --headless       run without a window\n"
    "  --window WxH     size of the window in pixels (default: the settings', 1280x720)\n"
    "  --fullscreen     start in full screen (F11 switches)\n"
    "  --data-dir DIR   keep preferences and saves in DIR (default $XDG_DATA_HOME/sauria)\n"
    "  --content DIR    read scenes and content files from DIR (default: the installed\n"
    "                   share/sauria/content, else the source tree's)\n"
    "  --seed N         seed of the random generator (default 1)\n"
    "  --frame-time S   real seconds per frame (default 1/60)\n"
    "  --script FILE    run the commands of FILE, then stop\n"
    "  --seconds S      stop after S seconds of real time (default: 60 headless, none in a window)\n"
    "  --dump FILE      write the state dump to FILE at the end\n"
    "  --dump-frame N   write it after frame N instead\n"
    "  --record FILE    record the run as a replay (F9 in a window saves the last 60 s)\n"
    "  --hash-every N   store a hash of the game's state every N frames (default 60; 0: none)\n"
    "  --replay FILE    play a replay: its frames, frame times and starting data folder (a\n"
    "                   temporary one, or --data-dir)\n"
    "  --verify         stop at the first frame whose state differs from the recording's, exit 3\n"
    "  --against DUMP   the recording's state dump at that frame, to name the fields that differ\n"
    "  --force          play a replay of another game or content version, or one cut short\n"
    "  --fast           a window shows a replay as fast as it draws, not at the recorded pace\n"
    "  --autoplay [L]   the bot plays level L (a build index or a scene name), or every story\n"
    "                   level in order and both hunts, and prints how it went\n"
    "  --autoplay-for S the same, again and again until S seconds of wall-clock time have passed\n"
    "  -h, --help       show this help and exit\n"
    "      --version    show the version and exit\n"
    "\n"
    "Report bugs to: " SAURIA_BUG_REPORT "\n";

constexpr const char* kTryHelp = "Try 'sauria --help' for more information.\n";

struct Options {
    bool headless = false;
    bool fullscreen = false;
    int width = 1280, height = 720;
    bool secondsGiven = false, sizeGiven = false;
    std::string dataDir, contentDir, script, dump;
    bool autoplay = false;
    std::string autoplayWhat;
    double autoplayFor = 0;
    std::string record, replay, against, tamper;
    bool verify = false, force = false, fast = false;
    long dumpFrame = -1;
    long hashEvery = 60;
    long tamperFrame = -1;
    unsigned seed = 1;
    double frameTime = 1.0 / 60.0;
    double seconds = 60;
};

bool ParseNumber(const char* text, double& out) {
    auto end = text + std::strlen(text);
    auto [p, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
}

// "WxH", each from 64 to 16384 pixels.
bool ParseSize(const char* text, int& w, int& h) {
    const char* x = std::strchr(text, 'x');
    if (!x) return false;
    std::string first(text, x);
    double dw = 0, dh = 0;
    if (!ParseNumber(first.c_str(), dw) || !ParseNumber(x + 1, dh)) return false;
    if (dw != std::floor(dw) || dh != std::floor(dh) || dw < 64 || dh < 64 || dw > 16384 || dh > 16384) return false;
    w = int(dw);
    h = int(dh);
    return true;
}

// 0: go on; otherwise the exit status.
int ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--help" || a == "-h") { std::fputs(kUsage, stdout); return -1; }
        if (a == "--version") {
            std::printf("sauria (Sauria) %s\nCopyright (C) 2026 the Sauria team.\n", SAURIA_VERSION);
            return -1;
        }
        if (a == "--headless") { o.headless = true; continue; }
        if (a == "--fullscreen") { o.fullscreen = true; continue; }
        if (a == "--autoplay") {
            o.autoplay = true;
            if (i + 1 < argc && argv[i + 1][0] != '-') o.autoplayWhat = argv[++i];
            continue;
        }
        if (a == "--verify") { o.verify = true; continue; }
        if (a == "--force") { o.force = true; continue; }
        if (a == "--fast") { o.fast = true; continue; }
        static constexpr std::string_view kTakeValues[] = {
            "--data-dir", "--content", "--script", "--dump", "--seed", "--frame-time", "--seconds", "--window",
            "--record", "--replay", "--against", "--dump-frame", "--hash-every", "--replay-tamper", "--autoplay-for"};
        if (std::find(std::begin(kTakeValues), std::end(kTakeValues), a) == std::end(kTakeValues)) {
            std::fprintf(stderr, "sauria: unrecognized option '%s'\n%s", a.c_str(), kTryHelp);
            return 2;
        }
        const char* v = value();
        if (!v) { std::fprintf(stderr, "sauria: %s needs a value\n%s", a.c_str(), kTryHelp); return 2; }
        double d = 0;
        if (a == "--data-dir") o.dataDir = v;
        else if (a == "--content") o.contentDir = v;
        else if (a == "--script") o.script = v;
        else if (a == "--dump") o.dump = v;
        else if (a == "--record") o.record = v;
        else if (a == "--replay") o.replay = v;
        else if (a == "--against") o.against = v;
        else if (a == "--dump-frame" && ParseNumber(v, d) && d >= 1 && d <= 2e9 && d == std::floor(d)) o.dumpFrame = long(d);
        else if (a == "--hash-every" && ParseNumber(v, d) && d >= 0 && d <= 1e6 && d == std::floor(d)) o.hashEvery = long(d);
        else if (a == "--replay-tamper") {
            // "FRAME COMMAND": runs a script command before that frame of a replay only, so that
            // tests can see --verify find it.
            char* rest = nullptr;
            o.tamperFrame = std::strtol(v, &rest, 10);
            if (o.tamperFrame < 1 || !rest || *rest != ' ') { std::fprintf(stderr, "sauria: bad --replay-tamper\n"); return 2; }
            o.tamper = rest + 1;
        }
        else if (a == "--seed" && ParseNumber(v, d) && d >= 0 && d <= 4294967295.0 && d == std::floor(d)) o.seed = unsigned(d);
        else if (a == "--frame-time" && ParseNumber(v, d) && d > 0 && d <= 1) o.frameTime = d;
        else if (a == "--seconds" && ParseNumber(v, d) && d >= 0) { o.seconds = d; o.secondsGiven = true; }
        else if (a == "--window" && ParseSize(v, o.width, o.height)) o.sizeGiven = true;
        else if (a == "--autoplay-for" && ParseNumber(v, d) && d >= 0) { o.autoplay = true; o.autoplayFor = d; }
        else {
            std::fprintf(stderr, "sauria: bad option %s %s\n%s", a.c_str(), v, kTryHelp);
            return 2;
        }
    }
    auto refuse = [](const char* why) {
        std::fprintf(stderr, "sauria: %s\n%s", why, kUsage);
        return 2;
    };
    if (!o.replay.empty() && !o.record.empty()) return refuse("--record and --replay do not go together");
    if (!o.replay.empty() && !o.script.empty()) return refuse("a replay brings its own input: no --script");
    if (!o.replay.empty() && o.autoplay) return refuse("a replay brings its own input: no --autoplay");
    if (o.autoplay && !o.script.empty()) return refuse("--autoplay plays by itself: no --script");
    if (o.replay.empty() && (o.verify || o.force || o.fast || !o.against.empty() || o.tamperFrame > 0))
        return refuse("--verify, --against, --force and --fast go with --replay");
    if (o.dumpFrame > 0 && o.dump.empty()) return refuse("--dump-frame needs --dump FILE");
    return 0;
}

// An installed game's content is ../share/sauria/content from its executable (as the install
// dirs were configured); a built one's is the source tree's.
std::string DefaultContentDir(const char* argv0) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) exe = std::filesystem::absolute(argv0, ec);
    if (!ec) {
        auto installed = exe.parent_path() / SAURIA_INSTALLED_CONTENT;
        if (std::filesystem::exists(installed / "build.json", ec)) return installed.lexically_normal().string();
    }
    return SAURIA_CONTENT_DIR;
}

// Whether a folder holds any of the files a game keeps in its data folder.
bool HoldsGameData(const std::filesystem::path& folder) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && engine::IsSnapshotFile(it->path())) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (int status = ParseArgs(argc, argv, opt)) return status < 0 ? 0 : status;
    if (opt.contentDir.empty()) opt.contentDir = DefaultContentDir(argv[0]);

    engine::RegisterEngineComponents();
    game::RegisterGame();
    engine::Statics::Get().ResetAll();
    std::string error;

    // A replay is checked whole, and its data folder put back, before the game starts.
    const bool replaying = !opt.replay.empty();
    engine::LoadedReplay replay;
    TemporaryFolder temporary;
    PlayOptions play;
    double physicsStep = 0.02, maxFrameTime = 1.0 / 3.0;
    if (replaying) {
        if (!engine::LoadReplay(opt.replay, replay, opt.force, error)) {
            std::fprintf(stderr, "sauria: refused: %s\n", error.c_str());
            return 1;
        }
        if (!opt.force && !engine::CheckReplayVersions(replay.header, SAURIA_VERSION,
                                                       engine::HashContentFolder(opt.contentDir), error)) {
            std::fprintf(stderr, "sauria: refused: %s: %s\n", opt.replay.c_str(), error.c_str());
            return 1;
        }
        if (replay.cutAt)
            std::fprintf(stderr, "sauria: %s ends inside a frame; playing its %llu whole frames\n", opt.replay.c_str(),
                         static_cast<unsigned long long>(replay.frames));
        if (opt.dataDir.empty()) {
            if (!temporary.Make(error)) { std::fprintf(stderr, "sauria: %s\n", error.c_str()); return 1; }
            opt.dataDir = temporary.Path().string();
        } else if (HoldsGameData(opt.dataDir)) {
            // The replay's own starting files would replace a player's progress there.
            std::fprintf(stderr, "sauria: refused: %s holds a game's data; a replay starts from its own: give a "
                                 "new or empty folder, or no --data-dir (a temporary one)\n", opt.dataDir.c_str());
            return 1;
        }
        if (!engine::RestoreDataFolder(opt.dataDir, replay.header.files, error)) {
            std::fprintf(stderr, "sauria: %s\n", error.c_str());
            return 1;
        }
        opt.seed = replay.header.seed;
        physicsStep = replay.header.physicsStep;
        maxFrameTime = replay.header.maxFrameTime;
        play.verify = opt.verify;
        play.paced = !opt.fast;
        play.tamperFrame = opt.tamperFrame;
        play.tamper = opt.tamper;
        if (!opt.against.empty()) {
            engine::ReadFileResult r = engine::ReadWholeFile(opt.against, 256u << 20);
            if (!r.ok) { std::fprintf(stderr, "sauria: %s: %s\n", opt.against.c_str(), r.error.c_str()); return 1; }
            play.recordedDump.assign(reinterpret_cast<const char*>(r.bytes.data()), r.bytes.size());
        }
    }

    std::filesystem::path dataDir = opt.dataDir.empty() ? engine::DefaultDataFolder() : std::filesystem::path(opt.dataDir);
    if (opt.autoplay && opt.dataDir.empty()) dataDir = game::bot::FreshDataFolder();
    if (dataDir.empty()) { std::fputs("sauria: no data folder (set --data-dir)\n", stderr); return 1; }
    if (auto s = engine::CreateDataFolder(dataDir); !s.ok) {
        std::fprintf(stderr, "sauria: %s\n", s.error.c_str());
        return 1;
    }
    engine::Content content(opt.contentDir);
    if (!content.Open(error)) {
        std::fprintf(stderr, "sauria: %s\n", error.c_str());
        return 1;
    }
    const std::string startScene = replaying ? replay.header.startScene : content.BuildList().front();

    // Recording (with --record, and always in a window, for F9) starts from the data folder as
    // it is before the game reads it.
    bool recording = !replaying && (!opt.record.empty() || !opt.headless);
    engine::ReplayHeader header;
    if (recording && !MakeReplayHeader(opt.contentDir, dataDir, opt.seed, opt.frameTime, physicsStep, maxFrameTime,
                                       std::uint64_t(opt.hashEvery), startScene, header, error)) {
        if (!opt.record.empty()) {
            std::fprintf(stderr, "sauria: cannot record: %s\n", error.c_str());
            return 1;
        }
        engine::Log("replay: F9 saves no replay in this run: " + error);
        recording = false;
    }

    engine::Preferences prefs(dataDir / "prefs.txt");
    prefs.Open();  // an unreadable file is logged and moved aside; the store starts empty
    engine::World world({.physicsStep = physicsStep, .maxFrameTime = maxFrameTime, .seed = opt.seed});
    content.Attach(world);
    world.Lend(prefs);
    world.Module<engine::Input>().GetBindings().Load(prefs);  // the player's own bindings over the file's
    world.SetDataFolder(dataDir.string());
    game::Settings& settings = game::Settings::Of(world);  // read and applied: sound, look, view
    if (!world.LoadSceneNow(startScene, &error)) {
        std::fprintf(stderr, "sauria: %s\n", error.c_str());
        return 1;
    }
    engine::ReplayRecorder* recorder = nullptr;
    if (recording) {
        recorder = &world.Module<engine::ReplayRecorder>();
        if (!recorder->Start(header, opt.record, error)) {
            std::fprintf(stderr, "sauria: %s\n", error.c_str());
            return 1;
        }
    }

    // A window where one can be had; a scripted window (or a replay) steps as a headless run does.
    Display display;
    bool windowed = false;
    const bool driven = !opt.script.empty() || replaying || opt.autoplay;
    if (!opt.headless) {
        // The command line wins over the settings; a script's or a replay's window is only what
        // it says.
        const game::WindowChoice size = settings.WindowSize();
        Display::Settings ds{{opt.sizeGiven || driven ? opt.width : size.width,
                              opt.sizeGiven || driven ? opt.height : size.height,
                              opt.fullscreen || (!driven && settings.Get(game::Setting::Fullscreen) != 0),
                              !driven && settings.Get(game::Setting::VSync) != 0, "Sauria"},
                             opt.contentDir, driven};
        windowed = display.Open(world, ds, error);
        if (windowed && !driven) settings.SetDisplay(&display);
        if (!windowed) {
            std::fprintf(stderr, "sauria: %s; running headless\n", error.c_str());
            world.draw = nullptr;
        }
    }

    int status = 0;
    bool dumped = false;
    auto dumpNow = [&] {
        dumped = true;
        if (auto s = engine::WriteFileAtomically(opt.dump, engine::DumpState(world)); !s.ok) {
            std::fprintf(stderr, "sauria: %s\n", s.error.c_str());
            status = 1;
        }
    };
    if (replaying) {
        play.dumpFrame = opt.dumpFrame;
        play.dumpFile = opt.dump;
        status = PlayReplay(world, windowed ? &display : nullptr, replay, play);
        if (opt.dumpFrame > 0) dumped = true;
    } else {
        const double seconds = (windowed || opt.autoplay) && !opt.secondsGiven ? 1e300 : opt.seconds;
        auto frame = [&] {
            if (windowed) {
                if (!display.Frame(driven ? opt.frameTime : -1)) return false;
            } else {
                world.Frame(opt.frameTime);
            }
            if (recorder) recorder->EndFrame();
            if (windowed && display.TakeReplaySaveRequest() && recorder) {
                // F9: the whole run, marked to show its last minute, into a real folder of the
                // data folder (a link there would take it elsewhere).
                std::string why;
                if (auto folder = engine::OwnSubfolder(dataDir, "replays"); !folder.ok) {
                    engine::Log("replay: not saved: " + folder.error);
                } else if (std::filesystem::path file = ReplaySavePath(dataDir); recorder->SaveLast(60, file, why)) {
                    engine::Log("replay: saved " + file.string());
                } else {
                    engine::Log("replay: " + why);
                }
            }
            if (opt.dumpFrame > 0 && world.FrameCount() == opt.dumpFrame) dumpNow();
            return !world.QuitRequested() && world.RealTime() < seconds - 1e-9;
        };
        if (opt.autoplay) {
            status = game::bot::Autoplay(world, opt.autoplayWhat, frame, opt.autoplayFor);
        } else if (!opt.script.empty()) {
            engine::Script script;
            engine::Script::Host host{&world, opt.frameTime, frame, {}};
            if (windowed)
                host.screenshot = [&](const std::string& file, std::string& why) { return display.Screenshot(file, why); };
            if (recorder) script.OnStateCommand([&](const std::string& line) { recorder->Command(line); });
            if (!script.Load(opt.script, error) || !script.Run(host, error)) {
                std::fprintf(stderr, "sauria: %s\n", error.c_str());
                status = 1;
            }
        } else {
            while (frame()) {}
        }
        if (recorder) recorder->Finish();
        if (opt.dumpFrame > 0 && !dumped) {
            std::fprintf(stderr, "sauria: the run ended at frame %ld, before --dump-frame %ld\n", world.FrameCount(),
                         opt.dumpFrame);
            status = 1;
        }
    }
    if (!world.SceneErrors().empty()) status = std::max(status, 1);
    if (!opt.dump.empty() && !dumped) dumpNow();
    return status;
}
