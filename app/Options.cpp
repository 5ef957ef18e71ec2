/*
 * Turns the command line into an Options struct, or into an exit status with a message. One pass
 * over the arguments handles the flags first, then the options that take a value, whose numbers go
 * through one strict parser and a range check of their own. Rules between options are checked
 * after that pass, so the order in which they are typed does not matter. A second function finds
 * the content folder from where the executable lies, and falls back to a path fixed at build time.
 */
#include "Options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "engine/core/ParseDouble.h"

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
    "  --autoplay-for S the same, again and again until S seconds of wall-clock time have passed;\n"
    "                   with --autoplay StalkHunt, the stalk hunt once for S game seconds\n"
    "                   (default 600)\n"
    "  -h, --help       show this help and exit\n"
    "      --version    show the version and exit\n"
    "\n"
    "Report bugs to: " SAURIA_BUG_REPORT "\n";

constexpr const char* kTryHelp = "Try 'sauria --help' for more information.\n";

// The whole text has to be a finite number: for "10x" parsing stops at the x, p is not end, and
// the result is false. Callers use out only after true.
bool ParseNumber(const char* text, double& out) {
    auto end = text + std::strlen(text);
    auto [p, ec] = engine::ParseDouble(text, end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
}

// "WxH", each from 64 to 16384 pixels.
bool ParseSize(const char* text, int& w, int& h) {
    // Splits at the first x: "1280x720" gives "1280" and "720", while "1280x720x2" leaves "720x2",
    // which ParseNumber refuses.
    const char* x = std::strchr(text, 'x');
    if (!x) return false;
    std::string first(text, x);
    double dw = 0, dh = 0;
    if (!ParseNumber(first.c_str(), dw) || !ParseNumber(x + 1, dh)) return false;
    // Tested as doubles, before the casts, so that a fraction or a number too big for int is
    // refused and not cut. w and h keep their old values unless both sides pass.
    if (dw != std::floor(dw) || dh != std::floor(dh) || dw < 64 || dh < 64 || dw > 16384 || dh > 16384) return false;
    w = int(dw);
    h = int(dh);
    return true;
}

}  // namespace

// Writes into o as it goes, so after a nonzero result o may be half filled. An option given twice
// keeps the later value: --seed 1 --seed 2 ends with 2.
int ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i on to the value, so that the loop does not read it as an option. A leading dash
        // is no obstacle: --seed -5 takes -5 here, and the range check refuses it.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return -1;
        }
        if (a == "--version") {
            std::printf("sauria (Sauria) %s\nCopyright (C) 2026 the Sauria team.\n", SAURIA_VERSION);
            return -1;
        }
        if (a == "--headless") {
            o.headless = true;
            continue;
        }
        if (a == "--fullscreen") {
            o.fullscreen = true;
            continue;
        }
        if (a == "--autoplay") {
            o.autoplay = true;
            // The level is optional, so the next argument is taken unless it starts with a dash:
            // --autoplay --headless leaves autoplayWhat empty.
            if (i + 1 < argc && argv[i + 1][0] != '-') o.autoplayWhat = argv[++i];
            continue;
        }
        if (a == "--verify") {
            o.verify = true;
            continue;
        }
        if (a == "--force") {
            o.force = true;
            continue;
        }
        if (a == "--fast") {
            o.fast = true;
            continue;
        }
        static constexpr std::string_view kTakeValues[] = {
            "--data-dir",   "--content",    "--script",     "--dump",          "--seed",
            "--frame-time", "--seconds",    "--window",     "--record",        "--replay",
            "--against",    "--dump-frame", "--hash-every", "--replay-tamper", "--autoplay-for"};
        // Checked before the value is fetched, so that a mistyped name at the end of the line is
        // called unrecognized and not short of a value.
        if (std::find(std::begin(kTakeValues), std::end(kTakeValues), a) == std::end(kTakeValues)) {
            std::fprintf(stderr, "sauria: unrecognized option '%s'\n%s", a.c_str(), kTryHelp);
            return 2;
        }
        const char* v = value();
        if (!v) {
            std::fprintf(stderr, "sauria: %s needs a value\n%s", a.c_str(), kTryHelp);
            return 2;
        }
        // A value that fails its test makes its branch false, and no other branch has that name,
        // so it falls through to the last else: --seed 1.5 parses, but floor(1.5) is 1, and "bad
        // option" is printed.
        double d = 0;
        if (a == "--data-dir") o.dataDir = v;
        else if (a == "--content") o.contentDir = v;
        else if (a == "--script") o.script = v;
        else if (a == "--dump") o.dump = v;
        else if (a == "--record") o.record = v;
        else if (a == "--replay") o.replay = v;
        else if (a == "--against") o.against = v;
        else if (a == "--dump-frame" && ParseNumber(v, d) && d >= 1 && d <= 2e9 && d == std::floor(d))
            o.dumpFrame = long(d);
        else if (a == "--hash-every" && ParseNumber(v, d) && d >= 0 && d <= 1e6 && d == std::floor(d))
            o.hashEvery = long(d);
        else if (a == "--replay-tamper") {
            // "FRAME COMMAND": runs a script command before that frame of a replay only, so that
            // tests can see --verify find it.
            char* rest = nullptr;
            // strtol leaves rest at the first character after the digits: "12 cmd" gives frame 12
            // and the command "cmd", while "12" alone ends without the space and is refused.
            o.tamperFrame = std::strtol(v, &rest, 10);
            if (o.tamperFrame < 1 || !rest || *rest != ' ') {
                std::fprintf(stderr, "sauria: bad --replay-tamper\n");
                return 2;
            }
            o.tamper = rest + 1;
        } else if (a == "--seed" && ParseNumber(v, d) && d >= 0 && d <= 4294967295.0 && d == std::floor(d))
            o.seed = unsigned(d);
        else if (a == "--frame-time" && ParseNumber(v, d) && d > 0 && d <= 1) o.frameTime = d;
        else if (a == "--seconds" && ParseNumber(v, d) && d >= 0) {
            // Kept apart from the number, because --seconds 60 must differ from the default 60: a
            // windowed run without the option has no limit.
            o.seconds = d;
            o.secondsGiven = true;
        } else if (a == "--window" && ParseSize(v, o.width, o.height)) o.sizeGiven = true;
        else if (a == "--autoplay-for" && ParseNumber(v, d) && d >= 0) {
            o.autoplay = true;
            o.autoplayFor = d;
        } else {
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

std::string DefaultContentDir(const char* argv0) {
    std::error_code ec;
    // The link names the running executable whatever folder it was started from; argv0 is used
    // when the link cannot be read.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) exe = std::filesystem::absolute(argv0, ec);
    if (!ec) {
        // The joined path may hold ".." parts: /usr/bin with ../share/sauria/content becomes
        // /usr/share/sauria/content after lexically_normal. Without build.json there, the built-in
        // path is returned.
        auto installed = exe.parent_path() / SAURIA_INSTALLED_CONTENT;
        if (std::filesystem::exists(installed / "build.json", ec)) return installed.lexically_normal().string();
    }
    return SAURIA_CONTENT_DIR;
}
