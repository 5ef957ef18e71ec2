#pragma once
// The script commands that change the game other than through input: a replay records them and
// runs them again, and runs no other.
#include <string_view>

namespace engine {

inline bool IsStateCommand(std::string_view command) {
    for (std::string_view name : {"call", "pref", "set", "remove", "load", "navdebug"})
        if (command == name) return true;
    return false;
}

}  // namespace engine
