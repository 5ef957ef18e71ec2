#include "engine/storage/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/FileStep.h"

namespace engine {
namespace {

constexpr const char* kAppFolderName = "sauria";

std::filesystem::path HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') return home;

    // No HOME (a service or a stripped environment): ask the password database.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0) return {};
    if (found == nullptr || found->pw_dir == nullptr || *found->pw_dir == '\0') return {};
    return found->pw_dir;
}

}  // namespace

std::filesystem::path DefaultDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    if (xdg != nullptr && *xdg != '\0' && std::filesystem::path(xdg).is_absolute()) {
        return std::filesystem::path(xdg) / kAppFolderName;
    }
    std::filesystem::path home = HomeFolder();
    if (home.empty()) return {};
    return home / ".local" / "share" / kAppFolderName;
}

Status CreateDataFolder(const std::filesystem::path& folder) {
    if (folder.empty()) return Status::Error("cannot create data folder: no path (no home folder found)");

    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) { return Status::Error("cannot create data folder " + folder.string() + ": " + ec.message()); }
    // create_directories succeeds silently when a non-folder already has the name.
    if (!std::filesystem::is_directory(folder, ec)) {
        return Status::Error("cannot create data folder " + folder.string() + ": exists and is not a folder");
    }
    // Its own subfolders (replays/) are cleaned too; a link is never followed out of the folder.
    CleanFolderOnce(folder);
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->symlink_status(ec).type() == std::filesystem::file_type::directory) CleanFolderOnce(it->path());
    // A step that a crash cut short is finished before anything reads the files it changes.
    FinishInterruptedStep(folder);
    return Status::Ok();
}

}  // namespace engine
