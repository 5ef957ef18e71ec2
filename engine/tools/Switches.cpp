/*
 * Holds the one list of added switches, created on first use, and answers whether a name is in it.
 */
#include "engine/tools/Switches.h"

namespace engine {

std::vector<SwitchRow>& Switches() {
    static std::vector<SwitchRow> switches;
    return switches;
}

bool Script::IsSwitchCommand(std::string_view name) {
    for (const SwitchRow& row : Switches())
        if (row.name == name) return true;
    return false;
}

}  // namespace engine
