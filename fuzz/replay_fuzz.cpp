// A replay file from outside: read and checked whole, it is refused with a reason and an offset,
// or accepted; what is accepted reads back the same once written again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/tools/replay/ReplayCodec.h"
#include "engine/tools/replay/ReplayFiles.h"

using namespace engine;

namespace {

bool Same(const RawInput& a, const RawInput& b) {
    // Floats are compared by their bits, so a NaN equals the same NaN, which == would deny, and -0
    // differs from 0.
    auto bits = [](Vec2 p, Vec2 q) { return FloatBits(p.x) == FloatBits(q.x) && FloatBits(p.y) == FloatBits(q.y); };
    if (a.keys != b.keys || a.mouseButtons != b.mouseButtons || a.focused != b.focused ||
        !bits(a.mousePosition, b.mousePosition) || !bits(a.mouseMotion, b.mouseMotion) ||
        !bits(a.mouseDownPosition, b.mouseDownPosition) || a.fingers.size() != b.fingers.size())
        return false;
    // The sizes were found equal above, so one index serves both lists.
    for (std::size_t i = 0; i < a.fingers.size(); ++i) {
        const auto &f = a.fingers[i], &g = b.fingers[i];
        if (f.fingerId != g.fingerId || f.down != g.down || f.seen != g.seen || !bits(f.position, g.position) ||
            !bits(f.downPosition, g.downPosition))
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    LoadedReplay replay;
    std::string error;
    // The input's last byte also chooses whether a cut file may be accepted, and it stays part of
    // the data. The size test keeps empty input from being indexed.
    const bool allowCut = size > 0 && (data[size - 1] & 1);
    if (!ParseReplay(std::vector<std::uint8_t>(data, data + size), replay, allowCut, error)) {
        if (error.rfind("at byte ", 0) != 0) std::abort();  // every refusal says where
        return 0;
    }
    // Written again from what was read, the records read the same.
    std::vector<std::uint8_t> again;
    WriteReplayHeader(replay.header, again);
    // The records of the new bytes start here, right after the header just written; the second
    // decoder needs this offset.
    const std::size_t recordsAt = again.size();
    ReplayEncoder enc(again);
    std::vector<RawInput> inputs;
    // A nonzero cutAt ends the reading there, so the bytes after the cut are not decoded.
    const std::size_t end = replay.cutAt ? replay.cutAt : replay.bytes.size();
    ReplayDecoder dec(replay.bytes.data(), end, replay.recordsAt);
    for (auto item = dec.Next(); item != ReplayDecoder::Item::End; item = dec.Next()) {
        if (item == ReplayDecoder::Item::Error) std::abort();  // it was read whole once
        if (item == ReplayDecoder::Item::Hash) {
            enc.Hash(dec.HashFrame(), dec.Hashes());
            continue;
        }
        if (item == ReplayDecoder::Item::Last) {
            for (const std::string& line : dec.Commands()) enc.Command(line);
            enc.End();
            continue;
        }
        for (const std::string& line : dec.Commands()) enc.Command(line);
        enc.Frame(dec.Input(), dec.FrameTime());
        inputs.push_back(dec.Input());
    }
    ReplayDecoder back(again.data(), again.size(), recordsAt);
    std::size_t frame = 0;
    for (auto item = back.Next(); item != ReplayDecoder::Item::End; item = back.Next()) {
        if (item == ReplayDecoder::Item::Error) std::abort();
        // The index is tested before it is used, so a surplus frame aborts instead of reading past
        // `inputs`. Only frame inputs are compared; hashes, commands and frame times just have to
        // decode without an error.
        if (item == ReplayDecoder::Item::Frame && (frame >= inputs.size() || !Same(back.Input(), inputs[frame++])))
            std::abort();
    }
    // Catches the opposite case, where fewer frames come back than were written.
    if (frame != inputs.size()) std::abort();
    return 0;
}
