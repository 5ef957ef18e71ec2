#pragma once
// The one way the game opens a file to read it: never blocking on a pipe or a device, refusing
// anything but a regular file, and, in the game's own folders, refusing symbolic links.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Whether a symbolic link as the file itself is followed. The data and cache folders are the
// game's: nothing in them is read through a link. A file the user names or the content folder
// may be a link.
enum class Links { Follow, Refuse };

// An open file descriptor of a regular file, closed with the object; fd < 0 when refused.
class ReadableFile {
public:
    ReadableFile() = default;
    ReadableFile(const ReadableFile&) = delete;
    ReadableFile& operator=(const ReadableFile&) = delete;
    ReadableFile(ReadableFile&& other) noexcept;
    ReadableFile& operator=(ReadableFile&& other) noexcept;
    ~ReadableFile();

    int fd = -1;
    bool notFound = false;  // refused because nothing is there
    std::string error;      // why it was refused, naming the file
    std::string reason;     // the same without the file's name
};

// Opens path for reading without blocking (a FIFO or a device never stalls the game) and keeps
// it only if it is a regular file; reads from it block as usual afterwards.
ReadableFile OpenForReading(const std::filesystem::path& path, Links links = Links::Follow);

// What ReadWholeFile produced; notFound tells a missing file apart from other failures.
struct ReadFileResult {
    bool ok = false;
    bool notFound = false;
    std::vector<std::byte> bytes;
    std::string error;   // why it failed, naming the file
    std::string reason;  // the same without the file's name
};

// Reads a whole regular file into memory through OpenForReading; refuses files larger than
// maxBytes.
ReadFileResult ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes, Links links = Links::Follow);

// The same, as text; false and "<path>: cannot read: why" when refused.
bool ReadWholeText(const std::filesystem::path& path, std::size_t maxBytes, std::string& text, std::string& error,
                   Links links = Links::Follow);

}  // namespace engine
