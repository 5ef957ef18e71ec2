/*
 * Writes a run's input as a stream of records and rebuilds it. ReplayEncoder compares each
 * RawInput with the one before and records what changed; ReplayDecoder applies the records to its
 * own mInput, so both sides must start from equal states and no record can be skipped. Commands
 * and input changes come first and a Frame or FrameTime record closes them into one frame. A Hash
 * record may follow a closed frame, and End finishes the stream. Next reads up to the end of one
 * such item and returns its kind.
 */
#include "engine/tools/replay/ReplayCodec.h"

#include <algorithm>
#include <cmath>

#include "engine/tools/StateCommands.h"

namespace engine {

namespace {

// Compares bits because the deltas are made of bits: 0 and -0 count as a change, and a NaN equals
// itself.
bool SameBits(Vec2 a, Vec2 b) { return FloatBits(a.x) == FloatBits(b.x) && FloatBits(a.y) == FloatBits(b.y); }

bool SameFinger(const RawInput::Finger& a, const RawInput::Finger& b) {
    return a.fingerId == b.fingerId && a.down == b.down && a.seen == b.seen && SameBits(a.position, b.position) &&
           SameBits(a.downPosition, b.downPosition);
}

void Kind(ByteWriter& w, RecordKind k) { w.Varint(std::uint64_t(k)); }

}  // namespace

void ReplayEncoder::Command(std::string_view line) {
    ByteWriter w(mOut);
    Kind(w, RecordKind::Command);
    // Cut to the length the decoder accepts, since it fails on a longer text.
    w.Text(line.substr(0, replay_limits::kCommand));
}

void ReplayEncoder::End() {
    ByteWriter w(mOut);
    Kind(w, RecordKind::End);
}

// Every delta here is against mPrev, so mPrev is updated after the last record is written. The
// closing Frame or FrameTime record is written even when nothing changed, as it is what counts the
// frame.
void ReplayEncoder::Frame(const RawInput& raw, double frameTime) {
    ByteWriter w(mOut);
    // Starts at 1 because the decoder refuses key 0 as unknown.
    for (std::size_t k = 1; k < raw.keys.size(); ++k) {
        if (raw.keys[k] == mPrev.keys[k]) continue;
        Kind(w, raw.keys[k] ? RecordKind::KeyDown : RecordKind::KeyUp);
        w.Varint(k);
    }
    for (std::size_t b = 0; b < raw.mouseButtons.size(); ++b) {
        if (raw.mouseButtons[b] == mPrev.mouseButtons[b]) continue;
        Kind(w, RecordKind::MouseButton);
        // Button and state share one number: button 1 pressed is 3, released is 2. The decoder
        // takes v / 2 as the button and the odd bit as pressed.
        w.Varint(b * 2 + (raw.mouseButtons[b] ? 1 : 0));
    }
    auto vec = [&](RecordKind kind, Vec2 now, Vec2 before) {
        if (SameBits(now, before)) return;
        Kind(w, kind);
        w.FloatDelta(now.x, before.x);
        w.FloatDelta(now.y, before.y);
    };
    vec(RecordKind::MousePosition, raw.mousePosition, mPrev.mousePosition);
    vec(RecordKind::MouseMotion, raw.mouseMotion, mPrev.mouseMotion);
    vec(RecordKind::MouseDownPosition, raw.mouseDownPosition, mPrev.mouseDownPosition);
    Fingers(raw);
    if (raw.focused != mPrev.focused) {
        Kind(w, RecordKind::Focus);
        w.Varint(raw.focused ? 1 : 0);
    }
    for (std::size_t slot = 0; slot < raw.pads.size(); ++slot) {
        const GamepadState& now = raw.pads[slot];
        const GamepadState& before = mPrev.pads[slot];
        if (now.connected != before.connected) {
            Kind(w, now.connected ? RecordKind::PadAdded : RecordKind::PadRemoved);
            w.Varint(slot);
        }
        for (std::size_t b = 0; b < now.buttons.size(); ++b) {
            if (now.buttons[b] == before.buttons[b]) continue;
            Kind(w, RecordKind::PadButton);
            w.Varint(slot);
            w.Varint(b * 2 + (now.buttons[b] ? 1 : 0));
        }
        for (std::size_t a = 0; a < now.axes.size(); ++a) {
            if (FloatBits(now.axes[a]) == FloatBits(before.axes[a])) continue;
            Kind(w, RecordKind::PadAxis);
            w.Varint(slot);
            w.Varint(a);
            w.FloatDelta(now.axes[a], before.axes[a]);
        }
    }
    // An unchanged frame time costs no bytes beyond the record kind; a new one is stored in full
    // and holds for the frames after it.
    if (std::memcmp(&frameTime, &mPrevTime, sizeof frameTime) == 0) {
        Kind(w, RecordKind::Frame);
    } else {
        Kind(w, RecordKind::FrameTime);
        w.Double(frameTime);
        mPrevTime = frameTime;
    }
    // Copies into the buffers it already has: no allocation once the fingers have been seen.
    mPrev.keys = raw.keys;
    mPrev.mouseButtons = raw.mouseButtons;
    mPrev.mousePosition = raw.mousePosition;
    mPrev.mouseMotion = raw.mouseMotion;
    mPrev.mouseDownPosition = raw.mouseDownPosition;
    mPrev.focused = raw.focused;
    mPrev.pads = raw.pads;
    mPrev.fingers.assign(raw.fingers.begin(), raw.fingers.end());
    ++mFrames;
}

void ReplayEncoder::Fingers(const RawInput& raw) {
    const auto& now = raw.fingers;
    const auto& before = mPrev.fingers;
    // One difference, in count or in a finger, writes the whole list again. Lifting the last
    // finger therefore gives a record with count 0, which empties the decoder's list.
    bool same = now.size() == before.size();
    for (std::size_t i = 0; same && i < now.size(); ++i) same = SameFinger(now[i], before[i]);
    if (same) return;
    ByteWriter w(mOut);
    Kind(w, RecordKind::Fingers);
    const std::size_t n = std::min(now.size(), replay_limits::kFingers);
    w.Varint(n);
    for (std::size_t i = 0; i < n; ++i) {
        const RawInput::Finger& f = now[i];
        // Fingers are matched by place in the list, not by id. One beyond the old list is compared
        // with a default Finger, and ReadFingers has to do the same.
        const RawInput::Finger old = i < before.size() ? before[i] : RawInput::Finger{};
        using namespace finger_bits;
        // down and seen are stored as they are, while the other three bits say which fields
        // follow. A finger that held still costs its flags alone. The fields must keep the order
        // id, position, downPosition, in which they are read.
        std::uint32_t flags = (f.down ? kDown : 0) | (f.seen ? kSeen : 0);
        if (f.fingerId != old.fingerId) flags |= kId;
        if (!SameBits(f.position, old.position)) flags |= kPosition;
        if (!SameBits(f.downPosition, old.downPosition)) flags |= kDownPosition;
        w.Varint(flags);
        if (flags & kId) w.Varint(ZigZag(f.fingerId));
        if (flags & kPosition) {
            w.FloatDelta(f.position.x, old.position.x);
            w.FloatDelta(f.position.y, old.position.y);
        }
        if (flags & kDownPosition) {
            w.FloatDelta(f.downPosition.x, old.downPosition.x);
            w.FloatDelta(f.downPosition.y, old.downPosition.y);
        }
    }
}

void ReplayEncoder::Hash(std::uint64_t frame, const StateHashes& h) {
    ByteWriter w(mOut);
    Kind(w, RecordKind::Hash);
    w.Varint(frame);
    w.Fixed64(h.state);
    const std::size_t n = std::min(h.objects.size(), replay_limits::kObjects);
    w.Varint(n);
    std::size_t changed = 0;
    // Counted in a pass of its own, because the number is written before the entries. Objects past
    // the end of the last list count as changed.
    for (std::size_t i = 0; i < n; ++i)
        if (i >= mObjects.size() || mObjects[i] != h.objects[i]) ++changed;
    w.Varint(changed);
    std::size_t last = 0;
    bool first = true;
    for (std::size_t i = 0; i < n; ++i) {
        if (i < mObjects.size() && mObjects[i] == h.objects[i]) continue;
        // After the first index, the gap to the one before is stored, less one: changes at 2, 3
        // and 7 are written as 2, 0, 3.
        w.Varint(first ? i : i - last - 1);
        w.Fixed32(h.objects[i]);
        last = i;
        first = false;
    }
    mObjects.assign(h.objects.begin(), h.objects.begin() + std::ptrdiff_t(n));
}

ReplayDecoder::ReplayDecoder(const std::uint8_t* data, std::size_t size, std::size_t offset)
    : mIn(data, size, offset), mLastEnd(offset) {}

ReplayDecoder::Item ReplayDecoder::Next() {
    if (mIn.Failed()) return Item::Error;
    if (mEnded) return Item::End;
    // The commands belong to the item just returned, so a caller must use them before it calls
    // Next again.
    if (!mFrameOpen) mCommands.clear();
    for (;;) {
        if (mIn.AtEnd()) {
            // Data may stop between items, which is a plain end even with no End record. Stopping
            // after a command or an input change means the frame was not closed, and counts as cut
            // short. mLastEnd still marks the end of the last whole item.
            if (mFrameOpen) {
                mIn.FailCut("the file ends inside frame " + std::to_string(mFrames + 1));
                return Item::Error;
            }
            return Item::End;
        }
        const std::size_t at = mIn.Offset();
        std::uint64_t kind;
        if (!mIn.Varint(kind, 255, "a record kind")) return Item::Error;
        // Reports the start of the record, not the place the reader has got to.
        auto fail = [&](std::string why) {
            mIn.Fail(std::move(why), at);
            return Item::Error;
        };
        std::uint64_t v;
        switch (RecordKind(kind)) {
            case RecordKind::Frame:
            case RecordKind::FrameTime:
                if (RecordKind(kind) == RecordKind::FrameTime) {
                    double t;
                    if (!mIn.Double(t, "a frame time")) return Item::Error;
                    // The test for a finite number is needed, as a NaN would pass both
                    // comparisons.
                    if (!std::isfinite(t) || t < 0 || t > 10) return fail("a frame time is out of range");
                    mTime = t;
                    mHasTime = true;
                } else if (!mHasTime) {
                    return fail("the first frame has no frame time");
                }
                if (mFrames >= replay_limits::kFrames) return fail("too many frames");
                ++mFrames;
                mFrameOpen = false;
                mInputOpen = false;
                mLastEnd = mIn.Offset();
                return Item::Frame;
            case RecordKind::KeyDown:
            case RecordKind::KeyUp:
                if (!mIn.Varint(v, std::uint64_t(Key::Count) - 1, "a key")) return Item::Error;
                if (v == 0) return fail("a key is unknown");
                mInput.keys[std::size_t(v)] = RecordKind(kind) == RecordKind::KeyDown;
                break;
            case RecordKind::MouseButton:
                if (!mIn.Varint(v, 5, "a mouse button")) return Item::Error;
                mInput.mouseButtons[std::size_t(v / 2)] = v % 2 == 1;
                break;
            case RecordKind::MousePosition:
            case RecordKind::MouseMotion:
            case RecordKind::MouseDownPosition: {
                Vec2& p = RecordKind(kind) == RecordKind::MousePosition ? mInput.mousePosition
                          : RecordKind(kind) == RecordKind::MouseMotion ? mInput.mouseMotion
                                                                        : mInput.mouseDownPosition;
                // The coordinate is both the old value and the target, so mInput is updated in
                // place.
                if (!mIn.FloatDelta(p.x, p.x, "a mouse position") || !mIn.FloatDelta(p.y, p.y, "a mouse position"))
                    return Item::Error;
                break;
            }
            case RecordKind::Fingers:
                if (!ReadFingers()) return Item::Error;
                break;
            case RecordKind::Focus:
                if (!mIn.Varint(v, 1, "the focus")) return Item::Error;
                mInput.focused = v == 1;
                break;
            case RecordKind::Command: {
                std::string line;
                if (!mIn.Text(line, replay_limits::kCommand, "a command")) return Item::Error;
                // With no space, find gives npos and substr takes the whole line as the name. A
                // newline is refused because just the first word is checked: `set A 1`, a newline
                // and `tap B` would carry a second command past the test.
                std::size_t space = line.find(' ');
                if (!IsStateCommand(std::string_view(line).substr(0, space)) || line.find('\n') != std::string::npos)
                    return fail("a command that a replay does not run: \"" + line.substr(0, 40) + "\"");
                mCommands.push_back(std::move(line));
                // Opens the frame but not its input: continue skips the lines after the switch
                // that would set mInputOpen.
                mFrameOpen = true;
                continue;
            }
            case RecordKind::End:
                // Commands may stand between the last frame and End, and stay in mCommands for the
                // caller. Input may not, as there is no frame left to use it.
                if (mInputOpen) return fail("input after the last frame");
                if (!mIn.AtEnd()) return fail("records after the end of the run");
                mFrameOpen = false;
                mEnded = true;
                mLastEnd = mIn.Offset();
                return Item::Last;
            case RecordKind::Hash:
                if (mFrameOpen) return fail("a state hash inside a frame");
                if (!ReadHash()) return Item::Error;
                mLastEnd = mIn.Offset();
                return Item::Hash;
            case RecordKind::PadAdded:
            case RecordKind::PadRemoved:
                if (!mIn.Varint(v, mInput.pads.size() - 1, "a pad slot")) return Item::Error;
                // Changes just the connected flag. Buttons and axes that changed in the same frame
                // come as records of their own.
                mInput.pads[std::size_t(v)].connected = RecordKind(kind) == RecordKind::PadAdded;
                break;
            case RecordKind::PadButton: {
                std::uint64_t b;
                if (!mIn.Varint(v, mInput.pads.size() - 1, "a pad slot") ||
                    !mIn.Varint(b, GamepadState::kButtons * 2 - 1, "a pad button"))
                    return Item::Error;
                mInput.pads[std::size_t(v)].buttons[std::size_t(b / 2)] = b % 2 == 1;
                break;
            }
            case RecordKind::PadAxis: {
                std::uint64_t a;
                if (!mIn.Varint(v, mInput.pads.size() - 1, "a pad slot") ||
                    !mIn.Varint(a, GamepadState::kAxes - 1, "a pad axis"))
                    return Item::Error;
                float& axis = mInput.pads[std::size_t(v)].axes[std::size_t(a)];
                if (!mIn.FloatDelta(axis, axis, "a pad axis")) return Item::Error;
                // Checked after the delta is applied, since a delta alone does not show where the
                // axis ends up. NaN has been refused by FloatDelta.
                if (axis < -1.0f || axis > 1.0f) return fail("a pad axis is out of -1..1");
                break;
            }
            case RecordKind::Text:
                return fail("record kind " + std::to_string(kind) + " (typed text) is not read by this version");
            default: return fail("unknown record kind " + std::to_string(kind));
        }
        mFrameOpen = true;
        mInputOpen = true;
    }
}

bool ReplayDecoder::ReadFingers() {
    std::uint64_t n;
    if (!mIn.Varint(n, replay_limits::kFingers, "the number of fingers")) return false;
    // Built in a second list because the old fingers are still needed as the base of the deltas.
    // The swap at the end keeps both buffers for reuse, and a failed read leaves mInput.fingers as
    // it was.
    mScratch.clear();
    for (std::uint64_t i = 0; i < n; ++i) {
        using namespace finger_bits;
        RawInput::Finger f = i < mInput.fingers.size() ? mInput.fingers[std::size_t(i)] : RawInput::Finger{};
        std::uint64_t flags, id;
        if (!mIn.Varint(flags, 31, "a finger's flags")) return false;
        f.down = flags & kDown;
        f.seen = flags & kSeen;
        if (flags & kId) {
            if (!mIn.Varint(id, 0xFFFFFFFFu, "a finger id")) return false;
            f.fingerId = UnZigZag(std::uint32_t(id));
        }
        if ((flags & kPosition) && !(mIn.FloatDelta(f.position.x, f.position.x, "a finger position") &&
                                     mIn.FloatDelta(f.position.y, f.position.y, "a finger position")))
            return false;
        if ((flags & kDownPosition) && !(mIn.FloatDelta(f.downPosition.x, f.downPosition.x, "a finger position") &&
                                         mIn.FloatDelta(f.downPosition.y, f.downPosition.y, "a finger position")))
            return false;
        mScratch.push_back(f);
    }
    mInput.fingers.swap(mScratch);
    return true;
}

bool ReplayDecoder::ReadHash() {
    const std::size_t at = mIn.Offset();
    std::uint64_t frame, count, changed;
    if (!mIn.Varint(frame, replay_limits::kFrames, "a hash's frame")) return false;
    // A hash describes the frame just closed, so its number must equal the count of frames read.
    if (frame != mFrames)
        return mIn.Fail("a state hash for frame " + std::to_string(frame) + " follows frame " + std::to_string(mFrames),
                        at);
    if (!mIn.Fixed64(mHashes.state, "a state hash")) return false;
    if (!mIn.Varint(count, replay_limits::kObjects, "the number of objects")) return false;
    const std::size_t changedAt = mIn.Offset();
    if (!mIn.Varint(changed, count, "the number of changed objects")) return false;
    // Each changed object takes at least five bytes: what the file cannot hold is refused unread.
    if (changed > mIn.Left() / 5)
        return mIn.FailCut("the number of changed objects " + std::to_string(changed) + " runs past the end",
                           changedAt);
    // New places in the list have to come from changed entries. With 10 objects known and 2
    // changed, a count of 12 can be right and 13 cannot. This also bounds the resize below by what
    // the file holds.
    if (count > mHashes.objects.size() + changed) return mIn.Fail("more objects than the hash gives", at);
    mHashes.objects.resize(std::size_t(count));
    std::uint64_t index = 0;
    for (std::uint64_t i = 0; i < changed; ++i) {
        std::uint64_t step;
        if (!mIn.Varint(step, count, "an object index")) return false;
        // Undoes the gap coding: 2, 0, 3 gives 2, then 2 + 1 + 0 = 3, then 3 + 1 + 3 = 7. The
        // index grows at each step, so no object is given twice.
        index = i == 0 ? step : index + 1 + step;
        if (index >= count) return mIn.Fail("an object index is past the number of objects", at);
        std::uint32_t h;
        if (!mIn.Fixed32(h, "an object hash")) return false;
        mHashes.objects[std::size_t(index)] = h;
    }
    mHashFrame = frame;
    return true;
}

}  // namespace engine
