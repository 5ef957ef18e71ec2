// Feeds bytes to the navigation cache reader, and what it accepts to Detour and a few queries.
// The first byte chooses whether the header's hash, size and checksum are made to match, so
// that the checks behind them are reached as well.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/nav/NavCache.h"
#include "engine/nav/NavInput.h"
#include "engine/nav/NavMesh.h"

namespace {
constexpr std::uint64_t kHash = 0x5eed5eed5eed5eedull;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const bool seal = data[0] & 1;
    std::vector<std::byte> bytes(size - 1);
    if (size > 1) std::memcpy(bytes.data(), data + 1, size - 1);
    if (seal && bytes.size() >= engine::kNavCacheHeaderBytes) {
        const std::uint64_t payload = bytes.size() - engine::kNavCacheHeaderBytes;
        const std::uint64_t sum = engine::Fnv1a(bytes.data() + engine::kNavCacheHeaderBytes, payload);
        std::memcpy(bytes.data() + 8, &kHash, 8);
        std::memcpy(bytes.data() + 48, &payload, 8);
        std::memcpy(bytes.data() + 56, &sum, 8);
    }
    engine::NavMeshData mesh;
    std::string why;
    if (!engine::DecodeNavCache(bytes, kHash, mesh, why)) return 0;
    engine::NavMesh nav;
    if (!nav.Build(mesh, why)) return 0;
    engine::Vec3 p{mesh.origin[0] + mesh.tileWidth * 0.5f, mesh.origin[1], mesh.origin[2] + mesh.tileHeight * 0.5f};
    engine::Vec3 found;
    nav.SamplePosition(p, 50, found);
    std::vector<engine::Vec3> corners;
    nav.FindPath(p, p + engine::Vec3{mesh.tileWidth, 0, mesh.tileHeight}, corners);
    nav.Edges(corners);
    return 0;
}
