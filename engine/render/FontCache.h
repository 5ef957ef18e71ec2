#pragma once
// The font atlas cache file: a built signed-distance atlas stored under a hash of what it was built
// from (the font's bytes, the atlas size, padding and glyph set), so that a start skips the build.
// Every size and the checksum are checked before any of it is used.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct FontTables;

constexpr std::uint32_t kFontCacheVersion = 1;
constexpr std::size_t kFontCacheHeaderBytes = 48;
constexpr std::size_t kFontCacheMaxBytes = std::size_t(16) << 20;

// The key of an atlas built from `fontBytes` with this build's atlas settings.
std::uint64_t FontCacheKey(std::span<const unsigned char> fontBytes);

std::vector<std::byte> EncodeFontCache(const FontTables& tables, std::uint64_t key);
// False and why when the bytes are truncated, corrupt, of another version or of another key.
bool DecodeFontCache(std::span<const std::byte> bytes, std::uint64_t key, FontTables& out, std::string& why);

// Reads and decodes a cache file; false with an empty `why` when there is no file yet.
bool ReadFontCache(const std::filesystem::path& file, std::uint64_t key, FontTables& out, std::string& why);
// Writes the file atomically, creating its folder; false and why when it cannot.
bool WriteFontCache(const std::filesystem::path& file, std::uint64_t key, const FontTables& tables, std::string& why);

// $XDG_CACHE_HOME/sauria, else ~/.cache/sauria (relative "sauria-cache" when neither is known).
std::filesystem::path DefaultFontCacheFolder();
std::filesystem::path FontCacheFile(const std::filesystem::path& folder, std::uint64_t key);

}  // namespace engine
