/*
 * Opens files through POSIX calls and reads them whole within a size limit. OpenForReading judges
 * the opened descriptor and returns a ReadableFile that owns it, or one with fd at -1 and the
 * cause. ReadWholeFile reads from that descriptor to the end, and ReadWholeText copies the bytes
 * into a string. Failures travel as text in two forms, with and without the file's name, so that a
 * caller can word its own message.
 */
#include "engine/core/ReadFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace engine {
namespace {

std::string Describe(std::string_view what, const std::filesystem::path& path, int error) {
    return std::string(what) + ' ' + path.string() + ": " + std::strerror(error);
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe (FIFO)";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

}  // namespace

// The source is left with -1, so just one of the two objects closes the descriptor.
ReadableFile::ReadableFile(ReadableFile&& other) noexcept
    : fd(std::exchange(other.fd, -1)),
      notFound(other.notFound),
      error(std::move(other.error)),
      reason(std::move(other.reason)) {}

ReadableFile& ReadableFile::operator=(ReadableFile&& other) noexcept {
    // Without this test a self-move would close the descriptor and then keep its number.
    if (this == &other) return *this;
    if (fd >= 0) ::close(fd);
    fd = std::exchange(other.fd, -1);
    notFound = other.notFound;
    error = std::move(other.error);
    reason = std::move(other.reason);
    return *this;
}

ReadableFile::~ReadableFile() {
    if (fd >= 0) ::close(fd);
}

ReadableFile OpenForReading(const std::filesystem::path& path, Links links) {
    ReadableFile file;
    // O_NONBLOCK lets the open of a pipe without a writer return at once, O_NOCTTY keeps a
    // terminal from becoming the controlling one, and O_CLOEXEC keeps the descriptor out of
    // programs started by exec.
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    if (links == Links::Refuse) flags |= O_NOFOLLOW;
    int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        // Copied at once, because the calls below may change errno.
        const int error = errno;
        file.notFound = error == ENOENT;
        struct stat info {};
        // ELOOP also comes from a loop of links among the folders above, so lstat confirms that
        // the file itself is a link before the message says so.
        if (error == ELOOP && links == Links::Refuse && ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
            file.reason = "it is a symbolic link, and the game reads none in its folders";
            file.error = "cannot read " + path.string() + ": " + file.reason;
        } else {
            file.reason = std::strerror(error);
            file.error = Describe("cannot open", path, error);
        }
        return file;
    }
    struct stat info {};
    // Asks the descriptor, not the path, so the answer holds for the very file that will be read.
    if (::fstat(fd, &info) != 0) {
        file.reason = std::strerror(errno);
        file.error = "cannot inspect " + path.string() + ": " + file.reason;
        ::close(fd);
        return file;
    }
    // A folder opens without error for reading, so it has to be turned away here.
    if (!S_ISREG(info.st_mode)) {
        file.reason = std::string("it is ") + KindOf(info.st_mode) + ", not a regular file";
        file.error = "cannot read " + path.string() + ": " + file.reason;
        ::close(fd);
        return file;
    }
    // Regular files never block; the flag only guarded the open itself.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Handed over last: on the early returns above file.fd is still -1, so each closes fd itself
    // and the destructor does not close it again.
    file.fd = fd;
    return file;
}

ReadFileResult ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes, Links links) {
    ReadFileResult result;
    ReadableFile file = OpenForReading(path, links);
    if (file.fd < 0) {
        result.notFound = file.notFound;
        result.error = std::move(file.error);
        result.reason = std::move(file.reason);
        return result;
    }
    auto fail = [&](std::string reason) {
        result.bytes.clear();
        result.error = "cannot read " + path.string() + ": " + reason;
        result.reason = std::move(reason);
        return result;
    };

    struct stat info {};
    if (::fstat(file.fd, &info) != 0) return fail(std::strerror(errno));
    // Checked before the buffer is sized, so a file that is too large costs no memory.
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        return fail(std::to_string(info.st_size) + " bytes, more than the limit of " + std::to_string(maxBytes));
    }

    // The size can change while we read; read to the end but never past the limit.
    result.bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t total = 0;
    while (true) {
        if (total == result.bytes.size()) {
            if (total > maxBytes) { return fail("grew past the limit of " + std::to_string(maxBytes) + " bytes"); }
            // Asks for up to one byte past the limit to tell an exact fit from growth. With a
            // limit of 100 and a file of 100 bytes, the buffer becomes 101: a read of 0 ends well,
            // a read of 1 makes total 101 and fails above.
            result.bytes.resize(total + std::min<std::size_t>(maxBytes - total + 1, 65536));
        }
        ssize_t got = ::read(file.fd, result.bytes.data() + total, result.bytes.size() - total);
        if (got < 0) {
            // A signal interrupted the read before any byte came; nothing is lost by trying again.
            if (errno == EINTR) continue;
            return fail(std::strerror(errno));
        }
        if (got == 0) break;
        total += static_cast<std::size_t>(got);
    }
    // Drops the spare room added above, and the tail if the file shrank meanwhile.
    result.bytes.resize(total);
    result.ok = true;
    return result;
}

bool ReadWholeText(const std::filesystem::path& path, std::size_t maxBytes, std::string& text, std::string& error,
                   Links links) {
    ReadFileResult r = ReadWholeFile(path, maxBytes, links);
    if (!r.ok) {
        // Built from reason, since r.error already names the file; text keeps its old content on
        // failure.
        error = path.string() + ": cannot read: " + r.reason;
        return false;
    }
    text.assign(reinterpret_cast<const char*>(r.bytes.data()), r.bytes.size());
    return true;
}

}  // namespace engine
