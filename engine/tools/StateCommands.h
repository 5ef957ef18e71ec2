#pragma once
// The script commands that change the game other than through input: a replay records them and
// runs them again, and runs no other. The switches the game adds (Script::AddSwitchCommand) are
// among them.
#include <string_view>

#include "engine/tools/Script.h"

namespace engine {

inline bool IsStateCommand(std::string_view command) {
    for (std::string_view name : {"call", "pref", "set", "remove", "load", "navdebug"})
        if (command == name) return true;
    return Script::IsSwitchCommand(command);
}

}  // namespace engine
