// sauria: the game. It opens a window; headless runs step the game frame by frame with a fixed
// frame time, from the splash scene, optionally driven by a script.
#include <utility>

#include "Options.h"
#include "Session.h"

int main(int argc, char** argv) {
    Options options;
    if (int status = ParseArgs(argc, argv, options)) return status < 0 ? 0 : status;
    if (options.contentDir.empty()) options.contentDir = DefaultContentDir(argv[0]);
    const RunMode mode = ChooseRunMode(options);
    RegisterComponents();

    Session session(std::move(options), mode);
    const bool ready = session.PrepareReplay() && session.OpenDataFolder() && session.OpenContent() &&
                       session.PrepareRecording();
    if (!ready) return 1;
    session.OpenPreferences();
    if (!session.MakeWorld() || !session.StartRecording()) return 1;
    session.OpenWindow();
    session.Run();
    return session.ExitStatus();
}
