/*
 * Checks that an encoded row of impostor pictures decodes to the same bytes, and that a cache
 * which doesn't match the request is refused with a fitting reason. A small made-up row is encoded
 * once, and each case damages a copy of it or asks for another key or width. A second test changes
 * one input of the cache key at a time and expects another key.
 */
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/ImpostorCache.h"
#include "engine/render/Impostors.h"
#include "engine/render/Mesh.h"

using namespace engine;

namespace {

ImpostorRow SmallRow() {
    ImpostorRow row;
    row.width = 8;
    row.height = 4;
    // Four bytes a texel make 128 bytes in each list. Colours wrap past 255 (i = 37 gives 259,
    // stored as 3), normals run from 255 down to 128, and the two never agree at the same index,
    // so swapped lists would show.
    for (int i = 0; i < 8 * 4 * 4; ++i) {
        row.colors.push_back(std::uint8_t(i * 7));
        row.normals.push_back(std::uint8_t(255 - i));
    }
    return row;
}

Mesh Triangle() {
    Mesh m;
    m.vertices = {{{0, 0, 0}, {0, 0, 1}}, {{1, 0, 0}, {0, 0, 1}}, {{0, 1, 0}, {0, 0, 1}}};
    m.indices = {0, 1, 2};
    m.ComputeBounds();
    return m;
}

}  // namespace

TEST(ImpostorCache, RoundTripsAndRefusesWhatDoesNotFit) {
    const ImpostorRow row = SmallRow();
    const std::vector<std::byte> good = EncodeImpostorCache(row, 42);
    ImpostorRow back;
    std::string why;
    ASSERT_TRUE(DecodeImpostorCache(good, 42, 8, 4, back, why)) << why;
    EXPECT_EQ(back.colors, row.colors);
    EXPECT_EQ(back.normals, row.normals);

    struct Case {
        const char* what;
        std::function<void(std::vector<std::byte>&)> damage;
        std::uint64_t key;
        int width;
        const char* says;
    };
    const Case cases[] = {
        {"another key", [](auto&) {}, 43, 8, "stale"},
        {"another size", [](auto&) {}, 42, 16, "not the 16x4"},
        {"cut short", [](auto& b) { b.resize(b.size() - 1); }, 42, 8, "payload"},
        {"header only", [](auto& b) { b.resize(20); }, 42, 8, "truncated"},
        {"a texel changed", [](auto& b) { b[kImpostorCacheHeaderBytes + 5] ^= std::byte{1}; }, 42, 8, "checksum"},
        {"another file", [](auto& b) { b[0] = std::byte{'X'}; }, 42, 8, "bad magic"},
        {"another version", [](auto& b) { b[4] = std::byte{9}; }, 42, 8, "format version"},
    };
    for (const Case& c : cases) {
        std::vector<std::byte> bytes = good;
        c.damage(bytes);
        ImpostorRow out;
        why.clear();
        EXPECT_FALSE(DecodeImpostorCache(bytes, c.key, c.width, 4, out, why)) << c.what;
        EXPECT_NE(why.find(c.says), std::string::npos) << c.what << ": " << why;
        // A refused decode must leave the caller's row empty, not half filled.
        EXPECT_TRUE(out.colors.empty()) << c.what;
    }
}

TEST(ImpostorCache, KeyFollowsTheMeshTheFrameAndThePainter) {
    const Mesh mesh = Triangle();
    const ImpostorBox box = ImpostorBoxOf(mesh);
    const std::uint64_t key = ImpostorCacheKey(mesh, box, "program", "driver");
    EXPECT_EQ(key, ImpostorCacheKey(Triangle(), ImpostorBoxOf(Triangle()), "program", "driver"));
    // The box passed below is still the unmoved mesh's, so the new key has to come from the vertex
    // itself.
    Mesh moved = Triangle();
    moved.vertices[2].position.y = 2;
    EXPECT_NE(key, ImpostorCacheKey(moved, box, "program", "driver"));
    Mesh recoloured = Triangle();
    recoloured.vertices[0].color = 0xff0000ffu;
    EXPECT_NE(key, ImpostorCacheKey(recoloured, box, "program", "driver"));
    ImpostorBox wider = box;
    wider.halfWidth *= 2;
    EXPECT_NE(key, ImpostorCacheKey(mesh, wider, "program", "driver"));
    EXPECT_NE(key, ImpostorCacheKey(mesh, box, "program 2", "driver"));
    EXPECT_NE(key, ImpostorCacheKey(mesh, box, "program", "another driver"));
}
