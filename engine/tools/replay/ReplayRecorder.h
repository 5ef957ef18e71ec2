#pragma once
// Records a run as it is played: called at the start of each frame (before the input is taken)
// for the devices' state and the frame time, and by the program after each frame for the state
// hash. It keeps the whole run in memory (a few bytes a frame), so that the last minute can be
// saved at any time, and writes each frame to a file as it ends when it has one.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/WorldModule.h"
#include "engine/tools/replay/ReplayCodec.h"
#include "engine/tools/replay/StateHash.h"

namespace engine {

class World;

class ReplayRecorder : public WorldModule {
public:
    explicit ReplayRecorder(World& world);
    ~ReplayRecorder() override;
    // Before the input module takes the devices' state.
    int FrameOrder() const override { return -200; }

    // Begins with the header of the run (before its first frame); with a `file`, writes there too.
    bool Start(const ReplayHeader& header, const std::filesystem::path& file, std::string& error);
    bool Recording() const { return mRecording; }
    // A script line that changes the game, run before the next frame.
    void Command(std::string_view line);
    void BeginFrame() override;
    // After the world's frame: the state hash on every N-th frame; the frame goes to the file.
    void EndFrame();
    // The run is over: the commands after its last frame, and its end, go to the file.
    void Finish();
    // Writes the whole run with a mark `seconds` of real time before its end, from where playing
    // it shows the run (the frames before run unseen).
    bool SaveLast(double seconds, const std::filesystem::path& file, std::string& error) const;
    // The records so far (after the header).
    const std::vector<std::uint8_t>& Records() const { return mRecords; }
    const ReplayHeader& Header() const { return mHeader; }

private:
    void Flush();
    World& mWorld;
    bool mRecording = false;
    ReplayHeader mHeader;
    std::vector<std::uint8_t> mRecords;
    ReplayEncoder mEncoder{mRecords};
    std::FILE* mFile = nullptr;
    std::size_t mWritten = 0;
    std::size_t mFrameEnd = 0;  // where the last frame's records end
    StateHasher mHasher;
    StateHashes mHashes;
    double mSeconds = 0;  // real time recorded
    // The frames played when each whole second of it began.
    std::vector<std::uint64_t> mSecondStarts;
};

}  // namespace engine
