/*
 * Writes and reads the header at the front of a replay. WriteReplayHeader appends the fields in a
 * fixed order and ReadReplayHeader takes them back in that same order, so a change to one needs
 * the same change in the other. The writer checks no limits; the reader bounds each value as it
 * arrives and stops at the first bad one, leaving the header partly filled. After a successful
 * read, the reader's offset is where the records begin.
 */
#include "engine/tools/replay/ReplayFormat.h"

#include <cmath>

#include "engine/core/World.h"

namespace engine {

// Refusing '/' keeps a name to a single path component, and refusing a leading '.' rules out "."
// and "..". The ranges are spelled out so the answer does not depend on the locale; non-ASCII
// bytes fail.
bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name.size() > replay_limits::kFileName || name[0] == '.') return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
                  c == '_';
        if (!ok) return false;
    }
    return true;
}

void WriteReplayHeader(const ReplayHeader& h, std::vector<std::uint8_t>& out) {
    ByteWriter w(out);
    for (char c : kReplayMagic) w.Byte(std::uint8_t(c));
    w.Varint(h.formatVersion);
    w.Text(h.gameVersion);
    w.Fixed64(h.contentHash);
    w.Varint(h.seed);
    w.Double(h.frameTime);
    w.Double(h.physicsStep);
    w.Double(h.maxFrameTime);
    w.Varint(h.hashEvery);
    w.Varint(h.watchFrom);
    w.Text(h.startScene);
    w.Varint(h.files.size());
    for (const ReplayFile& f : h.files) {
        w.Text(f.name);
        w.Varint(f.bytes.size());
        out.insert(out.end(), f.bytes.begin(), f.bytes.end());
    }
}

bool ReadReplayHeader(ByteReader& in, ReplayHeader& h, std::size_t* watchFromAt) {
    namespace L = replay_limits;
    for (char c : kReplayMagic) {
        std::uint8_t b;
        if (in.AtEnd()) return in.Fail("the file ends inside the magic: not a replay");
        in.Byte(b);
        // Offset 0 makes the error point at the start of the file, whichever magic byte differs.
        if (b != std::uint8_t(c)) return in.Fail("bad magic: not a replay", 0);
    }
    // Taken before the read, so that an error about the value points at its first byte and not
    // past it.
    std::size_t at = in.Offset();
    // No upper limit here, so an unknown version reaches the comparison below and is named in the
    // message.
    if (!in.Varint(h.formatVersion, ~0ull, "the format version")) return false;
    if (h.formatVersion != kReplayFormatVersion)
        return in.Fail("format version " + std::to_string(h.formatVersion) + " is not the version this game reads (" +
                           std::to_string(kReplayFormatVersion) + ")",
                       at);
    if (!in.Text(h.gameVersion, L::kVersionText, "the game version")) return false;
    if (!in.Fixed64(h.contentHash, "the content hash")) return false;
    std::uint64_t seed;
    if (!in.Varint(seed, 0xFFFFFFFFu, "the seed")) return false;
    h.seed = std::uint32_t(seed);
    // Each entry points at its header field, so the loop's copy still writes into `h`.
    struct Setting {
        double* value;
        const char* what;
        double lo, hi;
    };
    // The frame time comes first and takes 8 bytes, so the physics step starts 8 bytes on.
    const std::size_t stepAt = in.Offset() + 8;
    for (auto [value, what, lo, hi] :
         {Setting{&h.frameTime, "the frame time", 1e-6, 1.0}, Setting{&h.physicsStep, "the physics step", 1e-4, 1.0},
          Setting{&h.maxFrameTime, "the longest frame", 1e-4, 10.0}}) {
        at = in.Offset();
        if (!in.Double(*value, what)) return false;
        // NaN compares false with both bounds and would slip through them, hence the isfinite
        // test.
        if (!std::isfinite(*value) || *value < lo || *value > hi)
            return in.Fail(std::string(what) + " is out of range", at);
    }
    // The world runs a frame's steps up to its cap and drops the rest: a header that asks for
    // more would not play as it was recorded.
    if (h.maxFrameTime > h.physicsStep * kMaxPhysicsStepsPerFrame * (1 + 1e-9))
        return in.Fail("the longest frame (" + std::to_string(h.maxFrameTime) + " s) holds more than " +
                           std::to_string(kMaxPhysicsStepsPerFrame) + " physics steps (of " +
                           std::to_string(h.physicsStep) + " s)",
                       stepAt);
    if (!in.Varint(h.hashEvery, L::kHashEvery, "the hash interval")) return false;
    if (watchFromAt) *watchFromAt = in.Offset();
    if (!in.Varint(h.watchFrom, L::kFrames, "the watch-from frame")) return false;
    if (!in.Text(h.startScene, L::kSceneName, "the starting scene")) return false;
    std::uint64_t files;
    // The count is bounded before the reserve, so a corrupt value cannot ask for a huge
    // allocation.
    if (!in.Varint(files, L::kFiles, "the number of data files")) return false;
    h.files.clear();
    h.files.reserve(std::size_t(files));
    for (std::uint64_t i = 0; i < files; ++i) {
        ReplayFile f;
        at = in.Offset();
        if (!in.Text(f.name, L::kFileName, "a data file's name")) return false;
        if (!IsPlainFileName(f.name)) return in.Fail("a data file's name is not a plain file name", at);
        // Two entries of one name would land on the same file when restored. With at most 32 files
        // the pairwise search stays small.
        for (const ReplayFile& other : h.files)
            if (other.name == f.name) return in.Fail("the data file " + f.name + " is given twice", at);
        if (!in.Bytes(f.bytes, L::kFileBytes, "a data file")) return false;
        h.files.push_back(std::move(f));
    }
    return true;
}

}  // namespace engine
