/*
 * Replaces files so that a reader finds either the old content or the new, and keeps the folders
 * it writes to tidy. A write goes to a hidden temporary in the target's folder, is synced, then
 * renamed over the target, and last the folder is synced. A crash before the rename leaves the old
 * file and a temporary, which a later process removes by its name and age when it first uses the
 * folder. Folders already cleaned are remembered for the whole process behind a mutex.
 */
#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "engine/storage/Persist.h"

namespace engine {
namespace {

// Enough to find a free name without looping forever on a folder full of old copies.
constexpr int kMaxAsideCopies = 1000;

// The temporary's name around the target's: "." + name + kTempInfix + kTempSuffixLength
// characters that mkostemp fills in.
constexpr std::string_view kTempInfix = ".tmp.";
// mkostemp needs a template ending in six X. IsAtomicTemporaryName counts on the same length.
constexpr std::size_t kTempSuffixLength = 6;

// Takes the error number as an argument, so callers can save errno before a cleanup call changes
// it.
std::string Describe(std::string_view what, const std::filesystem::path& path, int error) {
    std::string message(what);
    message += ' ';
    message += path.string();
    message += ": ";
    message += std::strerror(error);
    return message;
}

// A bare name such as "save.dat" has an empty parent, which open would refuse, so it becomes ".".
std::filesystem::path FolderOf(const std::filesystem::path& path) {
    std::filesystem::path folder = path.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// Writes all bytes, retrying short writes and interrupted calls.
bool WriteAll(int fd, const std::byte* data, std::size_t size) {
    // If 4 of 10 bytes are written, the next round starts at the fifth with 6 left. Size 0
    // succeeds without a call, and on failure errno is left for the caller.
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Syncing the folder makes the rename itself last through a power loss; syncing the file covers
// only its content.
Status SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Status::Error(Describe("cannot open folder", folder, errno));
    int result = ::fsync(fd);
    int error = errno;
    ::close(fd);
    // Some file systems cannot sync a folder at all; the rename itself has happened.
    if (result != 0 && error != EINVAL && error != ENOTSUP) {
        return Status::Error(Describe("cannot sync folder", folder, error));
    }
    return Status::Ok();
}

// Renames from to to unless to exists. Returns 0, or the errno of the failure.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef RENAME_NOREPLACE  // glibc's; Emscripten's libc has no renameat2
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // These two codes can mean that the flag or the call is not supported, so only they lead on to
    // the fallback.
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    // The file system lacks no-replace renames: check first, accepting the small race.
    struct stat info {};
    // lstat also finds a link whose target is gone, so such a name counts as taken.
    if (::lstat(to.c_str(), &info) == 0) return EEXIST;
    if (::rename(from.c_str(), to.c_str()) == 0) return 0;
    return errno;
}

}  // namespace

// Until the rename succeeds, a failure leaves the old file untouched. An error from SyncFolder is
// returned although the new content is already in place.
Status WriteFileAtomically(const std::filesystem::path& path, std::span<const std::byte> bytes) {
    if (path.filename().empty()) return Status::Error("cannot write " + path.string() + ": no file name");

    const std::filesystem::path folder = FolderOf(path);
    CleanFolderOnce(folder);
    // Hidden, and named after the target so a leftover from a crash is recognisable.
    std::string tempName = (folder / ("." + path.filename().string() + std::string(kTempInfix) +
                                      std::string(kTempSuffixLength, 'X')))
                               .string();
    int fd = ::mkostemp(tempName.data(), O_CLOEXEC);
    if (fd < 0) return Status::Error(Describe("cannot create temporary file in", folder, errno));

    // Copied only now, because mkostemp has just replaced the X characters in tempName with the
    // real ones.
    const std::filesystem::path tempPath = tempName;
    auto fail = [&](std::string_view what, const std::filesystem::path& subject) {
        // Read first, since close and unlink may change errno.
        int error = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(tempPath.c_str());
        return Status::Error(Describe(what, subject, error));
    };

    if (!WriteAll(fd, bytes.data(), bytes.size())) return fail("cannot write", tempPath);
    // Must come before the rename, or a power loss could leave the final name on incomplete
    // content.
    if (::fsync(fd) != 0) return fail("cannot sync", tempPath);
    int closed = ::close(fd);
    // Keeps `fail` from closing the descriptor twice; its number may by then belong to another
    // file.
    fd = -1;
    if (closed != 0) return fail("cannot close", tempPath);
    if (::rename(tempPath.c_str(), path.c_str()) != 0) return fail("cannot replace", path);
    Status synced = SyncFolder(folder);
    if (synced.ok) FolderChanged(folder);
    return synced;
}

Status WriteFileAtomically(const std::filesystem::path& path, std::string_view text) {
    return WriteFileAtomically(path, std::as_bytes(std::span<const char>(text.data(), text.size())));
}

bool IsAtomicTemporaryName(std::string_view name) {
    // 1 + 5 + 6 = 12, and a name must be longer, so at least one character of the target's name
    // remains: ".a.tmp.Ab12Cd" has 13 and passes.
    const std::size_t fixed = 1 + kTempInfix.size() + kTempSuffixLength;
    if (name.size() <= fixed || name.front() != '.') return false;
    const std::string_view suffix = name.substr(name.size() - kTempSuffixLength);
    const std::string_view infix = name.substr(name.size() - kTempSuffixLength - kTempInfix.size(), kTempInfix.size());
    if (infix != kTempInfix) return false;
    // mkostemp fills in letters and digits only.
    return std::all_of(suffix.begin(), suffix.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

// Works as far as it can: an entry that cannot be examined or removed is skipped and not counted.
// The minimum age spares a temporary that another writer may still be filling.
int RemoveStaleTemporaries(const std::filesystem::path& folder, std::chrono::seconds minAge) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return 0;
    const auto now = fs::file_time_type::clock::now();
    int removed = 0;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const fs::path& path = it->path();
        if (!IsAtomicTemporaryName(path.filename().string())) continue;
        // Never follow a link: only a plain file of ours goes.
        if (it->symlink_status(ec).type() != fs::file_type::regular) continue;
        const auto written = fs::last_write_time(path, ec);
        if (ec || now - written < minAge) continue;
        if (fs::remove(path, ec) && !ec) ++removed;
    }
    return removed;
}

void CleanFolderOnce(const std::filesystem::path& folder) {
    static std::mutex mutex;
    static std::set<std::filesystem::path> cleaned;
    std::error_code ec;
    // Made absolute and normalised so that "saves" and "./saves" count as one folder.
    std::filesystem::path key = std::filesystem::absolute(folder, ec).lexically_normal();
    if (ec) key = folder;
    {
        std::lock_guard lock(mutex);
        // The insert under the lock picks the one caller that cleans. The scan runs after the lock
        // is released, so other callers do not wait for it and may go on before it ends.
        if (!cleaned.insert(key).second) return;
    }
    RemoveStaleTemporaries(folder);
}

Result<std::filesystem::path> OwnSubfolder(const std::filesystem::path& root, std::string_view name) {
    using PathResult = Result<std::filesystem::path>;
    const std::filesystem::path folder = root / name;
    // An existing entry is accepted here and judged below, which avoids a gap between a check and
    // the creation.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return PathResult::Failure(Describe("cannot make folder", folder, errno));
    }
    struct stat info {};
    // stat would follow a link and report the folder behind it; lstat lets the next test see the
    // link.
    if (::lstat(folder.c_str(), &info) != 0) return PathResult::Failure(Describe("cannot inspect", folder, errno));
    if (S_ISLNK(info.st_mode)) {
        return PathResult::Failure(folder.string() + " is a symbolic link; the game writes nothing through links");
    }
    if (!S_ISDIR(info.st_mode)) return PathResult::Failure(folder.string() + " exists and is not a folder");
    CleanFolderOnce(folder);
    return PathResult::Success(folder);
}

// Tries "x.bad", then "x.bad.1" up to "x.bad.1000". Only a taken name moves on to the next;
// another error ends the search at once.
Result<std::filesystem::path> MoveAside(const std::filesystem::path& path) {
    using PathResult = Result<std::filesystem::path>;
    for (int copy = 0; copy <= kMaxAsideCopies; ++copy) {
        std::filesystem::path target = path;
        target += copy == 0 ? std::string(".bad") : ".bad." + std::to_string(copy);
        int error = RenameNoReplace(path, target);
        if (error == 0) {
            FolderChanged(FolderOf(path));
            return PathResult::Success(target);
        }
        if (error != EEXIST && error != ENOTEMPTY) {
            return PathResult::Failure(Describe("cannot move aside", path, error));
        }
    }
    return PathResult::Failure("cannot move aside " + path.string() + ": too many earlier .bad copies");
}

}  // namespace engine
