#include "engine/nav/NavBuild.h"

#include <cstring>

#include "engine/core/Log.h"
#include "engine/nav/NavCache.h"
#include "engine/storage/AtomicFile.h"

namespace engine {

NavBuildResult LoadOrBakeNavMesh(const NavInput& input, const NavBakeSettings& requested,
                                 const std::filesystem::path& folder, int threads) {
    NavBuildResult result;
    // The key is made from the clamped settings: out-of-range values that clamp alike share a file.
    NavBakeSettings settings = requested;
    std::vector<std::string> clamped;
    ClampNavSettings(settings, clamped);
    for (const std::string& w : clamped) Log(w);
    const std::uint64_t hash = HashNavInput(input, settings);
    const std::filesystem::path file = folder.empty() ? std::filesystem::path() : NavCacheFile(folder, hash);

    if (!file.empty()) {
        // The cache folder is the game's own: cleaned of dead temporaries, read through no link.
        CleanFolderOnce(folder);
        ReadFileResult read = ReadWholeFile(file, kNavCacheMaxBytes, Links::Refuse);
        if (read.ok) {
            std::string why;
            // The mesh lies within what it was baked from, give or take a tile and an agent.
            Vec3 min, max;
            const float margin = float(settings.tileSize) * settings.cellSize + settings.agentHeight;
            if (DecodeNavCache(read.bytes, hash, result.mesh, why) &&
                (!input.Bounds(min, max) || CheckNavCacheBounds(result.mesh, min, max, margin, why))) {
                result.ok = result.fromCache = true;
                return result;
            }
            Log("nav: cache " + file.string() + " refused (" + why + "): baking the mesh again");
        } else if (!read.notFound) {
            Log("nav: cache " + file.string() + " unreadable (" + read.error + "): baking the mesh again");
        }
    }

    NavBakeResult baked = BakeNavMesh(input, settings, threads);
    for (const std::string& w : baked.warnings) Log(w);
    if (!baked.ok) {
        result.error = baked.error;
        return result;
    }
    result.mesh = std::move(baked.mesh);
    result.ok = true;
    if (file.empty()) return result;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        Log("nav: cannot make the cache folder " + folder.string() + ": " + ec.message());
        return result;
    }
    Status written = WriteFileAtomically(file, EncodeNavCache(result.mesh, hash));
    if (!written.ok) Log("nav: cannot write the cache " + file.string() + ": " + written.error);
    return result;
}

}  // namespace engine
