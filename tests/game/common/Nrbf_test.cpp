/*
 * Tests the encoder and decoder of the player data file against bytes assembled here by hand, so a
 * mistake shared by both cannot hide in a round trip. Table spells out one complete file, while
 * Nrbf chains single records, including ones that break the format. FormatterLayouts feeds three
 * tests: each layout must decode, each shortened copy must be refused, and each mutated copy must
 * either fail with an offset or survive being encoded again.
 */
#include "game/common/Nrbf.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <vector>

namespace game {
namespace {

// Exactly 70 characters (0x46). The byte table of the first encode test and the offset 98 in the
// error test both depend on that length.
constexpr std::string_view kLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Bytes from space-separated hex groups; a part starting with ' is literal text.
std::vector<std::byte> Table(std::initializer_list<std::string_view> parts) {
    std::vector<std::byte> out;
    for (std::string_view part : parts) {
        if (!part.empty() && part[0] == '\'') {
            for (char c : part.substr(1)) out.push_back(static_cast<std::byte>(c));
            continue;
        }
        // Whitespace goes before the digits are paired, so groups may have any width: "01000000
        // 02" gives five bytes.
        std::string digits;
        for (char c : part) {
            if (!std::isspace(static_cast<unsigned char>(c))) digits += c;
        }
        for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
            out.push_back(static_cast<std::byte>(std::stoi(digits.substr(i, 2), nullptr, 16)));
        }
    }
    return out;
}

struct Member {
    std::string name;
    uint8_t binaryType;
    uint8_t primitive;
};

// The values after a class record must follow in this member order. The three ints carry the type
// codes 0 and 8, the bool array 7 and 1; malformed cases replace an entry by its index, such as 2
// for money.
const std::vector<Member> kStandardMembers = {
    {"currentWeapon", 0, 8}, {"selectedWeapon", 0, 8}, {"money", 0, 8}, {"weaponsUnlocked", 7, 1}};

// Writes records the way a .NET formatter lays them out, with every field under test control.
class Nrbf {
public:
    Nrbf& U8(uint8_t v) {
        mBytes.push_back(static_cast<std::byte>(v));
        return *this;
    }
    Nrbf& I32(int32_t v) {
        // The shift works on the unsigned value and writes the low byte first, for negative
        // numbers too: -5 is 0xfffffffb and becomes fb ff ff ff.
        for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    Nrbf& Str(std::string_view s) {
        uint32_t n = static_cast<uint32_t>(s.size());
        // The length goes out in groups of seven bits, lowest first, with the high bit set while
        // more follow. For 300 (0x12c) the first byte is 0x2c with the flag, 0xac, and 300 >> 7 =
        // 2 ends the prefix.
        for (; n >= 0x80; n >>= 7) U8(static_cast<uint8_t>(n | 0x80));
        U8(static_cast<uint8_t>(n));
        for (char c : s) U8(static_cast<uint8_t>(c));
        return *this;
    }
    Nrbf& Header(int32_t rootId, int32_t major = 1, int32_t minor = 0) {
        return U8(0).I32(rootId).I32(-1).I32(major).I32(minor);
    }
    Nrbf& Library(int32_t id, std::string_view name = kLibrary) { return U8(12).I32(id).Str(name); }
    // libraryId < 0 writes the system class form, which has none.
    Nrbf& Class(int32_t id, int32_t libraryId, const std::vector<Member>& members = kStandardMembers,
                std::string_view name = kPlayerDataClassName) {
        // Any negative id takes the form without a library, so the layout built with library -8
        // declares that library but its class record does not refer to it.
        U8(libraryId < 0 ? 4 : 5).I32(id).Str(name).I32(static_cast<int32_t>(members.size()));
        // Three passes, because the record holds all names, then all binary types, then all
        // primitive types. The member values are not part of it and must be appended next.
        for (const Member& m : members) Str(m.name);
        for (const Member& m : members) U8(m.binaryType);
        for (const Member& m : members) U8(m.primitive);
        return libraryId < 0 ? *this : I32(libraryId);
    }
    Nrbf& Ints(int32_t a, int32_t b, int32_t c) { return I32(a).I32(b).I32(c); }
    Nrbf& Ref(int32_t id) { return U8(9).I32(id); }
    Nrbf& Null() { return U8(10); }
    Nrbf& Bools(const std::vector<uint8_t>& values) {
        for (uint8_t v : values) U8(v);
        return *this;
    }
    // The values are raw bytes instead of bools so that a case can store 2, which the decoder has
    // to refuse as an entry.
    Nrbf& PrimArray(int32_t id, const std::vector<uint8_t>& values, uint8_t primitive = 1) {
        return U8(15).I32(id).I32(static_cast<int32_t>(values.size())).U8(primitive).Bools(values);
    }
    Nrbf& BinArray(int32_t id, const std::vector<uint8_t>& values, uint8_t kind = 0, int32_t rank = 1,
                   uint8_t elementType = 0, uint8_t primitive = 1) {
        // One length is written whatever the rank, so the record is complete only for rank 1; the
        // rank 2 case expects a refusal that names the rank.
        U8(7).I32(id).U8(kind).I32(rank).I32(static_cast<int32_t>(values.size()));
        return U8(elementType).U8(primitive).Bools(values);
    }
    Nrbf& End() { return U8(11); }
    std::vector<std::byte> Bytes() const { return mBytes; }

private:
    std::vector<std::byte> mBytes;
};

// The standard layout up to and including the three ints.
Nrbf Standard(int32_t rootId = 1, int32_t libraryId = 2) {
    // Stops where the value of the fourth member belongs, so the caller goes on with a reference,
    // a null or an inline array, then End. The header's root and the class share one id; a case
    // that needs them to differ starts from an empty Nrbf.
    Nrbf b;
    b.Header(rootId).Library(libraryId).Class(rootId, libraryId).Ints(4, 2, 300);
    return b;
}

PlayerDataRecord Record(int32_t current, int32_t selected, int32_t money, std::optional<std::vector<bool>> weapons) {
    PlayerDataRecord r;
    r.currentWeapon = current;
    r.selectedWeapon = selected;
    r.money = money;
    r.weaponsUnlocked = std::move(weapons);
    return r;
}

TEST(NrbfEncode, WritesTheFormatterLayoutByteForByte) {
    const auto expected = Table({
        "00 01000000 ffffffff 01000000 00000000",  // header: root 1, no headers, version 1.0
        "0c 02000000 46",
        std::string("'") + std::string(kLibrary),
        "05 01000000 12",
        "'PlayerData_Storage",
        "04000000",
        "0d",
        "'currentWeapon",
        "0e",
        "'selectedWeapon",
        "05",
        "'money",
        "0f",
        "'weaponsUnlocked",
        "00 00 00 07  08 08 08 01  02000000",  // member types, then library id
        "01000000 02000000 fbffffff",          // the three ints, money = -5
        "09 03000000",                         // reference to the array
        "0f 03000000 03000000 01  01 00 01",   // bool[3]
        "0b",
    });
    EXPECT_EQ(EncodePlayerData(Record(1, 2, -5, std::vector<bool>{true, false, true}), kLibrary), expected);

    // A null array is an ObjectNull in place of the reference, and no array record follows.
    auto nullForm = EncodePlayerData(Record(1, 2, -5, std::nullopt), kLibrary);
    // The 19 bytes cut off are the reference (5), the array record (1 + 4 + 4 + 1 + 3 = 13) and
    // the end marker (1). A null record and a new end marker replace them.
    auto withoutArray = std::vector<std::byte>(expected.begin(), expected.end() - 19);
    withoutArray.push_back(std::byte{0x0a});
    withoutArray.push_back(std::byte{0x0b});
    EXPECT_EQ(nullForm, withoutArray);
}

TEST(NrbfEncode, RoundTrips) {
    // Covers the limits of int, a list whose length of 300 does not fit in one byte, and an empty
    // list beside a null one, which must stay distinct.
    const std::vector<PlayerDataRecord> cases = {
        Record(3, 5, -1234, std::vector<bool>{true, true, false, true, false, false}),
        Record(0, 0, 0, std::vector<bool>{}),
        Record(1, 1, 10, std::nullopt),
        Record(INT32_MIN, INT32_MAX, INT32_MIN, std::vector<bool>(300, true)),
    };
    for (const PlayerDataRecord& record : cases) {
        DecodeResult decoded = DecodePlayerData(EncodePlayerData(record, kLibrary));
        ASSERT_TRUE(decoded.ok) << decoded.error;
        EXPECT_EQ(decoded.value, record);
    }
}

TEST(NrbfEncode, LongLibraryNameGetsMultiByteLengthPrefix) {
    const std::string name(200, 'x');
    // The prefix follows the header, the library's type byte and its id: 17 + 1 + 4 = 22.
    auto bytes = EncodePlayerData(Record(1, 2, 3, std::nullopt), name);
    // 200 = 0x48 + 1 * 128: low seven bits with the continuation bit, then 0x01.
    EXPECT_EQ(bytes[22], std::byte{0xc8});
    EXPECT_EQ(bytes[23], std::byte{0x01});
    DecodeResult decoded = DecodePlayerData(bytes);
    ASSERT_TRUE(decoded.ok) << decoded.error;
    EXPECT_EQ(decoded.value.money, 3);
}

struct Layout {
    const char* name;
    std::vector<std::byte> bytes;
    PlayerDataRecord expected;
};

// Differences the decoder has to accept. A layout added here also feeds the truncation and
// mutation tests, so it must end with its MessageEnd byte and must not be a complete file at any
// shorter length.
std::vector<Layout> FormatterLayouts() {
    const auto weapons = std::vector<bool>{true, false, true, true};
    const std::vector<uint8_t> raw = {1, 0, 1, 1};
    // The order becomes weaponsUnlocked, money, currentWeapon, selectedWeapon. The matching layout
    // therefore writes the reference first, then 300, 4 and 2, and the array after them all.
    const std::vector<Member> reordered = {kStandardMembers[3], kStandardMembers[2], kStandardMembers[0],
                                           kStandardMembers[1]};
    return {
        {"ids 1 2 3 by reference", Standard().Ref(3).PrimArray(3, raw).End().Bytes(), Record(4, 2, 300, weapons)},
        {"other ids", Standard(7, 42).Ref(9).PrimArray(9, raw).End().Bytes(), Record(4, 2, 300, weapons)},
        {"negative and extreme ids", Standard(INT32_MAX, -8).Ref(-3).PrimArray(-3, raw).End().Bytes(),
         Record(4, 2, 300, weapons)},
        {"array inline", Standard().PrimArray(3, raw).End().Bytes(), Record(4, 2, 300, weapons)},
        {"array null", Standard().Null().End().Bytes(), Record(4, 2, 300, std::nullopt)},
        {"empty array", Standard().Ref(3).PrimArray(3, {}).End().Bytes(), Record(4, 2, 300, std::vector<bool>{})},
        {"BinaryArray by reference", Standard().Ref(5).BinArray(5, raw).End().Bytes(), Record(4, 2, 300, weapons)},
        {"BinaryArray inline", Standard().BinArray(5, raw).End().Bytes(), Record(4, 2, 300, weapons)},
        {"system class, no library",
         Nrbf().Header(1).Class(1, -1).Ints(4, 2, 300).Ref(2).PrimArray(2, raw).End().Bytes(),
         Record(4, 2, 300, weapons)},
        {"two libraries",
         Nrbf().Header(1).Library(5, "Other").Library(2).Class(1, 2).Ints(4, 2, 300).Null().End().Bytes(),
         Record(4, 2, 300, std::nullopt)},
        {"members in another order",
         Nrbf()
             .Header(1)
             .Library(2)
             .Class(1, 2, reordered)
             .Ref(3)
             .I32(300)
             .I32(4)
             .I32(2)
             .PrimArray(3, raw)
             .End()
             .Bytes(),
         Record(4, 2, 300, weapons)},
    };
}

TEST(NrbfDecode, ReadsEveryFormatterLayout) {
    for (const Layout& layout : FormatterLayouts()) {
        DecodeResult decoded = DecodePlayerData(layout.bytes);
        ASSERT_TRUE(decoded.ok) << layout.name << ": " << decoded.error;
        EXPECT_EQ(decoded.value, layout.expected) << layout.name;
    }
}

TEST(NrbfDecode, RefusesMalformedFilesSayingWhy) {
    const std::vector<uint8_t> raw = {1, 0, 1};
    // Replaces one entry of the standard table. With money placed at index 1, the regular one at
    // index 2 becomes the duplicate.
    auto members = [](int index, Member replacement) {
        std::vector<Member> m = kStandardMembers;
        m[std::size_t(index)] = std::move(replacement);
        return m;
    };
    struct Case {
        std::vector<std::byte> bytes;
        std::string expectedError;
    };
    // Each case should be sound up to the field it is about, or an earlier error would hide the
    // expected one. In the INT32_MAX case the 4 bytes that follow are three entries and the end
    // marker. The prefix 80 80 80 80 10 would mean 0x10 << 28 = 2^32, one more than 32 bits can
    // hold.
    const std::vector<Case> cases = {
        {{}, "file ends where the serialization header should be"},
        {Nrbf().Library(2).Bytes(), "expected the serialization header, found record type 12 (BinaryLibrary)"},
        {Nrbf().Header(1, 2, 0).Bytes(), "format version 2.0"},
        {Nrbf().Header(0).Bytes(), "root id 0"},
        {Nrbf().Header(1).Library(2).Library(2).Bytes(), "library id 2 declared twice"},
        {Nrbf().Header(1).Library(2).U8(3).Bytes(), "found record type 3 (ClassWithMembers)"},
        {Nrbf().Header(1).Library(2).U8(6).Bytes(), "found record type 6 (BinaryObjectString)"},
        {Nrbf().Header(5).Library(2).Class(1, 2).Bytes(), "root id 5 points nowhere: the class record has id 1"},
        {Nrbf().Header(1).Library(2).Class(1, 2, kStandardMembers, "PlayerData").Bytes(), "root class is 'PlayerData'"},
        {Nrbf().Header(1).Library(2).Class(1, 2, {kStandardMembers.begin(), kStandardMembers.end() - 1}).Bytes(),
         "class has 3 members, expected 4"},
        {Nrbf().Header(1).Library(2).Class(1, 2, members(2, {"cash", 0, 8})).Bytes(), "unknown member 'cash'"},
        {Nrbf().Header(1).Library(2).Class(1, 2, members(1, {"money", 0, 8})).Bytes(), "member 'money' listed twice"},
        {Nrbf().Header(1).Library(2).Class(1, 2, members(2, {"money", 0, 9})).Bytes(),
         "member 'money' has primitive type 9"},
        {Nrbf().Header(1).Library(2).Class(1, 2, members(3, {"weaponsUnlocked", 0, 1})).Bytes(),
         "member 'weaponsUnlocked' has binary type 0"},
        {Nrbf().Header(1).Library(2).Class(1, 9).Bytes(), "library id 9, never declared"},
        {Standard().U8(6).Bytes(), "must be a bool array, a reference or null; found record type 6"},
        {Standard().Ref(1).Bytes(), "refers to id 1, which is not a bool array"},
        {Standard().Ref(3).End().Bytes(), "dangling reference"},
        {Standard().Ref(3).PrimArray(4, raw).End().Bytes(), "array id 4 does not match the reference to id 3"},
        {Standard().Ref(3).Null().End().Bytes(), "expected the bool array id 3, found record type 10"},
        {Standard().PrimArray(1, raw).End().Bytes(), "duplicate object id 1"},
        {Standard().PrimArray(3, raw, 8).End().Bytes(), "array of primitive type 8"},
        {Standard().PrimArray(3, {1, 2, 0}).End().Bytes(), "bool array entry 1 is 2"},
        {Standard().U8(15).I32(3).I32(-1).U8(1).End().Bytes(), "negative array length -1"},
        {Standard().U8(15).I32(3).I32(INT32_MAX).U8(1).Bools(raw).End().Bytes(),
         "array of 2147483647 entries, but only 4 bytes follow"},
        {Standard().BinArray(3, raw, 1).End().Bytes(), "BinaryArray of kind 1"},
        {Standard().BinArray(3, raw, 0, 2).End().Bytes(), "BinaryArray of rank 2"},
        {Standard().BinArray(3, raw, 0, 1, 7).End().Bytes(), "BinaryArray elements of binary type 7"},
        {Standard().BinArray(3, raw, 0, 1, 0, 8).End().Bytes(), "BinaryArray of primitive type 8"},
        {Standard().Null().Bytes(), "file ends where MessageEnd should be"},
        {Standard().Null().U8(6).End().Bytes(), "expected MessageEnd, found record type 6"},
        {Standard().Null().End().U8(0).Bytes(), "1 bytes after MessageEnd"},
        {Nrbf().Header(1).U8(12).I32(2).U8(0x80).U8(0x80).U8(0x80).U8(0x80).U8(0x10).Bytes(),
         "bad length prefix of a library name"},
        {Nrbf().Header(1).Library(2, std::string(5000, 'x')).Bytes(), "a library name is 5000 bytes long"},
        {Nrbf().Header(1).U8(12).I32(2).U8(0x7f).Bytes(), "file ends inside a library name"},
    };
    for (const Case& c : cases) {
        DecodeResult decoded = DecodePlayerData(c.bytes);
        EXPECT_FALSE(decoded.ok) << c.expectedError;
        EXPECT_NE(decoded.error.find(c.expectedError), std::string::npos)
            << "expected '" << c.expectedError << "' in '" << decoded.error << "'";
    }
}

TEST(NrbfDecode, ErrorNamesTheByteOffset) {
    auto valid = Standard().Null().End().Bytes();
    auto trailing = valid;
    trailing.push_back(std::byte{0});
    EXPECT_EQ(DecodePlayerData(trailing).error,
              "offset " + std::to_string(valid.size()) + ": 1 bytes after MessageEnd");

    // The class name starts after the header (17), the library record (1 + 4 + 1 + 70) and 1 + 4.
    auto wrongName = Nrbf().Header(1).Library(2).Class(1, 2, kStandardMembers, "Other").Bytes();
    // Searching backwards from position 0 tests for a prefix. 17 + 76 + 5 = 98 is the byte with
    // the name's length, so the error points at the start of the string field, not at its first
    // letter.
    EXPECT_EQ(DecodePlayerData(wrongName).error.rfind("offset 98: ", 0), 0u) << DecodePlayerData(wrongName).error;
}

TEST(NrbfDecode, RefusesEveryTruncation) {
    for (const Layout& layout : FormatterLayouts()) {
        // Starts at 0, so an empty span needs an error text too, and stops before the full size,
        // which is the valid file.
        for (std::size_t length = 0; length < layout.bytes.size(); ++length) {
            DecodeResult decoded = DecodePlayerData(std::span(layout.bytes).first(length));
            EXPECT_FALSE(decoded.ok) << layout.name << " cut to " << length << " bytes";
            EXPECT_FALSE(decoded.error.empty());
        }
    }
}

// Byte flips over valid files: each must be refused with a reason or decode to a record
// that survives its own round trip.
TEST(NrbfDecode, SurvivesDeterministicMutations) {
    // The seed is fixed and the standard defines the sequence of mt19937, so a failure can be
    // repeated. Adding or resizing a layout changes the mutations of those after it.
    std::mt19937 random(20240601);
    int accepted = 0;
    for (const Layout& layout : FormatterLayouts()) {
        for (int round = 0; round < 3000; ++round) {
            std::vector<std::byte> bytes = layout.bytes;
            const int flips = 1 + static_cast<int>(random() % 3);
            for (int i = 0; i < flips; ++i) {
                std::size_t at = random() % bytes.size();
                // About half of the changes put in a random byte, the others toggle a single bit,
                // which keeps the rest of the byte intact. The random byte can equal the old one,
                // so a file may also pass through unchanged.
                bytes[at] = random() % 2 == 0 ? static_cast<std::byte>(random() & 0xff)
                                              : bytes[at] ^ static_cast<std::byte>(1u << (random() % 8));
            }
            DecodeResult decoded = DecodePlayerData(bytes);
            if (!decoded.ok) {
                EXPECT_EQ(decoded.error.rfind("offset ", 0), 0u) << decoded.error;
                continue;
            }
            ++accepted;
            // Ids and the library name of the mutated file are not carried over into the new
            // encoding, so the records are compared and not the bytes.
            DecodeResult again = DecodePlayerData(EncodePlayerData(decoded.value, kLibrary));
            ASSERT_TRUE(again.ok) << again.error;
            EXPECT_EQ(again.value, decoded.value);
        }
    }
    // Flips inside the int values and the library name keep a file valid.
    EXPECT_GT(accepted, 0);
}

}  // namespace
}  // namespace game
