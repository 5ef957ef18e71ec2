/*
 * Encodes a run into one growing buffer, copies the new part to an optional file after each frame,
 * and can save the run so far at any moment. Start must succeed first, since the other recording
 * calls do nothing until it has. Each frame then goes through BeginFrame and EndFrame, and Finish
 * closes the run. The header is kept apart from the records, so offsets into the buffer count from
 * the first record.
 */
#include "engine/tools/replay/ReplayRecorder.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/storage/AtomicFile.h"

namespace engine {

ReplayRecorder::ReplayRecorder(World& world) : mWorld(world) {
    mRecords.reserve(4u << 20);
    mSecondStarts.reserve(4 * 3600);
    mHashes.objects.reserve(4096);
}

ReplayRecorder::~ReplayRecorder() {
    if (mFile) std::fclose(mFile);
}

bool ReplayRecorder::Start(const ReplayHeader& header, const std::filesystem::path& file, std::string& error) {
    mHeader = header;
    if (!file.empty()) {
        mFile = std::fopen(file.c_str(), "wb");
        if (!mFile) {
            error = file.string() + ": cannot write: " + std::strerror(errno);
            return false;
        }
        // The header is flushed at once, and later writes append the records behind it.
        std::vector<std::uint8_t> head;
        WriteReplayHeader(mHeader, head);
        if (std::fwrite(head.data(), 1, head.size(), mFile) != head.size() || std::fflush(mFile) != 0) {
            error = file.string() + ": cannot write: " + std::strerror(errno);
            return false;
        }
    }
    mRecording = true;
    return true;
}

void ReplayRecorder::Command(std::string_view line) {
    if (mRecording) mEncoder.Command(line);
}

void ReplayRecorder::BeginFrame() {
    if (!mRecording) return;
    mEncoder.Frame(mWorld.Module<engine::Input>().Raw(), mWorld.RealFrameTime());
    // One entry for each whole second reached. If a long frame takes the time from 0.9 to 3.1, the
    // entries for seconds 1, 2 and 3 all name that frame.
    mSeconds += mWorld.RealFrameTime();
    while (mSecondStarts.size() <= std::size_t(mSeconds)) mSecondStarts.push_back(mEncoder.Frames() - 1);
}

void ReplayRecorder::EndFrame() {
    if (!mRecording) return;
    const std::uint64_t frame = mEncoder.Frames();
    if (mHeader.hashEvery > 0 && frame % mHeader.hashEvery == 0) {
        mHasher.Compute(mWorld, mHashes);
        mEncoder.Hash(frame, mHashes);
    }
    mFrameEnd = mRecords.size();
    Flush();
}

void ReplayRecorder::Finish() {
    if (!mRecording) return;
    mEncoder.End();
    Flush();
    mRecording = false;
}

void ReplayRecorder::Flush() {
    if (!mFile || mWritten == mRecords.size()) return;
    // Each frame reaches the file as it ends: a crash keeps what was played.
    const std::size_t n = mRecords.size() - mWritten;
    // A failed write gives up the file but not the recording: the run goes on in memory, and
    // SaveLast still works.
    if (std::fwrite(mRecords.data() + mWritten, 1, n, mFile) != n || std::fflush(mFile) != 0) {
        Log(std::string("replay: cannot write the recording: ") + std::strerror(errno));
        std::fclose(mFile);
        mFile = nullptr;
    }
    mWritten = mRecords.size();
}

bool ReplayRecorder::SaveLast(double seconds, const std::filesystem::path& file, std::string& error) const {
    ReplayHeader header = mHeader;
    // With 100.4 seconds recorded and 60 asked for, this is 40.4, rounded up to second 41, so the
    // mark falls slightly late rather than early. A run shorter than asked for is watched from
    // frame 0.
    const double from = mSeconds - seconds;
    header.watchFrom = 0;
    if (from > 0 && !mSecondStarts.empty())
        header.watchFrom = mSecondStarts[std::min(mSecondStarts.size() - 1, std::size_t(std::ceil(from)))];
    std::vector<std::uint8_t> bytes;
    WriteReplayHeader(header, bytes);
    // Up to the last whole frame: commands given since run after the next one, in the game.
    const std::size_t n = mRecording ? mFrameEnd : mRecords.size();
    bytes.insert(bytes.end(), mRecords.begin(), mRecords.begin() + std::ptrdiff_t(n));
    // A run still going has no end record yet. It is made in a buffer of its own and added to the
    // copy, so that mRecords can keep growing.
    if (mRecording) {
        std::vector<std::uint8_t> end;
        ReplayEncoder(end).End();
        bytes.insert(bytes.end(), end.begin(), end.end());
    }
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    auto status = WriteFileAtomically(file, std::span(reinterpret_cast<const std::byte*>(bytes.data()), bytes.size()));
    if (!status.ok) error = status.error;
    return status.ok;
}

}  // namespace engine
