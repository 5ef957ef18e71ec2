/*
 * Turns a baked mesh into one block of bytes and back. The block is a header, then each tile with
 * its place and size, and the header carries the input's hash and a checksum of the rest. Decoding
 * goes from cheap tests to costly ones and hands the mesh over only when every tile has passed
 * CheckNavTile. CheckNavCacheBounds reads the tiles by their own headers, so it must come after
 * that.
 */
#include "engine/nav/NavCache.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <tuple>

#include <recastnavigation/DetourNavMesh.h>

#include "engine/nav/NavInput.h"

namespace engine {

namespace {

constexpr char kMagic[4] = {'S', 'N', 'A', 'V'};

// The cache is read on the machine kind that wrote it: values are stored in the host's order.
class Writer {
public:
    explicit Writer(std::vector<std::byte>& out) : mOut(out) {}
    // Copies the value as it lies in memory, so the type is the format: callers cast plain ints
    // and sizes to a fixed width first.
    template <class T>
    void Put(const T& v) {
        Bytes(&v, sizeof(T));
    }
    void Bytes(const void* data, std::size_t n) {
        // An empty vector may give a null pointer, which memcpy must not get even for zero bytes.
        if (n == 0) return;
        const std::size_t at = mOut.size();
        mOut.resize(at + n);
        std::memcpy(mOut.data() + at, data, n);
    }

private:
    std::vector<std::byte>& mOut;
};

// A cursor over bytes it does not own; they must outlive it. `mAt` must stay within the size, or
// Left would wrap round to a huge number.
class Reader {
public:
    explicit Reader(std::span<const std::byte> in) : mIn(in) {}
    template <class T>
    bool Get(T& v) {
        // Compares with what is left instead of adding to `mAt`, so it cannot overflow. On failure
        // neither v nor the cursor changes.
        if (mIn.size() - mAt < sizeof(T)) return false;
        std::memcpy(&v, mIn.data() + mAt, sizeof(T));
        mAt += sizeof(T);
        return true;
    }
    std::size_t At() const { return mAt; }
    std::size_t Left() const { return mIn.size() - mAt; }
    const std::byte* Here() const { return mIn.data() + mAt; }
    // Unchecked: the caller compares n with Left first.
    void Skip(std::size_t n) { mAt += n; }

private:
    std::span<const std::byte> mIn;
    std::size_t mAt = 0;
};

// Detour pads each section of a tile to 4 bytes: 5 becomes 8, and 8 stays 8.
constexpr std::size_t Align4(std::size_t n) { return (n + 3) & ~std::size_t(3); }

bool Finite(const float* v, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

// The bits needed to number n things: 1024 needs 10 and 1025 needs 11. The caller limits n first,
// so the shift cannot overflow.
int BitsFor(int n) {
    int bits = 0;
    while ((1 << bits) < n) ++bits;
    return bits;
}

}  // namespace

// The payload is built first, because the header holds its size and checksum.
std::vector<std::byte> EncodeNavCache(const NavMeshData& mesh, std::uint64_t inputHash) {
    std::vector<std::byte> payload;
    Writer p(payload);
    for (const NavTileData& t : mesh.tiles) {
        p.Put(std::int32_t(t.x));
        p.Put(std::int32_t(t.y));
        // The size goes ahead of the bytes, so the reader can test it against what is left before
        // copying.
        p.Put(std::uint32_t(t.bytes.size()));
        p.Bytes(t.bytes.data(), t.bytes.size());
    }
    std::vector<std::byte> out;
    out.reserve(kNavCacheHeaderBytes + payload.size());
    Writer w(out);
    // DecodeNavCache reads these fields in this same order. A change to them needs a new
    // kNavCacheVersion, or files already written would be read with the wrong layout.
    w.Bytes(kMagic, 4);
    w.Put(kNavCacheVersion);
    w.Put(inputHash);
    for (float f : mesh.origin) w.Put(f);
    w.Put(mesh.tileWidth);
    w.Put(mesh.tileHeight);
    w.Put(std::int32_t(mesh.maxTiles));
    w.Put(std::int32_t(mesh.maxPolys));
    w.Put(std::uint32_t(mesh.tiles.size()));
    w.Put(std::uint64_t(payload.size()));
    w.Put(Fnv1a(payload.data(), payload.size()));
    w.Bytes(payload.data(), payload.size());
    return out;
}

bool DecodeNavCache(std::span<const std::byte> bytes, std::uint64_t expectedHash, NavMeshData& out, std::string& why) {
    // With a whole header there, the reads of its fields below cannot run short, which is why
    // their results are not tested.
    if (bytes.size() < kNavCacheHeaderBytes) {
        why = "truncated: " + std::to_string(bytes.size()) + " bytes, shorter than the header";
        return false;
    }
    if (bytes.size() > kNavCacheMaxBytes) {
        why = "too large: " + std::to_string(bytes.size()) + " bytes";
        return false;
    }
    Reader r(bytes);
    char magic[4];
    std::memcpy(magic, r.Here(), 4);
    r.Skip(4);
    if (std::memcmp(magic, kMagic, 4) != 0) {
        why = "not a navigation cache (bad magic)";
        return false;
    }
    std::uint32_t version = 0, tileCount = 0;
    std::uint64_t hash = 0, payloadSize = 0, checksum = 0;
    std::int32_t maxTiles = 0, maxPolys = 0;
    NavMeshData m;
    r.Get(version);
    // Tested before the other fields, since their layout depends on the version.
    if (version != kNavCacheVersion) {
        why = "format version " + std::to_string(version) + ", not " + std::to_string(kNavCacheVersion);
        return false;
    }
    r.Get(hash);
    if (hash != expectedHash) {
        why = "stale: baked from other input or settings";
        return false;
    }
    for (float& f : m.origin) r.Get(f);
    r.Get(m.tileWidth);
    r.Get(m.tileHeight);
    r.Get(maxTiles);
    r.Get(maxPolys);
    r.Get(tileCount);
    r.Get(payloadSize);
    r.Get(checksum);
    // Must match exactly: a file cut short and one with bytes added are both refused.
    if (payloadSize != r.Left()) {
        why = "payload of " + std::to_string(r.Left()) + " bytes where the header says " + std::to_string(payloadSize);
        return false;
    }
    // Covers the payload only, so the header's own values are tested one by one below.
    if (Fnv1a(r.Here(), r.Left()) != checksum) {
        why = "checksum mismatch over the payload";
        return false;
    }
    if (!Finite(m.origin, 3) || !std::isfinite(m.tileWidth) || !std::isfinite(m.tileHeight) || m.tileWidth <= 0 ||
        m.tileHeight <= 0) {
        why = "bad tiling in the header";
        return false;
    }
    // Detour packs salt, tile and polygon into 32 bits and wants at least 10 for the salt, which
    // leaves 22. 4096 tiles (12 bits) with 1024 polygons (10 bits) just fit; 4097 tiles need 13
    // and are refused. The ranges are tested first to keep BitsFor within its limits.
    if (maxTiles < 1 || maxTiles > (1 << 22) || maxPolys < 1 || maxPolys > (1 << 22) ||
        BitsFor(maxTiles) + BitsFor(maxPolys) > 22) {
        why = "tile and polygon limits " + std::to_string(maxTiles) + " and " + std::to_string(maxPolys) +
              " do not fit a 32-bit polygon reference";
        return false;
    }
    // Comes before the resize below, so a wrong count cannot ask for memory beyond the tile limit.
    if (tileCount > std::uint32_t(maxTiles)) {
        why = std::to_string(tileCount) + " tiles, more than the limit " + std::to_string(maxTiles);
        return false;
    }
    m.maxTiles = maxTiles;
    m.maxPolys = maxPolys;
    // Column and row are enough to tell tiles apart, as CheckNavTile accepts layer 0 only.
    std::set<std::pair<int, int>> seen;
    m.tiles.resize(tileCount);
    for (std::uint32_t i = 0; i < tileCount; ++i) {
        const std::size_t at = r.At();
        std::int32_t x = 0, y = 0;
        std::uint32_t size = 0;
        // The order matters: `size` is compared with what is left only after its own bytes have
        // been read. The copy and the Skip below depend on this test.
        if (!r.Get(x) || !r.Get(y) || !r.Get(size) || size > r.Left()) {
            why = "tile " + std::to_string(i) + " at byte " + std::to_string(at) + " runs past the end";
            return false;
        }
        NavTileData& t = m.tiles[i];
        t.x = x;
        t.y = y;
        const auto* data = reinterpret_cast<const unsigned char*>(r.Here());
        t.bytes.assign(data, data + size);
        r.Skip(size);
        if (!seen.insert({x, y}).second) {
            why = "tile " + std::to_string(x) + "," + std::to_string(y) + " appears twice";
            return false;
        }
        std::string tileWhy;
        if (!CheckNavTile(t, maxPolys, tileWhy)) {
            why = "tile " + std::to_string(i) + " at byte " + std::to_string(at) + ": " + tileWhy;
            return false;
        }
    }
    // The payload had the right length, but the tiles used less of it, so the tile count does not
    // match.
    if (r.Left() != 0) {
        why = std::to_string(r.Left()) + " bytes after the last tile";
        return false;
    }
    // The one place `out` is written; after a refusal the caller's mesh is as it was.
    out = std::move(m);
    return true;
}

// Follows a tile through Detour's layout and tests the counts and indices that lead from one
// section to another. Detour itself looks at little more than magic and version when a tile is
// added, then uses the rest as pointers and indices. `why` is set only on a refusal.
bool CheckNavTile(const NavTileData& tile, int maxPolys, std::string& why) {
    const std::size_t size = tile.bytes.size();
    if (size < sizeof(dtMeshHeader)) {
        why = "shorter than a tile header";
        return false;
    }
    dtMeshHeader h;
    std::memcpy(&h, tile.bytes.data(), sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) {
        why = "bad tile magic or version";
        return false;
    }
    // The place is stored twice, in the cache's record and in Detour's header, and the two must
    // agree. Layer 0 is the one BakeTile writes.
    if (h.x != tile.x || h.y != tile.y || h.layer != 0) {
        why = "tile header names another place";
        return false;
    }
    // Bounding each count first keeps the sums and products below, such as vertCount * 3 in an
    // int, from overflowing.
    constexpr int kMaxCount = 1 << 20;
    for (int c : {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount, h.detailTriCount,
                  h.bvNodeCount, h.offMeshConCount})
        if (c < 0 || c > kMaxCount) {
            why = "a count out of range";
            return false;
        }
    // Ground polygons come first and off-mesh ones from offMeshBase on, one for each link: 12
    // polygons with base 10 need 2 links. Keeping the detail meshes within the base also keeps the
    // later index into `polyVerts` in range.
    if (h.polyCount > maxPolys || h.offMeshBase < 0 || h.offMeshBase > h.polyCount ||
        h.offMeshConCount != h.polyCount - h.offMeshBase || h.detailMeshCount > h.offMeshBase) {
        why = "polygon counts do not agree";
        return false;
    }
    const std::size_t expected = Align4(sizeof(dtMeshHeader)) + Align4(sizeof(float) * 3 * std::size_t(h.vertCount)) +
                                 Align4(sizeof(dtPoly) * std::size_t(h.polyCount)) +
                                 Align4(sizeof(dtLink) * std::size_t(h.maxLinkCount)) +
                                 Align4(sizeof(dtPolyDetail) * std::size_t(h.detailMeshCount)) +
                                 Align4(sizeof(float) * 3 * std::size_t(h.detailVertCount)) +
                                 Align4(4 * std::size_t(h.detailTriCount)) +
                                 Align4(sizeof(dtBVNode) * std::size_t(h.bvNodeCount)) +
                                 Align4(sizeof(dtOffMeshConnection) * std::size_t(h.offMeshConCount));
    // An exact match means that every section lies within the bytes, so the pointers taken below
    // need no test of their own.
    if (expected != size) {
        why = std::to_string(size) + " bytes where its header adds up to " + std::to_string(expected);
        return false;
    }
    if (!Finite(h.bmin, 3) || !Finite(h.bmax, 3) || !std::isfinite(h.bvQuantFactor)) {
        why = "bad tile bounds";
        return false;
    }

    // The sections, in Detour's order; copied out because the bytes need not be aligned here.
    std::size_t at = Align4(sizeof(dtMeshHeader));
    // Returns where the next section starts and moves past it, so the calls must follow the
    // layout.
    auto section = [&](std::size_t elem, int count) {
        std::size_t start = at;
        at += Align4(elem * std::size_t(count));
        return tile.bytes.data() + start;
    };
    const unsigned char* verts = section(sizeof(float) * 3, h.vertCount);
    const unsigned char* polys = section(sizeof(dtPoly), h.polyCount);
    // Called only to step over the links, which Detour fills in itself when the tile is added.
    section(sizeof(dtLink), h.maxLinkCount);
    const unsigned char* details = section(sizeof(dtPolyDetail), h.detailMeshCount);
    const unsigned char* detailVerts = section(sizeof(float) * 3, h.detailVertCount);
    const unsigned char* detailTris = section(4, h.detailTriCount);
    const unsigned char* nodes = section(sizeof(dtBVNode), h.bvNodeCount);
    const unsigned char* cons = section(sizeof(dtOffMeshConnection), h.offMeshConCount);

    for (int i = 0; i < h.vertCount * 3; ++i) {
        float f;
        std::memcpy(&f, verts + std::size_t(i) * 4, 4);
        if (!std::isfinite(f)) {
            why = "a vertex is not a number";
            return false;
        }
    }
    for (int i = 0; i < h.detailVertCount * 3; ++i) {
        float f;
        std::memcpy(&f, detailVerts + std::size_t(i) * 4, 4);
        if (!std::isfinite(f)) {
            why = "a detail vertex is not a number";
            return false;
        }
    }
    // Vertex count of each polygon, kept for the test of the detail triangles.
    std::vector<int> polyVerts(std::size_t(h.polyCount));
    for (int i = 0; i < h.polyCount; ++i) {
        dtPoly p;
        std::memcpy(&p, polys + std::size_t(i) * sizeof(dtPoly), sizeof p);
        const bool offMesh = p.getType() == DT_POLYTYPE_OFFMESH_CONNECTION;
        // The type must fit the polygon's side of offMeshBase. The upper limit also keeps the loop
        // below inside the fixed arrays `verts` and `neis`.
        if (offMesh != (i >= h.offMeshBase) || p.vertCount > DT_VERTS_PER_POLYGON || p.vertCount < (offMesh ? 2 : 3)) {
            why = "polygon " + std::to_string(i) + " has a bad type or vertex count";
            return false;
        }
        for (int j = 0; j < p.vertCount; ++j) {
            // 0 is an edge without a neighbour, DT_EXT_LINK marks an edge toward another tile, and
            // any other value is a polygon number plus one. With 10 polygons, 10 names the last
            // and 11 is refused.
            const int nei = p.neis[j];
            const bool neiOk = (nei & DT_EXT_LINK) || nei == 0 || nei - 1 < h.polyCount;
            if (p.verts[j] >= h.vertCount || !neiOk) {
                why = "polygon " + std::to_string(i) + " names a vertex or neighbour that is not there";
                return false;
            }
        }
        polyVerts[std::size_t(i)] = p.vertCount;
    }
    for (int i = 0; i < h.detailMeshCount; ++i) {
        dtPolyDetail d;
        std::memcpy(&d, details + std::size_t(i) * sizeof(dtPolyDetail), sizeof d);
        // Widened before adding, so a huge base cannot wrap round and pass.
        if (std::size_t(d.vertBase) + d.vertCount > std::size_t(h.detailVertCount) ||
            std::size_t(d.triBase) + d.triCount > std::size_t(h.detailTriCount)) {
            why = "detail mesh " + std::to_string(i) + " runs past its arrays";
            return false;
        }
        // Detail triangles number the polygon's own vertices first, then the extra ones: 5 and 3
        // allow 0 to 7. The fourth byte of each holds edge flags, not a vertex, and is not tested.
        const int limit = polyVerts[std::size_t(i)] + d.vertCount;
        for (unsigned k = 0; k < d.triCount; ++k) {
            const unsigned char* t = detailTris + (std::size_t(d.triBase) + k) * 4;
            if (t[0] >= limit || t[1] >= limit || t[2] >= limit) {
                why = "detail triangle of polygon " + std::to_string(i) + " names a vertex that is not there";
                return false;
            }
        }
    }
    for (int i = 0; i < h.bvNodeCount; ++i) {
        dtBVNode n;
        std::memcpy(&n, nodes + std::size_t(i) * sizeof(dtBVNode), sizeof n);
        // A leaf holds a polygon number; a negative value says how many nodes to skip when the box
        // is missed. Node 3 with -4 goes on at 7, which may equal the node count, the end of the
        // walk. The lower limit keeps the subtraction from overflowing.
        const bool ok = n.i >= 0 ? n.i < h.polyCount : (n.i > -kMaxCount && i - n.i <= h.bvNodeCount);
        if (!ok) {
            why = "bounding volume node " + std::to_string(i) + " points outside the tree";
            return false;
        }
    }
    for (int i = 0; i < h.offMeshConCount; ++i) {
        dtOffMeshConnection c;
        std::memcpy(&c, cons + std::size_t(i) * sizeof(dtOffMeshConnection), sizeof c);
        // The six floats are the two end points. Tiles from BakeTile have no links, so for them
        // this loop does not run.
        if (c.poly != h.offMeshBase + i || !Finite(c.pos, 6) || !std::isfinite(c.rad)) {
            why = "off-mesh link " + std::to_string(i) + " is broken";
            return false;
        }
    }
    return true;
}

// Compares the origin, tile boxes and vertices with the level's box grown by `margin`. It catches
// a mesh that is well formed but lies somewhere else.
bool CheckNavCacheBounds(const NavMeshData& mesh, Vec3 min, Vec3 max, float margin, std::string& why) {
    const float lo[3] = {min.x - margin, min.y - margin, min.z - margin};
    const float hi[3] = {max.x + margin, max.y + margin, max.z + margin};
    auto inside = [&](const float* p) {
        // Written as a negated test so that a NaN, which fails every comparison, counts as
        // outside.
        for (int k = 0; k < 3; ++k)
            if (!(p[k] >= lo[k] && p[k] <= hi[k])) return false;
        return true;
    };
    auto place = [](const float* p) {
        return "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) + ")";
    };
    if (!inside(mesh.origin)) {
        why = "origin " + place(mesh.origin) + " lies outside the level";
        return false;
    }
    for (std::size_t i = 0; i < mesh.tiles.size(); ++i) {
        // The tile has passed CheckNavTile: its sizes add up.
        const std::vector<unsigned char>& bytes = mesh.tiles[i].bytes;
        dtMeshHeader h;
        std::memcpy(&h, bytes.data(), sizeof h);
        const std::string tile = "tile " + std::to_string(mesh.tiles[i].x) + "," + std::to_string(mesh.tiles[i].y);
        if (!inside(h.bmin) || !inside(h.bmax)) {
            why = tile + ": its bounds lie outside the level";
            return false;
        }
        const std::size_t vertsAt = Align4(sizeof(dtMeshHeader));
        // Steps over vertices, polygons, links and detail meshes to reach the detail vertices.
        // This must follow the same order as the sections in CheckNavTile; 12 is three floats.
        const std::size_t detailAt = vertsAt + Align4(12 * std::size_t(h.vertCount)) +
                                     Align4(sizeof(dtPoly) * std::size_t(h.polyCount)) +
                                     Align4(sizeof(dtLink) * std::size_t(h.maxLinkCount)) +
                                     Align4(sizeof(dtPolyDetail) * std::size_t(h.detailMeshCount));
        // Both arrays hold x, y, z floats in world units, so one loop serves for the two.
        for (auto [at, count, what] :
             {std::tuple{vertsAt, h.vertCount, "vertex"}, std::tuple{detailAt, h.detailVertCount, "detail vertex"}})
            for (int v = 0; v < count; ++v) {
                float p[3];
                std::memcpy(p, bytes.data() + at + std::size_t(v) * 12, 12);
                if (inside(p)) continue;
                why = tile + ": " + what + " " + std::to_string(v) + " at " + place(p) + " lies outside the level";
                return false;
            }
    }
    return true;
}

std::filesystem::path DefaultNavCacheFolder() {
    // A relative XDG_CACHE_HOME is ignored, as the XDG convention asks. After it comes HOME, and
    // with neither a folder relative to the working directory.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "sauria";
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".cache" / "sauria";
    return "sauria-cache";
}

std::filesystem::path NavCacheFile(const std::filesystem::path& folder, std::uint64_t inputHash) {
    char name[40];
    // Sixteen hex digits with leading zeros, so names have one length: hash 42 gives
    // navmesh-000000000000002a.bin, 28 characters, well within the buffer.
    std::snprintf(name, sizeof name, "navmesh-%016llx.bin", static_cast<unsigned long long>(inputHash));
    return folder / name;
}

}  // namespace engine
