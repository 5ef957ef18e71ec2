/*
 * Ties a replay to the state it was recorded from. For recording, SnapshotDataFolder collects the
 * data folder's files into the list a ReplayHeader carries, and HashContentFolder gives the
 * content hash stored beside them. For playback, LoadReplay reads the bytes and ParseReplay walks
 * the header and records once, CheckReplayVersions compares the header with the running game, and
 * RestoreDataFolder puts the files back. IsSnapshotFile picks the files for both snapshot and
 * restore, so the two must keep using the same rule. Failures come back as false with a text in
 * `error`.
 */
#include "engine/tools/replay/ReplayFiles.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "engine/tools/replay/ReplayCodec.h"
#include "engine/core/ReadFile.h"
#include "engine/tools/replay/Hash.h"
#include "engine/storage/AtomicFile.h"

namespace engine {

namespace fs = std::filesystem;

std::uint64_t HashContentFolder(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    // Directory iteration has no fixed order, so without the sort the same content could hash
    // differently on two machines.
    std::sort(files.begin(), files.end());
    // The file count seeds the hash, and each file then adds its path followed by its bytes.
    std::uint64_t h = HashMix(0, files.size());
    std::vector<char> buffer(1 << 16);
    for (const fs::path& file : files) {
        // The path is taken relative to the folder, so where the content is installed does not
        // change the hash.
        std::string rel = file.lexically_relative(folder).generic_string();
        h = HashBytes(h, rel.data(), rel.size());
        ReadableFile in = OpenForReading(file);
        for (ssize_t got; in.fd >= 0 && (got = ::read(in.fd, buffer.data(), buffer.size())) > 0;)
            h = HashBytes(h, buffer.data(), std::size_t(got));
    }
    return h;
}

bool IsSnapshotFile(const fs::path& file) {
    std::string name = file.filename().string();
    // The same name rule is applied by ReadReplayHeader, so a name taken here is not refused when
    // the replay is read back.
    if (!IsPlainFileName(name)) return false;
    std::string ext = file.extension().string();
    // The extension test catches "save.bad" and the search catches "save.bad.1". The replay
    // extension is looked for anywhere in the name, so "run.sauria-replay.tmp" is left out too.
    return ext != ".png" && ext != ".bad" && name.find(".bad.") == std::string::npos &&
           name.find(kReplayExtension) == std::string::npos;
}

// A folder that cannot be listed, such as one that does not exist yet, gives an empty snapshot and
// true. On false, `files` may hold the files read before the failure.
bool SnapshotDataFolder(const fs::path& folder, std::vector<ReplayFile>& files, std::string& error) {
    files.clear();
    std::error_code ec;
    std::vector<fs::path> found;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && !it->is_symlink(ec) && IsSnapshotFile(it->path())) found.push_back(it->path());
    std::sort(found.begin(), found.end());
    for (const fs::path& p : found) {
        // Tested before each read: 32 files pass and a 33rd fails, matching the count
        // ReadReplayHeader accepts.
        if (files.size() == replay_limits::kFiles) {
            error = folder.string() + ": more than " + std::to_string(replay_limits::kFiles) + " data files to keep";
            return false;
        }
        ReadFileResult r = ReadWholeFile(p, replay_limits::kFileBytes, Links::Refuse);
        if (!r.ok) {
            error = p.string() + ": " + r.error;
            return false;
        }
        ReplayFile f;
        f.name = p.filename().string();
        f.bytes.resize(r.bytes.size());
        // An empty file's bytes have no data pointer, and memcpy takes none, even for 0 bytes.
        if (!f.bytes.empty()) std::memcpy(f.bytes.data(), r.bytes.data(), r.bytes.size());
        files.push_back(std::move(f));
    }
    return true;
}

// Stale files are removed first, then the kept ones are written. A failure returns at once and
// undoes nothing, so the folder can be left partly restored.
bool RestoreDataFolder(const fs::path& folder, const std::vector<ReplayFile>& files, std::string& error) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The names are gathered before anything is removed, because whether a running directory
    // iteration notices removals is unspecified.
    std::vector<fs::path> old;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && IsSnapshotFile(it->path())) old.push_back(it->path());
    for (const fs::path& p : old) {
        bool kept = std::any_of(files.begin(), files.end(),
                                [&](const ReplayFile& f) { return f.name == p.filename(); });
        if (!kept && !fs::remove(p, ec)) {
            error = p.string() + ": cannot remove: " + ec.message();
            return false;
        }
    }
    // The path join relies on plain names: an absolute `f.name` would replace `folder` altogether.
    for (const ReplayFile& f : files) {
        auto status = WriteFileAtomically(
            folder / f.name, std::span(reinterpret_cast<const std::byte*>(f.bytes.data()), f.bytes.size()));
        if (!status.ok) {
            error = status.error;
            return false;
        }
    }
    return true;
}

namespace {
// Zero-padded to 16 digits, so 255 gives "00000000000000ff"; with the terminator that needs 17 of
// the 20 chars.
std::string Hex(std::uint64_t v) {
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}
}  // namespace

bool CheckReplayVersions(const ReplayHeader& h, std::string_view gameVersion, std::uint64_t contentHash,
                         std::string& error) {
    // The version is compared first and as exact text, so when both differ only the version is
    // reported.
    if (h.gameVersion != gameVersion) {
        error = "it was recorded by game version " + h.gameVersion + "; this is version " + std::string(gameVersion) +
                " (--force plays it anyway)";
        return false;
    }
    if (h.contentHash != contentHash) {
        error = "it was recorded with content " + Hex(h.contentHash) + "; this content is " + Hex(contentHash) +
                " (--force plays it anyway)";
        return false;
    }
    return true;
}

bool ParseReplay(std::vector<std::uint8_t> bytes, LoadedReplay& out, bool allowCut, std::string& error) {
    out = {};
    // The bytes move into `out` before parsing, since both readers below point into that buffer.
    out.bytes = std::move(bytes);
    ByteReader in(out.bytes.data(), out.bytes.size());
    std::size_t watchFromAt = 0;
    if (!ReadReplayHeader(in, out.header, &watchFromAt)) {
        error = "at byte " + std::to_string(in.ErrorOffset()) + ": " + in.Error();
        if (in.CutShort() && allowCut) error += " (a file cut inside its header has no frame to play)";
        return false;
    }
    out.recordsAt = in.Offset();
    // Every record once, before anything plays: a bad one is refused up front.
    ReplayDecoder d(out.bytes.data(), out.bytes.size(), out.recordsAt);
    for (;;) {
        auto item = d.Next();
        if (item == ReplayDecoder::Item::End) break;
        if (item != ReplayDecoder::Item::Error) continue;
        if (d.CutShort() && allowCut) {
            // Frames and hashes before this offset are whole; the incomplete rest is not an error
            // here.
            out.cutAt = d.EndOfLastItem();
            break;
        }
        error = "at byte " + std::to_string(d.ErrorOffset()) + ": " + d.Error();
        return false;
    }
    out.frames = d.Frames();
    // Only now is the frame count known. With 100 frames a watch-from of 100 passes and 101 is
    // refused; in a cut file only the frames read before the cut count.
    if (out.header.watchFrom > out.frames) {
        error = "at byte " + std::to_string(watchFromAt) + ": the watch-from frame " +
                std::to_string(out.header.watchFrom) + " is past the last frame (" + std::to_string(out.frames) + ")";
        return false;
    }
    return true;
}

bool LoadReplay(const fs::path& file, LoadedReplay& out, bool allowCut, std::string& error) {
    ReadFileResult r = ReadWholeFile(file, kMaxReplayFileBytes);
    if (!r.ok) {
        error = file.string() + ": " + r.error;
        return false;
    }
    std::vector<std::uint8_t> bytes(r.bytes.size());
    // An empty file's bytes have no data pointer, and memcpy takes none, even for 0 bytes.
    if (!bytes.empty()) std::memcpy(bytes.data(), r.bytes.data(), r.bytes.size());
    if (!ParseReplay(std::move(bytes), out, allowCut, error)) {
        // Puts the path before ParseReplay's "at byte N: why", which knows nothing of the file.
        error = file.string() + ": " + error;
        return false;
    }
    return true;
}

}  // namespace engine
