/*
 * Round-trips recorded input through ReplayEncoder and ReplayDecoder and checks that nothing is
 * lost. The encoder appends to a byte vector as frames, commands and hashes are given to it; the
 * decoder hands them back one item at a time through Next, and its accessors describe what was
 * just read. Order carries meaning: a command belongs to the frame written after it, a hash to the
 * frames written before it. SameInput does the comparing of input.
 */
#include "engine/tools/replay/ReplayCodec.h"

#include <gtest/gtest.h>

#include <cmath>


using namespace engine;

namespace {

// Floats are compared by their bits because == would call 0.0 and -0.0 equal and a NaN different
// from itself. A field added to RawInput has to be compared here as well, or its loss would go
// unnoticed.
bool SameInput(const RawInput& a, const RawInput& b) {
    if (a.keys != b.keys || a.mouseButtons != b.mouseButtons || a.focused != b.focused) return false;
    for (std::size_t p = 0; p < a.pads.size(); ++p) {
        if (a.pads[p].connected != b.pads[p].connected || a.pads[p].buttons != b.pads[p].buttons) return false;
        for (std::size_t x = 0; x < a.pads[p].axes.size(); ++x)
            if (FloatBits(a.pads[p].axes[x]) != FloatBits(b.pads[p].axes[x])) return false;
    }
    auto same = [](Vec2 p, Vec2 q) { return FloatBits(p.x) == FloatBits(q.x) && FloatBits(p.y) == FloatBits(q.y); };
    // The finger counts must be known to match before the loop below, which indexes both lists up
    // to a's size.
    if (!same(a.mousePosition, b.mousePosition) || !same(a.mouseMotion, b.mouseMotion) ||
        !same(a.mouseDownPosition, b.mouseDownPosition) || a.fingers.size() != b.fingers.size())
        return false;
    for (std::size_t i = 0; i < a.fingers.size(); ++i) {
        const auto &f = a.fingers[i], &g = b.fingers[i];
        if (f.fingerId != g.fingerId || f.down != g.down || f.seen != g.seen || !same(f.position, g.position) ||
            !same(f.downPosition, g.downPosition))
            return false;
    }
    return true;
}

}  // namespace

// Frames of every kind of change, written and read back: each frame's input is the same to the
// bit, its frame time and commands too, and the hashes follow the frames they were taken after.
TEST(ReplayCodec, EveryFrameReadsBackAsWritten) {
    std::vector<RawInput> frames;
    std::vector<double> times;
    RawInput raw;
    // raw carries over from frame to frame, so a frame differs from the last only by what is
    // changed here; the motion alone is cleared each time. The different periods make changes fall
    // alone in some frames, as the key does at 7, and together in others.
    for (int i = 0; i < 200; ++i) {
        raw.mouseMotion = {};
        if (i % 7 == 0) raw.keys[std::size_t(Key::W)] = !raw.keys[std::size_t(Key::W)];
        if (i == 10) raw.keys[std::size_t(Key::F12)] = true;
        if (i % 13 == 0) raw.mouseButtons[std::size_t(i % 3)] = !raw.mouseButtons[std::size_t(i % 3)];
        if (i % 3 == 0) raw.mousePosition = {640.25f + float(i), 360.0f - 0.1f * float(i)};
        if (i % 4 == 0) raw.mouseMotion = {float(i % 5) - 2, -3.5f};
        if (i == 50) raw.mouseDownPosition = {-1e-30f, 1e30f};
        if (i == 20) raw.fingers.push_back({7, {100, 600}, {100, 600}, true, false});
        if (i == 30) raw.fingers.push_back({-2, {900, 300}, {900, 300}, true, false});
        for (auto& f : raw.fingers) f.position += {0.37f, -0.11f};
        if (i == 60) raw.fingers[0].down = false;
        if (i == 61) raw.fingers.erase(raw.fingers.begin());
        if (i == 90) raw.fingers.clear();
        if (i == 70) raw.focused = false;
        if (i == 75) raw.focused = true;
        // A pad plugged into the second slot, its stick swept and buttons pressed, then pulled out.
        if (i == 100) raw.pads[1].connected = true;
        if (i > 100 && i < 150) raw.pads[1].axes[std::size_t(i % 6)] = std::sin(float(i)) * 0.999f;
        // Buttons go on changing after the slot is reset at 160, first at 162, so they have to be
        // carried past that reset too.
        if (i % 9 == 0 && i > 100) raw.pads[1].buttons[std::size_t(i % 15)] = !raw.pads[1].buttons[std::size_t(i % 15)];
        if (i == 160) raw.pads[1] = {};
        frames.push_back(raw);
        // One steady frame time for 100 frames, then a new one each frame: the time has to survive
        // both repeating and changing.
        times.push_back(i < 100 ? 1.0 / 60.0 : 0.0123 + 1e-5 * i);
    }
    std::vector<std::uint8_t> bytes;
    ReplayEncoder enc(bytes);
    StateHashes h;
    for (int i = 0; i < 200; ++i) {
        if (i == 40) enc.Command("set \"a b\" 1");
        enc.Frame(frames[std::size_t(i)], times[std::size_t(i)]);
        if ((i + 1) % 25 == 0) {
            h.state = std::uint64_t{0x1234567890ABCDEF} + std::uint64_t(i);
            // The object count runs 10, 15, 20 and back to 10 from hash to hash, so the list both
            // grows and shrinks. Only each fourth entry depends on i; the others are k * 31 each
            // time.
            h.objects.resize(std::size_t(10 + (i % 3) * 5));
            for (std::size_t k = 0; k < h.objects.size(); ++k)
                h.objects[k] = std::uint32_t(k * 31 + (k % 4 == 0 ? std::size_t(i) : 0));
            enc.Hash(std::uint64_t(i + 1), h);
        }
    }
    // No frame follows this command, so it comes back with the Last item instead of a frame.
    enc.Command("call HealthScript.ApplyDamage 10");
    enc.End();

    ReplayDecoder dec(bytes.data(), bytes.size(), 0);
    int frame = 0, hashes = 0, last = 0;
    for (;;) {
        auto item = dec.Next();
        ASSERT_NE(item, ReplayDecoder::Item::Error) << dec.Error() << " at " << dec.ErrorOffset();
        if (item == ReplayDecoder::Item::End) break;
        if (item == ReplayDecoder::Item::Last) {
            ++last;
            EXPECT_EQ(frame, 200);
            ASSERT_EQ(dec.Commands().size(), 1u);
            EXPECT_EQ(dec.Commands()[0], "call HealthScript.ApplyDamage 10");
            continue;
        }
        if (item == ReplayDecoder::Item::Hash) {
            ++hashes;
            // frame has already been counted up when the hash arrives: the hash written at i = 24
            // is for frame 25, and its values are worked out again from frame - 1.
            EXPECT_EQ(dec.HashFrame(), std::uint64_t(frame));
            EXPECT_EQ(dec.Hashes().state, std::uint64_t{0x1234567890ABCDEF} + std::uint64_t(frame - 1));
            std::size_t n = std::size_t(10 + ((frame - 1) % 3) * 5);
            ASSERT_EQ(dec.Hashes().objects.size(), n);
            for (std::size_t k = 0; k < n; ++k)
                EXPECT_EQ(dec.Hashes().objects[k], std::uint32_t(k * 31 + (k % 4 == 0 ? std::size_t(frame - 1) : 0)));
            continue;
        }
        EXPECT_TRUE(SameInput(dec.Input(), frames[std::size_t(frame)])) << "frame " << frame;
        EXPECT_EQ(dec.FrameTime(), times[std::size_t(frame)]) << "frame " << frame;
        EXPECT_EQ(dec.Commands().size(), frame == 40 ? 1u : 0u) << "frame " << frame;
        if (frame == 40) { EXPECT_EQ(dec.Commands()[0], "set \"a b\" 1"); }
        ++frame;
    }
    EXPECT_EQ(frame, 200);
    // A hash after each 25th of 200 frames makes 8.
    EXPECT_EQ(hashes, 8);
    EXPECT_EQ(last, 1);
}

// A frame in which nothing changed costs one byte.
TEST(ReplayCodec, AStillFrameIsOneByte) {
    std::vector<std::uint8_t> bytes;
    ReplayEncoder enc(bytes);
    RawInput raw;
    enc.Frame(raw, 1.0 / 60.0);
    std::size_t first = bytes.size();
    // The first frame has to carry its frame time as well, so only the second, with the same input
    // and time, shows what a still frame costs.
    enc.Frame(raw, 1.0 / 60.0);
    EXPECT_EQ(bytes.size(), first + 1);
}
