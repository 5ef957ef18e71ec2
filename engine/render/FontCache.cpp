/*
 * Saves a built font's tables as one binary file and accepts them back only after checking them.
 * The encoder writes a header with sizes, key and checksum, then a payload of metrics, glyphs,
 * kerning and atlas; the decoder walks the same fields in the same order, so the two must change
 * together. The key both names the file and is stored inside it. Failures are explained in why,
 * except that a file that does not exist leaves it empty.
 */
#include "engine/render/FontCache.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/render/Font.h"
#include "engine/core/Fnv1a.h"
#include "engine/render/CacheBytes.h"
#include "engine/storage/AtomicFile.h"

namespace engine {

namespace {

using cache_bytes::Get;
using cache_bytes::Put;

constexpr char kMagic[4] = {'S', 'F', 'N', 'T'};
// Forty bytes a glyph, written field by field, so the struct's own padding and layout do not
// matter.
constexpr std::size_t kGlyphBytes = 9 * sizeof(float) + sizeof(std::uint32_t);

}  // namespace

std::uint64_t FontCacheKey(std::span<const unsigned char> fontBytes) {
    std::uint64_t h = Fnv1a(fontBytes.data(), fontBytes.size());
    // The settings are hashed on top of the font's hash, so changing the padding or the range of
    // characters leads to a different file. A change to how Build works that alters none of them
    // needs a new kFontCacheVersion, or old atlases would still match.
    const std::int32_t settings[] = {std::int32_t(kFontCacheVersion),
                                     Font::kPadding,
                                     std::int32_t(Font::kBaseSize),
                                     FontTables::kFirst,
                                     FontTables::kCount,
                                     FontTables::kAscii};
    return Fnv1a(settings, sizeof settings, h);
}

std::vector<std::byte> EncodeFontCache(const FontTables& t, std::uint64_t key) {
    std::vector<std::byte> payload;
    // The 8 stands for the two floats of line metrics.
    payload.reserve(8 + kGlyphBytes * t.glyphs.size() + t.kerning.size() * sizeof(float) + t.atlas.size());
    Put(payload, t.ascent);
    Put(payload, t.lineHeight);
    for (const FontGlyph& g : t.glyphs) {
        const float f[9] = {g.x0, g.y0, g.x1, g.y1, g.uv0.x, g.uv0.y, g.uv1.x, g.uv1.y, g.advance};
        Put(payload, f, sizeof f);
        Put(payload, std::uint32_t(g.drawn));
    }
    Put(payload, t.kerning.data(), t.kerning.size() * sizeof(float));
    Put(payload, t.atlas.data(), t.atlas.size());

    // The payload is built before the header because the header carries its size and checksum.
    std::vector<std::byte> out;
    out.reserve(kFontCacheHeaderBytes + payload.size());
    Put(out, kMagic, 4);
    Put(out, kFontCacheVersion);
    Put(out, key);
    Put(out, std::int32_t(t.atlasWidth));
    Put(out, std::int32_t(t.atlasHeight));
    // Counts are written at fixed widths, as size_t differs between platforms and the decoder
    // reads exactly these types.
    Put(out, std::uint32_t(t.glyphs.size()));
    Put(out, std::uint32_t(t.kerning.size()));
    Put(out, std::uint64_t(payload.size()));
    Put(out, Fnv1a(payload.data(), payload.size()));
    Put(out, payload.data(), payload.size());
    return out;
}

// out is assigned only on success, so a rejected file leaves the caller's tables as they were.
// Every failure sets why.
bool DecodeFontCache(std::span<const std::byte> bytes, std::uint64_t key, FontTables& out, std::string& why) {
    // This check comes first because the header fields below are read with no bounds check of
    // their own.
    if (bytes.size() < kFontCacheHeaderBytes) {
        why = "truncated: " + std::to_string(bytes.size()) + " bytes, shorter than the header";
        return false;
    }
    if (bytes.size() > kFontCacheMaxBytes) {
        why = "too large: " + std::to_string(bytes.size()) + " bytes";
        return false;
    }
    const std::byte* p = bytes.data();
    if (std::memcmp(p, kMagic, 4) != 0) {
        why = "not a font cache (bad magic)";
        return false;
    }
    p += 4;
    const auto version = Get<std::uint32_t>(p);
    if (version != kFontCacheVersion) {
        why = "format version " + std::to_string(version) + ", not " + std::to_string(kFontCacheVersion);
        return false;
    }
    if (Get<std::uint64_t>(p) != key) {
        why = "stale: built from another font or other atlas settings";
        return false;
    }
    // Declarators in one declaration are evaluated left to right, so these reads follow the
    // encoder's order.
    const auto width = Get<std::int32_t>(p), height = Get<std::int32_t>(p);
    const auto glyphCount = Get<std::uint32_t>(p), kernCount = Get<std::uint32_t>(p);
    const auto payloadSize = Get<std::uint64_t>(p), checksum = Get<std::uint64_t>(p);
    const std::size_t left = bytes.size() - kFontCacheHeaderBytes;
    if (payloadSize != left) {
        why = "payload of " + std::to_string(left) + " bytes where the header says " + std::to_string(payloadSize);
        return false;
    }
    if (Fnv1a(p, left) != checksum) {
        why = "checksum mismatch over the payload";
        return false;
    }
    constexpr std::uint32_t kKern = FontTables::kAscii * FontTables::kAscii;
    // The limits keep width times height within 16,777,216, so the size sum below cannot overflow.
    // The counts must match exactly because glyphs is a fixed array and kerning is indexed as a
    // full square.
    if (width < 1 || width > 4096 || height < 1 || height > 4096 || glyphCount != FontTables::kCount ||
        kernCount != kKern) {
        why = "atlas of " + std::to_string(width) + "x" + std::to_string(height) + " with " +
              std::to_string(glyphCount) + " glyphs and " + std::to_string(kernCount) +
              " kerning pairs does not fit this build";
        return false;
    }
    // A 1024 by 512 atlas needs 8 + 8960 + 36100 + 524288 = 569356 bytes. Once this equals what is
    // left, the reads below stay inside the buffer.
    const std::size_t expected = 8 + kGlyphBytes * glyphCount + sizeof(float) * kernCount +
                                 std::size_t(width) * std::size_t(height);
    if (left != expected) {
        why = "payload of " + std::to_string(left) + " bytes, not the " + std::to_string(expected) + " its sizes need";
        return false;
    }
    FontTables t;
    t.ascent = Get<float>(p);
    t.lineHeight = Get<float>(p);
    if (!std::isfinite(t.ascent) || !std::isfinite(t.lineHeight) || t.lineHeight <= 0) {
        why = "bad line metrics";
        return false;
    }
    for (std::size_t i = 0; i < t.glyphs.size(); ++i) {
        float f[9];
        std::memcpy(f, p, sizeof f);
        p += sizeof f;
        const auto drawn = Get<std::uint32_t>(p);
        // Entries 4 to 7 are the UVs and must lie in 0..1; the others need only be finite, since
        // offsets from the pen may be negative.
        for (int k = 0; k < 9; ++k)
            if (!std::isfinite(f[k]) || (k >= 4 && k < 8 && (f[k] < 0 || f[k] > 1)) || drawn > 1) {
                why = "glyph " + std::to_string(i) + " has values out of range";
                return false;
            }
        t.glyphs[i] = {f[0], f[1], f[2], f[3], {f[4], f[5]}, {f[6], f[7]}, f[8], drawn == 1};
    }
    t.kerning.resize(kernCount);
    // Copied rather than read in place, because nothing aligns the payload for float.
    std::memcpy(t.kerning.data(), p, sizeof(float) * kernCount);
    p += sizeof(float) * kernCount;
    for (float k : t.kerning)
        if (!std::isfinite(k)) {
            why = "a kerning value is not finite";
            return false;
        }
    t.atlasWidth = width;
    t.atlasHeight = height;
    const auto* atlas = reinterpret_cast<const std::uint8_t*>(p);
    t.atlas.assign(atlas, atlas + std::size_t(width) * std::size_t(height));
    out = std::move(t);
    return true;
}

bool ReadFontCache(const std::filesystem::path& file, std::uint64_t key, FontTables& out, std::string& why) {
    // Load tells a missing file from a bad one by why being empty, so text left from an earlier
    // call must go.
    why.clear();
    // The cache folder is the game's own: nothing in it is read through a link.
    CleanFolderOnce(file.parent_path());
    ReadFileResult r = ReadWholeFile(file, kFontCacheMaxBytes, Links::Refuse);
    if (r.notFound) return false;
    if (!r.ok) {
        why = file.string() + ": " + r.error;
        return false;
    }
    std::string decodeWhy;
    if (DecodeFontCache(r.bytes, key, out, decodeWhy)) return true;
    why = file.string() + ": " + decodeWhy;
    return false;
}

bool WriteFontCache(const std::filesystem::path& file, std::uint64_t key, const FontTables& tables, std::string& why) {
    std::error_code ec;
    // A folder that already exists is not an error here.
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        why = file.parent_path().string() + ": cannot create the folder: " + ec.message();
        return false;
    }
    Status s = WriteFileAtomically(file, EncodeFontCache(tables, key));
    if (!s.ok) why = file.string() + ": " + s.error;
    return s.ok;
}

std::filesystem::path DefaultFontCacheFolder() {
    // A relative XDG_CACHE_HOME is ignored, as the XDG base directory rules ask. Without a usable
    // HOME either, the folder is relative to the working directory.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "sauria";
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".cache" / "sauria";
    return "sauria-cache";
}

std::filesystem::path FontCacheFile(const std::filesystem::path& folder, std::uint64_t key) {
    char name[40];
    // Sixteen zero-padded hex digits give every key a name of the same length, 27 characters plus
    // the terminator, well within the buffer.
    std::snprintf(name, sizeof name, "font-%016llx.atlas", static_cast<unsigned long long>(key));
    return folder / name;
}

}  // namespace engine
