/*
 * Holds one process-wide callback in a function-local static, built on first use, which
 * FolderChanged calls and skips while it is empty.
 */
#include "engine/storage/Persist.h"

#include <utility>

namespace engine {

namespace {
std::function<void(const std::filesystem::path&)>& Call() {
    static std::function<void(const std::filesystem::path&)> call;
    return call;
}
}  // namespace

void SetOnFolderChanged(std::function<void(const std::filesystem::path& folder)> call) { Call() = std::move(call); }

void FolderChanged(const std::filesystem::path& folder) {
    if (Call()) Call()(folder);
}

}  // namespace engine
