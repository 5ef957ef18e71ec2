#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Writes one line to the game's log (standard error), and keeps it for tests to read.
void Log(std::string_view message);

// Lines logged since the last ClearLog(), oldest first.
const std::vector<std::string>& LoggedLines();
void ClearLog();

}  // namespace engine
