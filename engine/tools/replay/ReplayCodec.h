#pragma once
// The records of a replay after its header: each frame's input as what changed since the frame
// before, the script lines that changed the game, and the state hashes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"
#include "engine/tools/replay/ReplayFormat.h"

namespace engine {

// The state after a frame: the whole state's hash and each object's, in the world's order.
struct StateHashes {
    std::uint64_t state = 0;
    std::vector<std::uint32_t> objects;
};

class ReplayEncoder {
public:
    // Appends to `out` (which the caller may write away and clear between frames).
    explicit ReplayEncoder(std::vector<std::uint8_t>& out) : mOut(out) { mObjects.reserve(1024); }
    // A script line that changes the game; it runs before the next frame.
    void Command(std::string_view line);
    // Ends a frame: what of `raw` changed since the last, and its frame time (seconds).
    void Frame(const RawInput& raw, double frameTime);
    // The state after frame `frame` (the frames encoded so far).
    void Hash(std::uint64_t frame, const StateHashes& hashes);
    // The run ended: the commands since the last frame run after it; nothing may follow.
    void End();
    std::uint64_t Frames() const { return mFrames; }

private:
    void Fingers(const RawInput& raw);
    std::vector<std::uint8_t>& mOut;
    RawInput mPrev;
    double mPrevTime = -1;
    std::vector<std::uint32_t> mObjects;
    std::uint64_t mFrames = 0;
};

class ReplayDecoder {
public:
    // Last: the run's end record, with the commands that ran after its last frame.
    enum class Item { End, Frame, Hash, Last, Error };
    // Reads the records of `size` bytes from `offset` (just past the header).
    ReplayDecoder(const std::uint8_t* data, std::size_t size, std::size_t offset);

    // The next frame or hash; End at the end of the file; Error (see Error()) for a bad record.
    Item Next();

    // After a Frame: its input, frame time and the script lines to run before it (after Last:
    // those to run after the last frame).
    const RawInput& Input() const { return mInput; }
    double FrameTime() const { return mTime; }
    const std::vector<std::string>& Commands() const { return mCommands; }
    // Frames read so far.
    std::uint64_t Frames() const { return mFrames; }
    // After a Hash: the frame it follows, and the hashes.
    std::uint64_t HashFrame() const { return mHashFrame; }
    const StateHashes& Hashes() const { return mHashes; }

    const std::string& Error() const { return mIn.Error(); }
    std::size_t ErrorOffset() const { return mIn.ErrorOffset(); }
    // The error is the file ending inside a record: a run cut off there.
    bool CutShort() const { return mIn.CutShort(); }
    // Where the last whole frame or hash ended: a file cut off mid-frame plays up to here.
    std::size_t EndOfLastItem() const { return mLastEnd; }

private:
    bool ReadFingers();
    bool ReadHash();
    ByteReader mIn;
    RawInput mInput;
    std::vector<RawInput::Finger> mScratch;
    double mTime = 1.0 / 60.0;
    bool mHasTime = false;
    std::vector<std::string> mCommands;
    std::uint64_t mFrames = 0;
    std::uint64_t mHashFrame = 0;
    StateHashes mHashes;
    std::size_t mLastEnd;
    bool mFrameOpen = false;  // records were read for a frame not yet ended
    bool mInputOpen = false;  // input records among them
    bool mEnded = false;
};

}  // namespace engine
