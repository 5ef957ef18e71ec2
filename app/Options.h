#pragma once
// The command line: its options, their checks, and the content folder when none is given.
#include <string>

// What the command line asked for, each as --help describes it.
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

// 0: go on; -1: --help or --version was shown (exit 0); otherwise the exit status of a bad
// command line, its message printed.
int ParseArgs(int argc, char** argv, Options& o);

// An installed game's content is ../share/sauria/content from its executable (as the install
// dirs were configured); a built one's is the source tree's.
std::string DefaultContentDir(const char* argv0);
