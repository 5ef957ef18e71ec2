/*
 * Prints each message to standard error and keeps up to 1000 in one shared list until it is
 * cleared.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {
std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
}
}  // namespace

void Log(std::string_view message) {
    // A string_view need not end in a null, so its length is passed.
    std::fprintf(stderr, "sauria: %.*s\n", static_cast<int>(message.size()), message.data());
    if (Lines().size() < 1000) Lines().emplace_back(message);
}

const std::vector<std::string>& LoggedLines() { return Lines(); }
void ClearLog() { Lines().clear(); }

}  // namespace engine
