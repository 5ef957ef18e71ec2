#pragma once
// A replay file: a header that says what the run started from, then each frame's input as the
// records of what changed since the frame before, each frame closed by its frame time, and now
// and then the hash of the state after a frame.
//
//   magic "SAURIARP", format version (varint)
//   game version (text), content hash (8 bytes), seed (varint), frame time, physics step and
//   longest frame (doubles, seconds), hash every N frames (varint, 0: none), watch from frame
//   (varint), starting scene (text), data files: count, then name (text) and bytes (text) each
//   records, each a kind (varint) and its values, until the end of the file, the last of a run
//   that ended (rather than stopped with a crash) being an End record
//
// Texts are a varint length and the bytes; doubles and hashes are little-endian. Floats are
// written as the change of their bits from the value before (zigzag varint).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tools/replay/Bytes.h"

namespace engine {

constexpr std::string_view kReplayMagic = "SAURIARP";
constexpr std::uint64_t kReplayFormatVersion = 1;
constexpr const char* kReplayExtension = ".sauria-replay";

// What a file may hold; anything past these is refused before anything is made from it.
namespace replay_limits {
constexpr std::size_t kVersionText = 64;
constexpr std::size_t kSceneName = 256;
constexpr std::size_t kFiles = 32;
constexpr std::size_t kFileName = 128;
constexpr std::size_t kFileBytes = 16u << 20;
constexpr std::size_t kFingers = 32;
constexpr std::size_t kCommand = 4096;
constexpr std::size_t kObjects = 1u << 20;
constexpr std::uint64_t kHashEvery = 1000000;
constexpr std::uint64_t kFrames = 1u << 31;
}  // namespace replay_limits

enum class RecordKind : std::uint8_t {
    Frame = 1,              // ends a frame; its frame time is the last one's
    FrameTime = 2,          // ends a frame: frame time (double, seconds)
    KeyDown = 3,            // key (varint)
    KeyUp = 4,              // key (varint)
    MouseButton = 5,        // button * 2 + down (varint)
    MousePosition = 6,      // x, y (float deltas)
    MouseMotion = 7,        // x, y (float deltas from the last motion written)
    MouseDownPosition = 8,  // x, y (float deltas)
    Fingers = 9,            // count, then each finger against the one at its place before (see ReplayEncoder)
    Focus = 10,             // 0 or 1
    Command = 11,           // a script line that changes the game outside input (text)
    Hash = 12,              // frame (varint), state hash (8 bytes), object count, then the changed
                            // objects' hashes: count, and (index step (varint), hash (4 bytes)) each
    End = 14,               // the run ended; the commands since the last frame ran after it
    PadAdded = 20,          // pad slot (varint): plugged in
    PadRemoved = 21,        // pad slot (varint): unplugged
    PadButton = 22,         // pad slot, button * 2 + down (varints)
    PadAxis = 23,           // pad slot, axis (varints), value (float delta from the axis' last value)
    // Reserved for typed text; this version refuses it.
    Text = 13,  // typed text (text)
};

// Bits of a finger's flags in a Fingers record.
namespace finger_bits {
constexpr std::uint32_t kDown = 1, kSeen = 2, kId = 4, kPosition = 8, kDownPosition = 16;
}

struct ReplayFile {
    std::string name;  // a plain file name in the data folder
    std::vector<std::uint8_t> bytes;
};

struct ReplayHeader {
    std::uint64_t formatVersion = kReplayFormatVersion;
    std::string gameVersion;
    std::uint64_t contentHash = 0;
    std::uint32_t seed = 1;
    double frameTime = 1.0 / 60.0;    // the run's --frame-time, seconds (each frame keeps its own)
    double physicsStep = 0.02;        // seconds
    double maxFrameTime = 1.0 / 3.0;  // seconds
    std::uint64_t hashEvery = 60;     // frames between state hashes; 0: none
    std::uint64_t watchFrom = 0;      // frames before this one play unseen
    std::string startScene;
    std::vector<ReplayFile> files;  // the data folder's files at the start
};

void WriteReplayHeader(const ReplayHeader& header, std::vector<std::uint8_t>& out);
// Reads the header; false with the reader's error and offset when it is refused.
// `watchFromAt`, if given, gets where the watch-from frame lies (checked against the frames later).
bool ReadReplayHeader(ByteReader& in, ReplayHeader& header, std::size_t* watchFromAt = nullptr);
// A name a replay may give a data file: letters, digits, '.', '-' and '_', not starting with '.'.
bool IsPlainFileName(std::string_view name);

}  // namespace engine
