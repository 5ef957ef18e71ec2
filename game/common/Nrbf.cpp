/*
 * Turns a player data record into a .NET binary serialization stream and back. Encoding appends
 * the header, library, class, member values, array and end mark through a Writer. Decoding walks
 * the same sequence with one cursor, and its steps must run in that order, because later ones use
 * the root id, library ids, member order and pending reference that earlier ones stored. The first
 * mismatch ends decoding with a message that names a byte offset. The decoder takes more layouts
 * than the encoder writes: members in another order, a class without a library, and an array
 * written in place.
 */
#include "game/common/Nrbf.h"

#include <array>
#include <string>

namespace game {
namespace {

// Only the records this file can hold; RecordName() knows the others for messages.
enum class RecordType : uint8_t {
    // The numbers are the bytes in the file, written by Writer::Record and compared by the
    // decoder, so changing one breaks existing files.
    Header = 0,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryArray = 7,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ArraySinglePrimitive = 15,
};

// Both enums are also file bytes. In the class record the BinaryType of each member comes first,
// and the PrimitiveType that completes it follows later.
enum class BinaryType : uint8_t { Primitive = 0, SystemClass = 3, Class = 4, PrimitiveArray = 7 };
enum class PrimitiveType : uint8_t { Boolean = 1, Int32 = 8 };

// BinaryArray shape: only a plain one-dimensional array can be a bool[].
constexpr uint8_t kSingleArray = 0;

// Names are short; anything longer is corruption, not a class or library name.
constexpr uint32_t kMaxStringBytes = 4096;

// A member's slot is its index in kMemberNames. The slots are used as plain numbers in
// ReadMemberValues, and the encoder writes its types and values in this order, so reordering the
// names means changing both.
constexpr int kMemberCount = 4;
constexpr int kWeaponsSlot = 3;
constexpr std::array<std::string_view, kMemberCount> kMemberNames = {"currentWeapon", "selectedWeapon", "money",
                                                                     "weaponsUnlocked"};

// The type byte indexes the table, so the names must stay in numeric order: 9 gives "record type 9
// (MemberReference)". A byte of 18 or more gives the number alone.
std::string RecordName(uint8_t type) {
    static constexpr std::array<const char*, 18> kNames = {"SerializationHeader",
                                                           "ClassWithId",
                                                           "SystemClassWithMembers",
                                                           "ClassWithMembers",
                                                           "SystemClassWithMembersAndTypes",
                                                           "ClassWithMembersAndTypes",
                                                           "BinaryObjectString",
                                                           "BinaryArray",
                                                           "MemberPrimitiveTyped",
                                                           "MemberReference",
                                                           "ObjectNull",
                                                           "MessageEnd",
                                                           "BinaryLibrary",
                                                           "ObjectNullMultiple256",
                                                           "ObjectNullMultiple",
                                                           "ArraySinglePrimitive",
                                                           "ArraySingleObject",
                                                           "ArraySingleString"};
    std::string text = "record type " + std::to_string(type);
    if (type < kNames.size()) text += std::string(" (") + kNames[type] + ")";
    return text;
}

// Collects the encoded bytes in memory. It checks no structure: the order of the calls is the
// file's layout.
class Writer {
public:
    void U8(uint8_t value) { mBytes.push_back(static_cast<std::byte>(value)); }
    void Record(RecordType type) { U8(static_cast<uint8_t>(type)); }
    void I32(int32_t value) {
        auto bits = static_cast<uint32_t>(value);
        // Shifting writes the low byte first whatever the machine's own byte order: 300 becomes 2C
        // 01 00 00, and -1 becomes FF FF FF FF.
        for (int shift = 0; shift < 32; shift += 8) U8(static_cast<uint8_t>(bits >> shift));
    }
    // Length-prefixed string: 7 bits of length per byte, low bits first, then UTF-8.
    void String(std::string_view text) {
        auto length = static_cast<uint32_t>(text.size());
        // The high bit of a byte says that another follows. Length 300 gives AC, then 300 >> 7 = 2
        // gives 02; a length below 128 takes one byte, and an empty text is the single byte 0.
        while (length >= 0x80) {
            U8(static_cast<uint8_t>(length | 0x80));
            length >>= 7;
        }
        U8(static_cast<uint8_t>(length));
        for (char c : text) U8(static_cast<uint8_t>(c));
    }
    // Moves the bytes out, so it is the last call on a Writer.
    std::vector<std::byte> Take() { return std::move(mBytes); }

private:
    std::vector<std::byte> mBytes;
};

// Reads one stream from start to end. Every read checks the bytes left before it moves the cursor,
// and a false return means mError is already set, so callers only pass the false on.
class Decoder {
public:
    explicit Decoder(std::span<const std::byte> bytes) : mBytes(bytes) {}

    DecodeResult Run() {
        // The || stops at the first step that fails. That keeps the first message from being
        // overwritten and keeps later steps from reading at a wrong position.
        if (!ReadHeader() || !ReadLibrariesAndClass() || !ReadMemberValues() || !ReadReferencedArray() || !ReadEnd()) {
            return DecodeResult::Failure(mError);
        }
        // The record is moved out and the cursor is left at the end, so a Decoder is good for one
        // Run.
        return DecodeResult::Success(std::move(mRecord));
    }

private:
    // Cannot wrap below zero, because mPos moves only over bytes already checked to be there.
    std::size_t Remaining() const { return mBytes.size() - mPos; }

    // Always returns false, so a check can report and leave in one statement. The offset is passed
    // in because the cursor has often moved past the place to report.
    bool Fail(std::size_t offset, const std::string& message) {
        mError = "offset " + std::to_string(offset) + ": " + message;
        return false;
    }

    bool ReadU8(uint8_t& value, std::string_view what) {
        if (Remaining() < 1) return Fail(mPos, "file ends inside " + std::string(what));
        value = static_cast<uint8_t>(mBytes[mPos++]);
        return true;
    }

    bool ReadI32(int32_t& value, std::string_view what) {
        // A value cut short consumes nothing, so the reported offset is where the value begins.
        if (Remaining() < 4) return Fail(mPos, "file ends inside " + std::string(what));
        uint32_t bits = 0;
        // The cast to uint32_t comes before the shift, so a top byte of 0x80 or more does not
        // shift into the sign of an int.
        for (std::size_t i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(mBytes[mPos + i]) << (8 * i);
        mPos += 4;
        value = static_cast<int32_t>(bits);
        return true;
    }

    bool ReadString(std::string& text, std::string_view what) {
        const std::size_t start = mPos;
        uint32_t length = 0;
        // Needs no bound of its own: a fifth byte above 7 fails, and one of 7 or less has its high
        // bit clear and ends the loop. The largest shift is therefore 28, and the length fits in
        // 31 bits.
        for (int i = 0;; ++i) {
            uint8_t part = 0;
            if (!ReadU8(part, what)) return false;
            // The fifth byte holds the top bits of a 31-bit length and ends the prefix.
            if (i == 4 && part > 0x07) return Fail(start, "bad length prefix of " + std::string(what));
            length |= static_cast<uint32_t>(part & 0x7f) << (7 * i);
            if ((part & 0x80) == 0) break;
        }
        if (length > kMaxStringBytes) {
            return Fail(start, std::string(what) + " is " + std::to_string(length) + " bytes long, over the limit");
        }
        // Compares with the bytes left instead of adding to mPos, so the sum cannot overflow, and
        // does so before the text is copied.
        if (length > Remaining()) return Fail(start, "file ends inside " + std::string(what));
        text.assign(reinterpret_cast<const char*>(mBytes.data() + mPos), length);
        mPos += length;
        return true;
    }

    // Reads a record type byte, remembering where the record starts.
    bool ReadRecordType(uint8_t& type, std::string_view expected) {
        // Taken before the type byte is consumed, so messages about a record point at its first
        // byte. The next record overwrites it, which is why ReadClass and ReadArray copy it first.
        mRecordStart = mPos;
        if (Remaining() < 1) return Fail(mPos, "file ends where " + std::string(expected) + " should be");
        return ReadU8(type, expected);
    }

    bool ReadHeader() {
        uint8_t type = 0;
        if (!ReadRecordType(type, "the serialization header")) return false;
        if (type != static_cast<uint8_t>(RecordType::Header)) {
            return Fail(mRecordStart, "expected the serialization header, found " + RecordName(type));
        }
        int32_t headerId = 0, major = 0, minor = 0;
        if (!ReadI32(mRootId, "the header") || !ReadI32(headerId, "the header")) return false;
        const std::size_t versionAt = mPos;
        if (!ReadI32(major, "the header") || !ReadI32(minor, "the header")) return false;
        // The version is checked before the root id, so a stream of another format version is
        // reported as that, whatever its id holds.
        if (major != 1 || minor != 0) {
            return Fail(versionAt,
                        "format version " + std::to_string(major) + "." + std::to_string(minor) + ", expected 1.0");
        }
        // Offset 1 is where the root id lies, right after the header's type byte at 0.
        if (mRootId == 0) return Fail(1, "root id 0 names no object");
        // headerId only matters for remoting messages; files carry -1 but nothing depends on it.
        return true;
    }

    bool ReadLibrariesAndClass() {
        uint8_t type = 0;
        // Takes any number of library records, even none. The loop ends with the type byte of the
        // first other record already consumed, and the code below judges that byte.
        while (true) {
            if (!ReadRecordType(type, "the root class record")) return false;
            if (type != static_cast<uint8_t>(RecordType::BinaryLibrary)) break;
            int32_t id = 0;
            std::string name;
            if (!ReadI32(id, "a library record") || !ReadString(name, "a library name")) return false;
            for (int32_t known : mLibraryIds) {
                if (known == id) return Fail(mRecordStart, "library id " + std::to_string(id) + " declared twice");
            }
            mLibraryIds.push_back(id);
        }
        // Only this kind of class record ends with a library id, so ReadClass has to know which of
        // the two it is reading.
        const bool withLibrary = type == static_cast<uint8_t>(RecordType::ClassWithMembersAndTypes);
        if (!withLibrary && type != static_cast<uint8_t>(RecordType::SystemClassWithMembersAndTypes)) {
            return Fail(mRecordStart, "expected the root class record with member types, found " + RecordName(type));
        }
        return ReadClass(withLibrary);
    }

    bool ReadClass(bool withLibrary) {
        const std::size_t classStart = mRecordStart;
        int32_t objectId = 0, memberCount = 0;
        std::string className;
        if (!ReadI32(objectId, "the class record")) return false;
        // The class is the first object in the stream, and it has to be the one the header names
        // as root.
        if (objectId != mRootId) {
            return Fail(classStart, "root id " + std::to_string(mRootId) + " points nowhere: the class record has id " +
                                        std::to_string(objectId));
        }
        const std::size_t nameAt = mPos;
        if (!ReadString(className, "the class name")) return false;
        if (className != kPlayerDataClassName) {
            return Fail(nameAt,
                        "root class is '" + className + "', expected '" + std::string(kPlayerDataClassName) + "'");
        }
        const std::size_t countAt = mPos;
        if (!ReadI32(memberCount, "the class record")) return false;
        // The fixed count bounds the loops below and the arrays they fill. Four names, each known
        // and none repeated, also prove that every member is present.
        if (memberCount != kMemberCount) {
            return Fail(countAt, "class has " + std::to_string(memberCount) + " members, expected 4");
        }

        // Maps the file's member order to slots. If "money" is listed first, mWireOrder[0] becomes
        // 2, and the first value read later goes to money.
        for (int i = 0; i < kMemberCount; ++i) {
            const std::size_t at = mPos;
            std::string name;
            if (!ReadString(name, "a member name")) return false;
            int slot = 0;
            while (slot < kMemberCount && kMemberNames[std::size_t(slot)] != name) ++slot;
            if (slot == kMemberCount) return Fail(at, "unknown member '" + name + "'");
            // Looks only at entries before i. The later ones still hold 0, which would pass for
            // slot 0.
            for (int j = 0; j < i; ++j) {
                if (mWireOrder[std::size_t(j)] == slot) return Fail(at, "member '" + name + "' listed twice");
            }
            mWireOrder[std::size_t(i)] = slot;
        }

        // The four binary types stand together, and the four primitive types follow them in the
        // same order, so they need two passes.
        std::array<uint8_t, kMemberCount> binaryTypes{};
        for (uint8_t& binaryType : binaryTypes) {
            if (!ReadU8(binaryType, "the member types")) return false;
        }
        for (int i = 0; i < kMemberCount; ++i) {
            if (!ReadMemberType(binaryTypes[std::size_t(i)], mWireOrder[std::size_t(i)])) return false;
        }

        // A system class record ends here; reading an id now would eat into the member values.
        if (!withLibrary) return true;
        const std::size_t libraryAt = mPos;
        int32_t libraryId = 0;
        if (!ReadI32(libraryId, "the class record")) return false;
        for (int32_t known : mLibraryIds) {
            if (known == libraryId) return true;
        }
        return Fail(libraryAt, "class refers to library id " + std::to_string(libraryId) + ", never declared");
    }

    // Reads a member's additional type info and checks it is the type this member must have.
    bool ReadMemberType(uint8_t binaryType, int slot) {
        const std::size_t at = mPos;
        const std::string member(kMemberNames[std::size_t(slot)]);
        const bool isArray = slot == kWeaponsSlot;
        const auto wanted = isArray ? BinaryType::PrimitiveArray : BinaryType::Primitive;
        // Checked before reading on, because the single byte that follows is the layout of the two
        // wanted types only.
        if (binaryType != static_cast<uint8_t>(wanted)) {
            return Fail(at, "member '" + member + "' has binary type " + std::to_string(binaryType) + ", expected " +
                                (isArray ? "a primitive array (7)" : "a primitive (0)"));
        }
        uint8_t primitive = 0;
        if (!ReadU8(primitive, "the member types")) return false;
        const auto wantedPrimitive = isArray ? PrimitiveType::Boolean : PrimitiveType::Int32;
        if (primitive != static_cast<uint8_t>(wantedPrimitive)) {
            return Fail(at, "member '" + member + "' has primitive type " + std::to_string(primitive) + ", expected " +
                                (isArray ? "Boolean (1)" : "Int32 (8)"));
        }
        return true;
    }

    bool ReadMemberValues() {
        // Values carry no names in the stream; the order of the names in the class record alone
        // tells which is which.
        for (int slot : mWireOrder) {
            if (slot == kWeaponsSlot) {
                if (!ReadArrayMember()) return false;
                continue;
            }
            int32_t value = 0;
            if (!ReadI32(value, "member '" + std::string(kMemberNames[std::size_t(slot)]) + "'")) return false;
            if (slot == 0) mRecord.currentWeapon = value;
            if (slot == 1) mRecord.selectedWeapon = value;
            if (slot == 2) mRecord.money = value;
        }
        return true;
    }

    // The array member is null, a reference to an array written later, or the array itself.
    bool ReadArrayMember() {
        uint8_t type = 0;
        if (!ReadRecordType(type, "member 'weaponsUnlocked'")) return false;
        switch (static_cast<RecordType>(type)) {
            // Null leaves the optional empty, which differs from an array of length 0: that gives
            // a list with no entries.
            case RecordType::ObjectNull: mRecord.weaponsUnlocked.reset(); return true;
            case RecordType::MemberReference:
                // Only the id is kept here. The array comes after all member values, and reading
                // goes on with the next member until ReadReferencedArray fetches it.
                if (!ReadI32(mPendingRef, "a member reference")) return false;
                if (mPendingRef == mRootId || mPendingRef == 0) {
                    return Fail(mRecordStart, "member 'weaponsUnlocked' refers to id " + std::to_string(mPendingRef) +
                                                  ", which is not a bool array");
                }
                mHasPendingRef = true;
                return true;
            case RecordType::ArraySinglePrimitive:
            // An array written in place has its type byte consumed already, and mRecordStart still
            // marks it, as ReadArray expects.
            case RecordType::BinaryArray: return ReadArray(type);
            default:
                return Fail(mRecordStart, "member 'weaponsUnlocked' must be a bool array, a reference or null; found " +
                                              RecordName(type));
        }
    }

    bool ReadReferencedArray() {
        // A null or an array in place leaves nothing to fetch, and the next record must then be
        // MessageEnd.
        if (!mHasPendingRef) return true;
        uint8_t type = 0;
        const std::string expected = "the bool array id " + std::to_string(mPendingRef);
        if (!ReadRecordType(type, expected)) return false;
        // Told apart from other wrong records so that the message names the reference that no
        // array answers.
        if (type == static_cast<uint8_t>(RecordType::MessageEnd)) {
            return Fail(mRecordStart, "dangling reference: " + expected + " is never written");
        }
        if (type != static_cast<uint8_t>(RecordType::ArraySinglePrimitive) &&
            type != static_cast<uint8_t>(RecordType::BinaryArray)) {
            return Fail(mRecordStart, "expected " + expected + ", found " + RecordName(type));
        }
        return ReadArray(type);
    }

    // Expects the type byte already read. After the id, ArraySinglePrimitive holds length,
    // primitive type and entries; BinaryArray holds kind, rank, length, binary type, primitive
    // type and entries. The two checks on BinaryArray sit on either side of the length for that
    // reason.
    bool ReadArray(uint8_t type) {
        const std::size_t start = mRecordStart;
        int32_t objectId = 0, length = 0;
        if (!ReadI32(objectId, "an array record")) return false;
        if (objectId == mRootId) return Fail(start, "duplicate object id " + std::to_string(objectId));
        // For a referenced array the id must be the one remembered. An array in place has no
        // reference to match, so any id but 0 and the root's will do.
        if (mHasPendingRef && objectId != mPendingRef) {
            return Fail(start, "array id " + std::to_string(objectId) + " does not match the reference to id " +
                                   std::to_string(mPendingRef));
        }
        if (objectId == 0) return Fail(start, "array has object id 0");

        if (type == static_cast<uint8_t>(RecordType::BinaryArray) && !ReadBinaryArrayShape(start)) return false;
        const std::size_t lengthAt = mPos;
        if (!ReadI32(length, "an array record")) return false;
        // Refused before the casts to size_t below, where -1 would turn into a huge count.
        if (length < 0) return Fail(lengthAt, "negative array length " + std::to_string(length));
        if (type == static_cast<uint8_t>(RecordType::BinaryArray) && !ReadBinaryArrayElementType()) return false;
        if (type == static_cast<uint8_t>(RecordType::ArraySinglePrimitive)) {
            const std::size_t typeAt = mPos;
            uint8_t primitive = 0;
            if (!ReadU8(primitive, "an array record")) return false;
            if (primitive != static_cast<uint8_t>(PrimitiveType::Boolean)) {
                return Fail(typeAt, "array of primitive type " + std::to_string(primitive) + ", expected Boolean (1)");
            }
        }

        // One byte per entry: check the bytes are there before allocating.
        if (static_cast<std::size_t>(length) > Remaining()) {
            return Fail(lengthAt, "array of " + std::to_string(length) + " entries, but only " +
                                      std::to_string(Remaining()) + " bytes follow");
        }
        std::vector<bool> values(static_cast<std::size_t>(length));
        // The length was compared with the bytes left, so the entries are read without a check for
        // each.
        for (std::size_t i = 0; i < values.size(); ++i) {
            auto byte = static_cast<uint8_t>(mBytes[mPos]);
            // Only 0 and 1 are taken; another value is reported at its own byte instead of being
            // read as true.
            if (byte > 1) return Fail(mPos, "bool array entry " + std::to_string(i) + " is " + std::to_string(byte));
            values[i] = byte == 1;
            ++mPos;
        }
        // Stored only once every entry has passed.
        mRecord.weaponsUnlocked = std::move(values);
        return true;
    }

    // BinaryArray: kind and rank come before the length.
    bool ReadBinaryArrayShape(std::size_t start) {
        uint8_t kind = 0;
        int32_t rank = 0;
        if (!ReadU8(kind, "an array record")) return false;
        // Kind 0 has no lower bounds after the rank, so with rank 1 exactly one length follows,
        // which ReadArray reads.
        if (kind != kSingleArray) {
            return Fail(start, "BinaryArray of kind " + std::to_string(kind) + ", expected single-dimensional (0)");
        }
        const std::size_t rankAt = mPos;
        if (!ReadI32(rank, "an array record")) return false;
        if (rank != 1) return Fail(rankAt, "BinaryArray of rank " + std::to_string(rank) + ", expected 1");
        return true;
    }

    // BinaryArray: the element type follows the length.
    bool ReadBinaryArrayElementType() {
        const std::size_t at = mPos;
        uint8_t binaryType = 0, primitive = 0;
        if (!ReadU8(binaryType, "an array record")) return false;
        // The primitive type byte is read only after this check, since it belongs to primitive
        // elements.
        if (binaryType != static_cast<uint8_t>(BinaryType::Primitive)) {
            return Fail(
                at, "BinaryArray elements of binary type " + std::to_string(binaryType) + ", expected a primitive (0)");
        }
        if (!ReadU8(primitive, "an array record")) return false;
        if (primitive != static_cast<uint8_t>(PrimitiveType::Boolean)) {
            return Fail(at, "BinaryArray of primitive type " + std::to_string(primitive) + ", expected Boolean (1)");
        }
        return true;
    }

    // Our files are written whole, so bytes after MessageEnd mean damage or a foreign file.
    bool ReadEnd() {
        uint8_t type = 0;
        if (!ReadRecordType(type, "MessageEnd")) return false;
        if (type != static_cast<uint8_t>(RecordType::MessageEnd)) {
            return Fail(mRecordStart, "expected MessageEnd, found " + RecordName(type));
        }
        // The only step that looks at the total size; the others ask just whether enough bytes are
        // left.
        if (Remaining() != 0) return Fail(mPos, std::to_string(Remaining()) + " bytes after MessageEnd");
        return true;
    }

    // A view, not a copy: the caller's bytes must stay alive until Run returns. The result holds
    // its own data.
    std::span<const std::byte> mBytes;
    std::size_t mPos = 0;
    std::size_t mRecordStart = 0;
    // Set by Fail alone, and used only when a step returned false.
    std::string mError;
    int32_t mRootId = 0;
    // Ids declared before the class; the class may refer only to one of these.
    std::vector<int32_t> mLibraryIds;
    // Slot of each member by its place in the file; filled by ReadClass, used by ReadMemberValues.
    std::array<int, kMemberCount> mWireOrder{};
    // Set when the array member was a reference. It makes ReadReferencedArray read one more record
    // and ReadArray compare ids with mPendingRef, which has no meaning while this is false.
    bool mHasPendingRef = false;
    int32_t mPendingRef = 0;
    PlayerDataRecord mRecord;
};

}  // namespace

// Produces the one layout used for writing: a class with a library, members in slot order, and the
// array after the class. What it writes must stay within what the Decoder accepts.
std::vector<std::byte> EncodePlayerData(const PlayerDataRecord& record, std::string_view libraryName) {
    // The ids tie the records together: the header names 1 as root, the class points to library 2,
    // and the array member to object 3. They must differ from each other, and the decoder refuses
    // 0 for the root and the array.
    constexpr int32_t kRootId = 1, kLibraryId = 2, kArrayId = 3;
    Writer out;
    out.Record(RecordType::Header);
    out.I32(kRootId);
    out.I32(-1);  // no remoting headers
    out.I32(1);
    out.I32(0);

    out.Record(RecordType::BinaryLibrary);
    out.I32(kLibraryId);
    out.String(libraryName);

    out.Record(RecordType::ClassWithMembersAndTypes);
    out.I32(kRootId);
    out.String(kPlayerDataClassName);
    out.I32(kMemberCount);
    for (std::string_view name : kMemberNames) out.String(name);
    // Three integers and then the array, matching kMemberNames. All binary types go out before the
    // primitive types, as ReadClass reads them.
    for (int i = 0; i < 3; ++i) out.U8(static_cast<uint8_t>(BinaryType::Primitive));
    out.U8(static_cast<uint8_t>(BinaryType::PrimitiveArray));
    for (int i = 0; i < 3; ++i) out.U8(static_cast<uint8_t>(PrimitiveType::Int32));
    out.U8(static_cast<uint8_t>(PrimitiveType::Boolean));
    out.I32(kLibraryId);

    // From here on the bytes are values without names, so their order must be that of the names
    // above.
    out.I32(record.currentWeapon);
    out.I32(record.selectedWeapon);
    out.I32(record.money);
    if (!record.weaponsUnlocked) {
        out.Record(RecordType::ObjectNull);
    } else {
        // The reference ends the member values because the array is the last member, so the array
        // record can follow at once. A member added after it would have to be written between the
        // two.
        out.Record(RecordType::MemberReference);
        out.I32(kArrayId);
        out.Record(RecordType::ArraySinglePrimitive);
        out.I32(kArrayId);
        // For {true, false, true} this writes the length 03 00 00 00, then the type 01, then the
        // entries 01 00 01. An empty list has length 0 and no entries.
        out.I32(static_cast<int32_t>(record.weaponsUnlocked->size()));
        out.U8(static_cast<uint8_t>(PrimitiveType::Boolean));
        for (bool unlocked : *record.weaponsUnlocked) out.U8(unlocked ? 1 : 0);
    }
    // Has to be the last byte, since the decoder refuses anything after it.
    out.Record(RecordType::MessageEnd);
    return out.Take();
}

// Each call gets a fresh Decoder, so no cursor, id or error carries over from an earlier stream.
DecodeResult DecodePlayerData(std::span<const std::byte> bytes) { return Decoder(bytes).Run(); }

}  // namespace game
