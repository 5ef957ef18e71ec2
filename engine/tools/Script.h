#pragma once
// Scripted runs: a text of commands, one a line, that feed input, run frames, call operations,
// check values and write the state dump. Headless runs, tests and the window use the same.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace engine {

class Script {
public:
    struct Host {
        World* world = nullptr;
        double frameTime = 1.0 / 60.0;  // real seconds per frame
        // Runs one frame; false ends the run (the game quit, or the time ran out).
        std::function<bool()> frame;
        // Writes a picture of the screen; empty where there is no renderer.
        std::function<bool(const std::string& file, std::string& error)> screenshot;
    };
    struct Command {
        int line = 0;
        std::vector<std::string> words;  // a double-quoted text stays one word, quotes kept
    };

    // Reads a script; false and a message naming the line when a command is unknown.
    bool Parse(std::string_view text, const std::string& name, std::string& error);
    bool Load(const std::string& file, std::string& error);

    // Runs every command in order. False when a command failed (an `expect` that did not hold,
    // a bad path): `error` names the script line, the path, the expected and the actual value.
    bool Run(Host& host, std::string& error);
    // Runs one line that changes the game outside input (see OnStateCommand); false and why
    // for any other command or a failure.
    static bool RunStateCommand(Host& host, std::string_view line, std::string& error);
    bool Ended() const { return mEnded; }
    // Adds the command `NAME on` / `NAME off` for a switch of the game's own (a debug view): it
    // runs as the built-in ones do and a replay records it, as navdebug. Added once, before any
    // script is read; a name added again takes the new switch.
    using Switch = std::function<void(World& world, bool on)>;
    static void AddSwitchCommand(const std::string& name, Switch set);
    static bool IsSwitchCommand(std::string_view name);
    // Told of each command that changes the game other than through input (call, pref, set,
    // remove, load, navdebug and the added switches), as one line, before it runs: a replay records them.
    void OnStateCommand(std::function<void(const std::string& line)> listener) {
        mOnStateCommand = std::move(listener);
    }

private:
    bool Execute(Host& host, const Command& c, std::string& error);
    std::string mName;
    std::vector<Command> mCommands;
    bool mEnded = false;
    std::function<void(const std::string&)> mOnStateCommand;
};

}  // namespace engine
