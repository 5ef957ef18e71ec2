#pragma once
// The far props' pictures kept in the cache folder (beside the font atlases and the navigation
// meshes): one file per mesh holding its painted row of colours and normals, under a hash of what
// the picture was painted from (the mesh's data and box, the atlas layout, the painting program and
// the driver that ran it), so that a start skips painting. Sizes, key and checksum are checked
// before any of it is used.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Mesh;
struct ImpostorBox;

constexpr std::uint32_t kImpostorCacheVersion = 1;
constexpr std::size_t kImpostorCacheHeaderBytes = 40;

// A slot's row as painted: colours then normals, each `width` × `height` RGBA texels, bottom row
// first (as the driver reads them back).
struct ImpostorRow {
    int width = 0, height = 0;
    std::vector<std::uint8_t> colors, normals;
};

// The key of `mesh`'s pictures framed by `box`, painted by the program of `bakeSource` on the driver
// named `driver` (vendor, renderer and version), at the atlas's layout.
std::uint64_t ImpostorCacheKey(const Mesh& mesh, const ImpostorBox& box, std::string_view bakeSource,
                               std::string_view driver);

std::vector<std::byte> EncodeImpostorCache(const ImpostorRow& row, std::uint64_t key);
// False and why when the bytes are truncated, corrupt, of another version, of another key or of
// another size than `width` × `height`.
bool DecodeImpostorCache(std::span<const std::byte> bytes, std::uint64_t key, int width, int height, ImpostorRow& out,
                         std::string& why);

// Reads and decodes a cache file; false with an empty `why` when there is no file yet.
bool ReadImpostorCache(const std::filesystem::path& file, std::uint64_t key, int width, int height, ImpostorRow& out,
                       std::string& why);
// Writes the file atomically, creating its folder; false and why when it cannot.
bool WriteImpostorCache(const std::filesystem::path& file, std::uint64_t key, const ImpostorRow& row, std::string& why);

std::filesystem::path ImpostorCacheFile(const std::filesystem::path& folder, std::uint64_t key);

}  // namespace engine
