/*
 * Saves a mesh's painted pictures to a file and loads them back only if every check passes.
 * ImpostorCacheKey hashes what the pictures were painted from, and the key serves both for the
 * file's name and in its header. WriteImpostorCache encodes a row and writes it; ReadImpostorCache
 * has DecodeImpostorCache compare the bytes with the key and size the caller expects. The encoder
 * and the decoder must keep to the same order of fields.
 */
#include "engine/render/ImpostorCache.h"

#include <cstdio>
#include <cstring>

#include "engine/render/Impostors.h"
#include "engine/render/Mesh.h"
#include "engine/core/Fnv1a.h"
#include "engine/render/CacheBytes.h"
#include "engine/storage/AtomicFile.h"

namespace engine {

namespace {

using cache_bytes::Get;
using cache_bytes::Put;

constexpr char kMagic[4] = {'S', 'I', 'M', 'P'};
// A row is kCells pictures of kCell texels a side, twice: far less than this.
constexpr std::size_t kMaxBytes = std::size_t(16) << 20;

// The payload's checksum, a word at a time: a start reads a few megabytes of pictures.
std::uint64_t Checksum(const void* data, std::size_t size, std::uint64_t hash = kFnv1aStart) {
    const auto* p = static_cast<const unsigned char*>(data);
    std::size_t i = 0;
    // Eight bytes cost one xor and one multiply, and the rest goes through Fnv1a: 20 bytes are two
    // words and 4 single bytes. The result is not that of a plain Fnv1a over the same data.
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        hash = (hash ^ word) * 0x100000001b3ull;
    }
    return Fnv1a(p + i, size - i, hash);
}

}  // namespace

// Each hash is seeded with the one before, so a change in an input, or in their order here, gives
// another key and leaves older files unread.
std::uint64_t ImpostorCacheKey(const Mesh& mesh, const ImpostorBox& box, std::string_view bakeSource,
                               std::string_view driver) {
    const std::uint64_t shape = mesh.Hash();
    std::uint64_t h = Fnv1a(&shape, sizeof shape);
    const std::int32_t layout[] = {std::int32_t(kImpostorCacheVersion),
                                   ImpostorSlots::kViews,
                                   ImpostorSlots::kAboveViews,
                                   ImpostorSlots::kCells,
                                   ImpostorSlots::kCell,
                                   mesh.flat ? 1 : 0};
    h = Fnv1a(layout, sizeof layout, h);
    const float frame[] = {box.centre.x,
                           box.centre.y,
                           box.centre.z,
                           box.halfWidth,
                           box.halfHeight,
                           box.depth,
                           ImpostorSlots::kAboveElevation,
                           ImpostorSlots::kMargin};
    h = Fnv1a(frame, sizeof frame, h);
    h = Fnv1a(bakeSource.data(), bakeSource.size(), h);
    return Fnv1a(driver.data(), driver.size(), h);
}

// colors and normals must each hold width × height × 4 bytes, or the decoder will refuse the file.
// The header adds up to 4 + 4 + 8 + 4 + 4 + 8 + 8 = 40 bytes, which kImpostorCacheHeaderBytes must
// follow when a field is added.
std::vector<std::byte> EncodeImpostorCache(const ImpostorRow& row, std::uint64_t key) {
    const std::size_t payload = row.colors.size() + row.normals.size();
    std::vector<std::uint8_t> both(row.colors);
    both.insert(both.end(), row.normals.begin(), row.normals.end());
    const std::uint64_t sum = Checksum(both.data(), both.size());
    std::vector<std::byte> out;
    out.reserve(kImpostorCacheHeaderBytes + payload);
    Put(out, kMagic, 4);
    Put(out, kImpostorCacheVersion);
    Put(out, key);
    Put(out, std::int32_t(row.width));
    Put(out, std::int32_t(row.height));
    Put(out, std::uint64_t(payload));
    Put(out, sum);
    Put(out, row.colors.data(), row.colors.size());
    Put(out, row.normals.data(), row.normals.size());
    return out;
}

// The checks end with the costly one, the checksum, and out is written only after it, so a refused
// file leaves out as it was.
bool DecodeImpostorCache(std::span<const std::byte> bytes, std::uint64_t key, int width, int height, ImpostorRow& out,
                         std::string& why) {
    // Must come before the reads below: Get is given no end and moves p on as it reads, so the
    // header has to be there in full.
    if (bytes.size() < kImpostorCacheHeaderBytes) {
        why = "truncated: " + std::to_string(bytes.size()) + " bytes, shorter than the header";
        return false;
    }
    if (bytes.size() > kMaxBytes) {
        why = "too large: " + std::to_string(bytes.size()) + " bytes";
        return false;
    }
    const std::byte* p = bytes.data();
    if (std::memcmp(p, kMagic, 4) != 0) {
        why = "not a far props' picture cache (bad magic)";
        return false;
    }
    p += 4;
    const auto version = Get<std::uint32_t>(p);
    if (version != kImpostorCacheVersion) {
        why = "format version " + std::to_string(version) + ", not " + std::to_string(kImpostorCacheVersion);
        return false;
    }
    if (Get<std::uint64_t>(p) != key) {
        why = "stale: painted from another mesh, program or driver";
        return false;
    }
    // Declarators are evaluated left to right, so the fields come out in the order they were put.
    const auto w = Get<std::int32_t>(p), h = Get<std::int32_t>(p);
    const auto payload = Get<std::uint64_t>(p), checksum = Get<std::uint64_t>(p);
    if (w != width || h != height) {
        why = "pictures of " + std::to_string(w) + "x" + std::to_string(h) + ", not the " + std::to_string(width) +
              "x" + std::to_string(height) + " of this build";
        return false;
    }
    const std::size_t one = std::size_t(width) * std::size_t(height) * 4;
    const std::size_t left = bytes.size() - kImpostorCacheHeaderBytes;
    // The sizes come from the caller, not the file. For 1600 × 64, one half is 409,600 bytes and
    // exactly 819,200 must follow the header; a short file and extra bytes at the end both fail.
    if (payload != left || left != 2 * one) {
        why = "payload of " + std::to_string(left) + " bytes where " + std::to_string(2 * one) + " are needed";
        return false;
    }
    if (Checksum(p, left) != checksum) {
        why = "checksum mismatch over the payload";
        return false;
    }
    const auto* texels = reinterpret_cast<const std::uint8_t*>(p);
    out.width = width;
    out.height = height;
    out.colors.assign(texels, texels + one);
    out.normals.assign(texels + one, texels + 2 * one);
    return true;
}

bool ReadImpostorCache(const std::filesystem::path& file, std::uint64_t key, int width, int height, ImpostorRow& out,
                       std::string& why) {
    // False with an empty why means there is no file yet, so a reason left from an earlier call
    // must not remain.
    why.clear();
    // The cache folder is the game's own: nothing in it is read through a link.
    CleanFolderOnce(file.parent_path());
    ReadFileResult r = ReadWholeFile(file, kMaxBytes, Links::Refuse);
    if (r.notFound) return false;
    if (!r.ok) {
        why = file.string() + ": " + r.error;
        return false;
    }
    std::string decodeWhy;
    if (DecodeImpostorCache(r.bytes, key, width, height, out, decodeWhy)) return true;
    why = file.string() + ": " + decodeWhy;
    return false;
}

bool WriteImpostorCache(const std::filesystem::path& file, std::uint64_t key, const ImpostorRow& row,
                        std::string& why) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // create_directories also returns false for a folder that already exists, so ec, not its
    // result, tells of failure.
    if (ec) {
        why = file.parent_path().string() + ": cannot create the folder: " + ec.message();
        return false;
    }
    Status s = WriteFileAtomically(file, EncodeImpostorCache(row, key));
    if (!s.ok) why = file.string() + ": " + s.error;
    return s.ok;
}

std::filesystem::path ImpostorCacheFile(const std::filesystem::path& folder, std::uint64_t key) {
    char name[48];
    // Padded with zeros to 16 digits: key 0x2a gives impostor-000000000000002a.pictures, 34
    // characters, which fits in name with its end mark.
    std::snprintf(name, sizeof name, "impostor-%016llx.pictures", static_cast<unsigned long long>(key));
    return folder / name;
}

}  // namespace engine
