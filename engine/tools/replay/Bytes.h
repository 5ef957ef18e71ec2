/*
 * Packs numbers, texts and floats into a byte vector and reads them back in the same order and
 * form, since the bytes carry no type marks. ByteWriter appends to a vector owned by the caller.
 * ByteReader walks a buffer it does not copy; after a failure it jumps to the end, so a caller may
 * check once after several reads and still get the first error.
 */
#pragma once
// Little-endian bytes and LEB128 varints: a growing writer, and a reader that checks every read
// against the end and remembers where the first bad one was.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Moves the sign into the lowest bit, so small negative numbers make short varints too: 0, -1, 1,
// -2 become 0, 1, 2, 3.
inline std::uint32_t ZigZag(std::int32_t v) { return (std::uint32_t(v) << 1) ^ std::uint32_t(v >> 31); }
inline std::int32_t UnZigZag(std::uint32_t v) { return std::int32_t(v >> 1) ^ -std::int32_t(v & 1); }

// Works on the bits, so a value returns exactly as it was, the sign of a zero included.
inline std::uint32_t FloatBits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}
inline float BitsFloat(std::uint32_t u) {
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

class ByteWriter {
public:
    explicit ByteWriter(std::vector<std::uint8_t>& out) : mOut(out) {}
    void Byte(std::uint8_t b) { mOut.push_back(b); }
    // Seven bits a byte, lowest first, with the top bit set while more follow: 300 is written as
    // AC 02.
    void Varint(std::uint64_t v) {
        while (v >= 0x80) {
            mOut.push_back(std::uint8_t(v | 0x80));
            v >>= 7;
        }
        mOut.push_back(std::uint8_t(v));
    }
    void Fixed64(std::uint64_t v) {
        // Shifting, not copying memory, fixes the byte order whatever the machine's own is.
        for (int i = 0; i < 8; ++i) mOut.push_back(std::uint8_t(v >> (8 * i)));
    }
    void Fixed32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) mOut.push_back(std::uint8_t(v >> (8 * i)));
    }
    void Double(double d) {
        std::uint64_t u;
        std::memcpy(&u, &d, 8);
        Fixed64(u);
    }
    void Text(std::string_view s) {
        Varint(s.size());
        mOut.insert(mOut.end(), s.begin(), s.end());
    }
    // A float as the change of its bits from `previous`: nearby values take two or three bytes.
    void FloatDelta(float value, float previous) {
        // The subtraction wraps in 32 bits and the reader's addition wraps back, so the result is
        // exact. From 1.0 to the next float the bits go from 0x3F800000 to 0x3F800001: the change
        // is 1, zigzag makes it 2, one byte.
        Varint(ZigZag(std::int32_t(FloatBits(value) - FloatBits(previous))));
    }

private:
    std::vector<std::uint8_t>& mOut;
};

class ByteReader {
public:
    // The data must outlive the reader, which keeps just the pointer.
    ByteReader(const std::uint8_t* data, std::size_t size, std::size_t offset = 0)
        : mData(data), mSize(size), mPos(offset) {}

    std::size_t Offset() const { return mPos; }
    std::size_t Left() const { return mSize - mPos; }
    bool AtEnd() const { return mPos >= mSize; }
    bool Failed() const { return !mError.empty(); }
    // The first failure was the data running out: what came before it may be whole.
    bool CutShort() const { return mCut; }
    const std::string& Error() const { return mError; }
    std::size_t ErrorOffset() const { return mErrorAt; }

    // Records the first failure, at `at` (the start of what was being read); always false.
    bool Fail(std::string why, std::size_t at) {
        if (mError.empty()) {
            mError = std::move(why);
            mErrorAt = at;
        }
        // Moving to the end makes AtEnd() true and Left() zero, so later reads fail as well while
        // the first error stays.
        mPos = mSize;
        return false;
    }
    bool Fail(std::string why) { return Fail(std::move(why), mPos); }
    // A failure for want of bytes: the data ends inside what was being read.
    bool FailCut(std::string why, std::size_t at) {
        // Must run before Fail stores the message: with an earlier error in place, this one is a
        // consequence and does not count as a cut.
        if (mError.empty()) mCut = true;
        return Fail(std::move(why), at);
    }
    bool FailCut(std::string why) { return FailCut(std::move(why), mPos); }

    bool Byte(std::uint8_t& b) {
        if (AtEnd()) return FailCut("the file ends early");
        b = mData[mPos++];
        return true;
    }
    // At most 10 bytes; a value above `max` fails, naming `what`.
    bool Varint(std::uint64_t& v, std::uint64_t max, const char* what) {
        const std::size_t start = mPos;
        v = 0;
        for (int shift = 0; shift < 70; shift += 7) {
            if (AtEnd()) return FailCut(std::string("the file ends inside ") + what, start);
            std::uint8_t b = mData[mPos++];
            // Nine bytes give 63 bits, so the tenth may add one bit at most. A greater value would
            // overflow, or ask for an eleventh byte.
            if (shift == 63 && b > 1) return Fail(std::string("bad number (") + what + ")", start);
            v |= std::uint64_t(b & 0x7F) << shift;
            if (!(b & 0x80)) {
                if (v > max)
                    return Fail(
                        std::string(what) + " " + std::to_string(v) + " is past its limit of " + std::to_string(max),
                        start);
                return true;
            }
        }
        return Fail(std::string("bad number (") + what + ")", start);
    }
    bool Fixed64(std::uint64_t& v, const char* what) {
        if (Left() < 8) return FailCut(std::string("the file ends inside ") + what);
        v = 0;
        for (std::size_t i = 0; i < 8; ++i) v |= std::uint64_t(mData[mPos + i]) << (8 * i);
        mPos += 8;
        return true;
    }
    bool Fixed32(std::uint32_t& v, const char* what) {
        if (Left() < 4) return FailCut(std::string("the file ends inside ") + what);
        v = 0;
        for (std::size_t i = 0; i < 4; ++i) v |= std::uint32_t(mData[mPos + i]) << (8 * i);
        mPos += 4;
        return true;
    }
    bool Double(double& d, const char* what) {
        std::uint64_t u;
        if (!Fixed64(u, what)) return false;
        std::memcpy(&d, &u, 8);
        return true;
    }
    // A text of at most `max` bytes, which must lie inside the file.
    bool Text(std::string& s, std::size_t max, const char* what) {
        const std::size_t start = mPos;
        std::uint64_t n;
        if (!Varint(n, max, what)) return false;
        // n is compared with what is left before memory is taken, so a false length cannot cause a
        // read beyond the buffer.
        if (n > Left())
            return FailCut(std::string(what) + " of " + std::to_string(n) + " bytes runs past the end", start);
        s.assign(reinterpret_cast<const char*>(mData + mPos), std::size_t(n));
        mPos += std::size_t(n);
        return true;
    }
    bool Bytes(std::vector<std::uint8_t>& out, std::size_t max, const char* what) {
        const std::size_t start = mPos;
        std::uint64_t n;
        if (!Varint(n, max, what)) return false;
        if (n > Left())
            return FailCut(std::string(what) + " of " + std::to_string(n) + " bytes runs past the end", start);
        out.assign(mData + mPos, mData + mPos + n);
        mPos += std::size_t(n);
        return true;
    }
    bool FloatDelta(float& value, float previous, const char* what) {
        const std::size_t start = mPos;
        std::uint64_t d;
        if (!Varint(d, 0xFFFFFFFFu, what)) return false;
        // previous is passed by value, so callers may give the same variable for both and update
        // it in place.
        value = BitsFloat(FloatBits(previous) + std::uint32_t(UnZigZag(std::uint32_t(d))));
        if (!std::isfinite(value)) return Fail(std::string(what) + " is not a finite number", start);
        return true;
    }

private:
    const std::uint8_t* mData;
    std::size_t mSize;
    std::size_t mPos;
    std::string mError;
    std::size_t mErrorAt = 0;
    bool mCut = false;
};

}  // namespace engine
