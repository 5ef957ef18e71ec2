/*
 * Checks that a baked mesh survives a trip through the cache file and that a bad file is refused
 * and replaced. CacheFixture bakes into an empty temporary directory and keeps the bytes written
 * there as the good copy. The tests alter a copy of them, put it back under the same name and load
 * again, expecting a fresh bake, a log line that says why, and in the damage tests a file equal to
 * the good copy. That last comparison holds only because equal input bakes and encodes to equal
 * bytes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "NavFixtures.h"
#include "TestFiles.h"
#include "engine/core/Log.h"
#include "engine/nav/NavBuild.h"
#include "engine/nav/NavCache.h"
#include "engine/nav/NavMesh.h"
#include "engine/storage/AtomicFile.h"

#include <recastnavigation/DetourNavMesh.h>

namespace {

using Bytes = std::vector<std::byte>;

// Offsets in the header and in the first tile record.
constexpr std::size_t kVersionAt = 4, kPayloadSizeAt = 48, kChecksumAt = 56;
// The payload starts after a 64 byte header. In the first tile record the size is at byte 8 and
// the Detour data at byte 12, so at 72 and 76 in the file.
constexpr std::size_t kTileSizeAt = 64 + 8, kTileDataAt = 64 + 12;

// Copying with memcpy works at any offset, aligned or not.
void Put32(Bytes& b, std::size_t at, std::uint32_t v) { std::memcpy(b.data() + at, &v, 4); }
std::uint32_t Get32(const Bytes& b, std::size_t at) {
    std::uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
// Sums the payload again, so that only the deeper checks can catch a change.
void Reseal(Bytes& b) {
    // The buffer must hold at least the 64 header bytes, or the length wraps round. The sum covers
    // only what follows them, so storing it at byte 56 does not change it.
    std::uint64_t sum = engine::Fnv1a(b.data() + 64, b.size() - 64);
    std::memcpy(b.data() + kChecksumAt, &sum, 8);
}

// Members are initialised in the order they are declared: hash needs input and settings, and file
// needs dir and hash. Keep that order when adding to them.
struct CacheFixture {
    TempDir dir;
    engine::NavInput input = FlatGroundWithBox();
    engine::NavBakeSettings settings = SmallTiles();
    std::uint64_t hash = engine::HashNavInput(input, settings);
    std::filesystem::path file = engine::NavCacheFile(dir.Path(), hash);
    Bytes good;

    CacheFixture() {
        auto first = engine::LoadOrBakeNavMesh(input, settings, dir.Path());
        // The directory is new, so this load has to bake; it also writes the file that is read
        // next.
        EXPECT_TRUE(first.ok && !first.fromCache) << first.error;
        auto read = engine::ReadWholeFile(file, engine::kNavCacheMaxBytes);
        EXPECT_TRUE(read.ok) << read.error;
        good = read.bytes;
    }
};

}  // namespace

TEST(NavCache, SecondLoadReadsTheSameMeshFromTheCache) {
    CacheFixture f;
    auto again = engine::LoadOrBakeNavMesh(f.input, f.settings, f.dir.Path());
    ASSERT_TRUE(again.ok && again.fromCache) << again.error;
    // A separate bake, made without the cache, is the reference for the loaded tiles.
    auto baked = engine::BakeNavMesh(f.input, f.settings);
    ASSERT_EQ(again.mesh.tiles.size(), baked.mesh.tiles.size());
    for (std::size_t i = 0; i < baked.mesh.tiles.size(); ++i)
        EXPECT_EQ(again.mesh.tiles[i].bytes, baked.mesh.tiles[i].bytes);
    engine::NavMesh mesh;
    std::string error;
    EXPECT_TRUE(mesh.Build(again.mesh, error)) << error;

    // Other settings are another file.
    f.settings.agentRadius = 0.6f;
    EXPECT_NE(engine::NavCacheFile(f.dir.Path(), engine::HashNavInput(f.input, f.settings)), f.file);
}

TEST(NavCache, RefusesEveryDamagedFileAndBakesAgain) {
    CacheFixture f;
    const std::size_t size = f.good.size();
    // Makes sure that edits to the first tile's header land inside the buffer.
    ASSERT_GT(size, kTileDataAt + sizeof(dtMeshHeader));
    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
        std::uint64_t expectHash;  // 0: the right one
    };
    // The min stops resize from lengthening a file that is already shorter than n.
    auto truncate = [](std::size_t n) { return [n](Bytes& b) { b.resize(std::min(n, b.size())); }; };
    // Changes one field of the first tile's dtMeshHeader. The sum is made again so that the
    // refusal has to come from the tile checks and not from the checksum.
    auto tileHeaderInt = [](std::size_t field, std::uint32_t value) {
        return [=](Bytes& b) {
            Put32(b, kTileDataAt + field, value);
            Reseal(b);
        };
    };
    // Edits below byte 64 need no Reseal, since the checksum does not cover the header. The
    // "checksum mismatch" case changes the payload and leaves the old sum in place on purpose.
    const Case cases[] = {
        {"empty", truncate(0), 0},
        {"truncated in the header", truncate(30), 0},
        {"header only", truncate(64), 0},
        {"truncated in a tile record", truncate(70), 0},
        {"truncated in tile data", truncate(kTileDataAt + 40), 0},
        {"truncated at half", truncate(size / 2), 0},
        {"last byte missing", truncate(size - 1), 0},
        {"bad magic", [](Bytes& b) { b[0] = std::byte{'X'}; }, 0},
        {"bad version", [](Bytes& b) { Put32(b, kVersionAt, 99); }, 0},
        {"checksum mismatch", [](Bytes& b) { b[b.size() - 5] ^= std::byte{0x40}; }, 0},
        {"payload size lying", [](Bytes& b) { Put32(b, kPayloadSizeAt, Get32(b, kPayloadSizeAt) + 4); }, 0},
        {"tile size lying",
         [](Bytes& b) {
             Put32(b, kTileSizeAt, Get32(b, kTileSizeAt) - 4);
             Reseal(b);
         },
         0},
        {"tile count lying", [](Bytes& b) { Put32(b, 44, Get32(b, 44) + 1); }, 0},
        {"tile magic", tileHeaderInt(offsetof(dtMeshHeader, magic), 0x1234), 0},
        {"tile polygon count lying", tileHeaderInt(offsetof(dtMeshHeader, polyCount), 7), 0},
        {"tile vertex count lying", tileHeaderInt(offsetof(dtMeshHeader, vertCount), 100000), 0},
        {"tile in another place", tileHeaderInt(offsetof(dtMeshHeader, x), 5), 0},
        {"polygon vertex out of range",
         [](Bytes& b) {
             dtMeshHeader h;
             std::memcpy(&h, b.data() + kTileDataAt, sizeof h);
             // In a Detour tile the polygons follow the header and the vertices, each part rounded
             // up to 4 bytes. A vertex is three floats, so with a 100 byte header and 10 vertices
             // they start at 76 + 100 + 120 = 296.
             std::size_t polys = kTileDataAt + ((sizeof(dtMeshHeader) + 3) & ~3u) +
                                 ((12u * unsigned(h.vertCount) + 3) & ~3u);
             std::uint16_t bad = 60000;
             std::memcpy(b.data() + polys + offsetof(dtPoly, verts), &bad, 2);
             Reseal(b);
         },
         0},
        {"stale hash", [](Bytes&) {}, 0x1234},
    };
    // Each damage is tried twice: on the decoder directly, which must give a reason, and then
    // through the whole load from disk.
    for (const Case& c : cases) {
        Bytes damaged = f.good;
        c.damage(damaged);
        engine::NavMeshData out;
        std::string why;
        const std::uint64_t expected = c.expectHash ? c.expectHash : f.hash;
        EXPECT_FALSE(engine::DecodeNavCache(damaged, expected, out, why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
        if (c.expectHash) continue;  // a stale file is one of other input: nothing more to do

        ASSERT_TRUE(engine::WriteFileAtomically(f.file, damaged).ok);
        // Cleared here so that the "refused" line found below belongs to this load and not to an
        // earlier case.
        engine::ClearLog();
        auto rebuilt = engine::LoadOrBakeNavMesh(f.input, f.settings, f.dir.Path());
        EXPECT_TRUE(rebuilt.ok && !rebuilt.fromCache) << c.name << ": " << rebuilt.error;
        bool logged = false;
        for (const auto& line : engine::LoggedLines()) logged |= line.find("refused") != std::string::npos;
        EXPECT_TRUE(logged) << c.name;
        // The file was written again, whole.
        auto read = engine::ReadWholeFile(f.file, engine::kNavCacheMaxBytes);
        EXPECT_EQ(read.bytes, f.good) << c.name;
    }
}

TEST(NavCache, StaleFileUnderTheNameIsRebuilt) {
    CacheFixture f;
    // A file of other input placed where this input's file belongs.
    engine::NavInput other = f.input;
    // One changed height is enough to give the input another hash.
    other.heights[0] = 0.5f;
    auto otherMesh = engine::BakeNavMesh(other, f.settings);
    ASSERT_TRUE(otherMesh.ok);
    // The file is whole and carries the hash of its own input; only the name it lies under is
    // wrong. So the hash stored inside has to be compared, not just the file name.
    ASSERT_TRUE(engine::WriteFileAtomically(
                    f.file, engine::EncodeNavCache(otherMesh.mesh, engine::HashNavInput(other, f.settings)))
                    .ok);
    engine::ClearLog();
    auto rebuilt = engine::LoadOrBakeNavMesh(f.input, f.settings, f.dir.Path());
    EXPECT_TRUE(rebuilt.ok && !rebuilt.fromCache);
    ASSERT_FALSE(engine::LoggedLines().empty());
    EXPECT_NE(engine::LoggedLines().front().find("stale"), std::string::npos) << engine::LoggedLines().front();
}

// A file whose checksum was made again after its vertices were moved passes every check of the
// bytes; it is refused because the mesh no longer lies where the level is.
TEST(NavCache, AMeshMovedAwayFromTheLevelIsRefusedAndBakedAgain) {
    struct Case {
        const char* name;
        std::size_t vertex;
        float dx, dy;
    };
    // SIZE_MAX stands for the last vertex, whose index is known only once the tile header has been
    // read.
    for (const Case& c :
         {Case{"a vertex 1000 m aside", 0, 1000, 0}, Case{"the last vertex 1000 m up", SIZE_MAX, 0, 1000}}) {
        CacheFixture f;
        Bytes moved = f.good;
        dtMeshHeader h;
        std::memcpy(&h, moved.data() + kTileDataAt, sizeof h);
        // With no vertices, the index of the last one below would wrap to a huge offset.
        ASSERT_GT(h.vertCount, 0);
        const std::size_t v = c.vertex == SIZE_MAX ? std::size_t(h.vertCount - 1) : c.vertex;
        // Vertices come straight after the tile header, 12 bytes each, so vertex 0 is at 76 + 100
        // = 176 and vertex 2 at 200.
        const std::size_t at = kTileDataAt + ((sizeof(dtMeshHeader) + 3) & ~std::size_t(3)) + v * 12;
        float p[3];
        std::memcpy(p, moved.data() + at, 12);
        p[0] += c.dx;
        p[1] += c.dy;
        std::memcpy(moved.data() + at, p, 12);
        Reseal(moved);
        engine::NavMeshData decoded;
        std::string why;
        // Decoding has to succeed here, or the load below would be refused for another reason than
        // the one under test.
        ASSERT_TRUE(engine::DecodeNavCache(moved, f.hash, decoded, why)) << c.name << ": " << why;

        ASSERT_TRUE(engine::WriteFileAtomically(f.file, moved).ok);
        engine::ClearLog();
        auto rebuilt = engine::LoadOrBakeNavMesh(f.input, f.settings, f.dir.Path());
        EXPECT_TRUE(rebuilt.ok && !rebuilt.fromCache) << c.name;
        bool logged = false;
        // Both phrases must be in the same line, which ties the refusal to the mesh's position.
        for (const auto& line : engine::LoggedLines())
            logged |= line.find("refused") != std::string::npos && line.find("outside the level") != std::string::npos;
        EXPECT_TRUE(logged) << c.name;
        EXPECT_EQ(engine::ReadWholeFile(f.file, engine::kNavCacheMaxBytes).bytes, f.good) << c.name;
    }
}
