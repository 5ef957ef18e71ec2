#pragma once
// The navigation mesh cache file: a baked mesh stored under the hash of what it was baked from.
// The reader checks every byte it will hand to Detour before Detour sees any of it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/nav/NavMeshData.h"

namespace engine {

constexpr std::uint32_t kNavCacheVersion = 1;
constexpr std::size_t kNavCacheHeaderBytes = 64;
constexpr std::size_t kNavCacheMaxBytes = std::size_t(256) << 20;

// The file's bytes for a mesh baked from input of hash `inputHash`.
std::vector<std::byte> EncodeNavCache(const NavMeshData& mesh, std::uint64_t inputHash);

// Reads a cache file's bytes; false and why (naming the offset or tile) when they are truncated,
// corrupt, of another format version or of another input than `expectedHash`.
bool DecodeNavCache(std::span<const std::byte> bytes, std::uint64_t expectedHash, NavMeshData& out, std::string& why);

// Checks that a decoded mesh lies where the level is: every tile's bounds and vertices within
// `min`..`max` (world units) widened by `margin`; false and why (naming the tile) otherwise.
// A file can be made to pass every other check with a recomputed checksum.
bool CheckNavCacheBounds(const NavMeshData& mesh, Vec3 min, Vec3 max, float margin, std::string& why);

// Checks one tile's Detour data: header, sizes and every index inside it.
bool CheckNavTile(const NavTileData& tile, int maxPolys, std::string& why);

// $XDG_CACHE_HOME/sauria, else ~/.cache/sauria (relative "sauria-cache" when neither is known).
std::filesystem::path DefaultNavCacheFolder();
std::filesystem::path NavCacheFile(const std::filesystem::path& folder, std::uint64_t inputHash);

}  // namespace engine
