/*
 * Routes each message to the calling thread's held list, if one is set, or else under one lock to
 * standard error and a capped list.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {
// Workers (a navigation bake, a font atlas) log too.
std::mutex& LogMutex() {
    static std::mutex m;
    return m;
}
std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
}
thread_local std::vector<std::string>* tHeld = nullptr;
}  // namespace

void Log(std::string_view message) {
    if (tHeld) {
        tHeld->emplace_back(message);
        return;
    }
    const std::lock_guard lock(LogMutex());
    std::fprintf(stderr, "sauria: %.*s\n", static_cast<int>(message.size()), message.data());
    // The 1001st line is still printed but not kept, until ClearLog empties the list.
    if (Lines().size() < 1000) Lines().emplace_back(message);
}

const std::vector<std::string>& LoggedLines() { return Lines(); }
void ClearLog() {
    const std::lock_guard lock(LogMutex());
    Lines().clear();
}

LogHold::LogHold(std::vector<std::string>& into) : mBefore(tHeld) { tHeld = &into; }
// Holds nest, so they must end in reverse order, on the thread that began them.
LogHold::~LogHold() { tHeld = mBefore; }

}  // namespace engine
