#pragma once
// The on/off commands the game adds to the script language, by name. Kept apart from the script's
// runner, so that what reads replays can tell them without it.
#include <string>
#include <vector>

#include "engine/tools/Script.h"

namespace engine {

struct SwitchRow {
    std::string name;
    Script::Switch set;
};

// Every switch added, in the order they were.
std::vector<SwitchRow>& Switches();

}  // namespace engine
