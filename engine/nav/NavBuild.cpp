/*
 * Gets a mesh for an input from a cache file, or bakes it and stores it for the next time. Both
 * entry points take the same path: clamp the settings, hash the input with them, try the file of
 * that hash, and on a miss bake and write. Trouble with the cache is only logged; a failed bake is
 * what makes the result fail.
 */
#include "engine/nav/NavBuild.h"

#include <cstring>

#include "engine/core/Log.h"
#include "engine/nav/NavCache.h"
#include "engine/storage/AtomicFile.h"

namespace engine {

namespace {

// The cached mesh of `hash` when a checked file of it is there (a refused one is logged).
bool ReadCached(const NavInput& input, const NavBakeSettings& settings, const std::filesystem::path& folder,
                const std::filesystem::path& file, std::uint64_t hash, NavMeshData& out) {
    // The cache folder is the game's own: cleaned of dead temporaries, read through no link.
    CleanFolderOnce(folder);
    // The size limit and the refusal of links apply before a byte is decoded.
    ReadFileResult read = ReadWholeFile(file, kNavCacheMaxBytes, Links::Refuse);
    if (read.ok) {
        std::string why;
        // The mesh lies within what it was baked from, give or take a tile and an agent.
        Vec3 min, max;
        // Tiles of 128 cells of 0.25 with an agent of 2 give a margin of 34 units.
        const float margin = float(settings.tileSize) * settings.cellSize + settings.agentHeight;
        // Decoding comes first, because the bounds check relies on sound tiles. If only the bounds
        // check fails, `out` is already filled, so callers must go by the return value.
        if (DecodeNavCache(read.bytes, hash, out, why) &&
            (!input.Bounds(min, max) || CheckNavCacheBounds(out, min, max, margin, why)))
            return true;
        Log("nav: cache " + file.string() + " refused (" + why + "): baking the mesh again");
    } else if (!read.notFound) {
        // A file that is just not there is the normal first run and is not logged.
        Log("nav: cache " + file.string() + " unreadable (" + read.error + "): baking the mesh again");
    }
    return false;
}

void WriteCached(const std::filesystem::path& folder, const std::filesystem::path& file, const NavMeshData& mesh,
                 std::uint64_t hash) {
    // The error code form does not throw: the mesh is already baked, and a failed write must not
    // lose it.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        Log("nav: cannot make the cache folder " + folder.string() + ": " + ec.message());
        return;
    }
    Status written = WriteFileAtomically(file, EncodeNavCache(mesh, hash));
    if (!written.ok) Log("nav: cannot write the cache " + file.string() + ": " + written.error);
}

NavBakeSettings Clamped(const NavBakeSettings& requested) {
    // The key is made from the clamped settings: out-of-range values that clamp alike share a file.
    NavBakeSettings settings = requested;
    std::vector<std::string> clamped;
    ClampNavSettings(settings, clamped);
    for (const std::string& w : clamped) Log(w);
    return settings;
}

}  // namespace

NavBuildResult LoadOrBakeNavMesh(const NavInput& input, const NavBakeSettings& requested,
                                 const std::filesystem::path& folder, int threads) {
    NavBuildResult result;
    const NavBakeSettings settings = Clamped(requested);
    // The hash names the file and is stored inside it too, so changed input or settings lead to
    // another file.
    const std::uint64_t hash = HashNavInput(input, settings);
    // An empty folder leaves the path empty, which turns off both the read and the write.
    const std::filesystem::path file = folder.empty() ? std::filesystem::path() : NavCacheFile(folder, hash);
    if (!file.empty() && ReadCached(input, settings, folder, file, hash, result.mesh)) {
        result.ok = result.fromCache = true;
        return result;
    }
    NavBakeResult baked = BakeNavMesh(input, settings, threads);
    for (const std::string& w : baked.warnings) Log(w);
    if (!baked.ok) {
        result.error = baked.error;
        return result;
    }
    result.mesh = std::move(baked.mesh);
    result.ok = true;
    if (!file.empty()) WriteCached(folder, file, result.mesh, hash);
    return result;
}

NavBuildResult LoadOrBakeNavTiles(const NavInput& input, const NavBakeSettings& requested, const NavGrid& grid,
                                  const std::filesystem::path& folder, int threads) {
    NavBuildResult result;
    const NavBakeSettings settings = Clamped(requested);
    std::uint64_t hash = HashNavInput(input, settings);
    const float origin[2] = {grid.origin.x, grid.origin.z};
    const int block[6] = {grid.columns, grid.rows, grid.firstX, grid.firstY, grid.countX, grid.countY};
    // The hash so far goes in as the start value, so the key covers input, settings, origin and
    // block together. Two blocks baked from equal input thus get different files. The origin's y
    // is left out because the grid does not use it.
    hash = Fnv1a(origin, sizeof origin, hash);
    hash = Fnv1a(block, sizeof block, hash);
    const std::filesystem::path file = folder.empty() ? std::filesystem::path() : NavCacheFile(folder, hash);
    if (!file.empty() && ReadCached(input, settings, folder, file, hash, result.mesh)) {
        result.ok = result.fromCache = true;
        return result;
    }
    NavBakeResult baked = BakeNavTiles(input, settings, grid, threads);
    for (const std::string& w : baked.warnings) Log(w);
    if (!baked.ok) {
        result.error = baked.error;
        return result;
    }
    result.mesh = std::move(baked.mesh);
    result.ok = true;
    if (!file.empty()) WriteCached(folder, file, result.mesh, hash);
    return result;
}

}  // namespace engine
