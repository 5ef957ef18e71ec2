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

// While alive, what this thread logs is kept in `into` instead: work run ahead on a worker hands
// its lines to the moment the game waits for it, so the log reads as if it had run there.
class LogHold {
public:
    explicit LogHold(std::vector<std::string>& into);
    ~LogHold();
    LogHold(const LogHold&) = delete;
    LogHold& operator=(const LogHold&) = delete;

private:
    std::vector<std::string>* mBefore;
};

}  // namespace engine
