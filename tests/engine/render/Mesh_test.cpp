/*
 * Checks the geometry the mesh builder makes: closed surfaces, outward normals, clockwise winding
 * on screen, simpler levels, hidden faces left out and corners shared between faces. Most tests
 * build a mesh from parts written in the test, then walk its index list three at a time, where the
 * first corner of a triangle carries the face's normal and colour. Others load content through the
 * shared mesh library, to see that good recipes arrive and bad files are refused whole, or build
 * terrain from a height field and compare it with the samples.
 */
#include <map>
#include <tuple>

#include "SceneFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"

namespace {

using engine::Mesh;
using engine::MeshPart;
using engine::Shape;
using engine::Vec3;

Mesh One(MeshPart part) { return engine::BuildMesh({"test", {part}}); }

// Position of corner k (0 to 2) of a triangle, looked up through the index list; tri must be below
// a third of the index count.
Vec3 Corner(const Mesh& m, std::size_t tri, int k) { return m.vertices[m.indices[tri * 3 + std::size_t(k)]].position; }

// Every edge of a closed surface is shared by exactly two triangles, once in each direction.
bool Watertight(const Mesh& m) {
    // Corners are matched by place, not by index, because faces with different normals can have
    // separate vertices at the same point. Rounding to a ten-thousandth (0.5 becomes 5000) absorbs
    // small float differences.
    auto key = [](Vec3 p) {
        return std::make_tuple(std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4));
    };
    // Counts each directed edge, from one corner to the next, so a to b and b to a are separate
    // entries.
    std::map<std::pair<decltype(key({})), decltype(key({}))>, int> edges;
    for (std::size_t t = 0; t < m.indices.size() / 3; ++t)
        for (int k = 0; k < 3; ++k) edges[{key(Corner(m, t, k)), key(Corner(m, t, (k + 1) % 3))}]++;
    // A count above 1 means two faces run the same way along an edge, so one is flipped or
    // doubled; a missing reverse edge is a hole. A mesh without triangles passes, so callers
    // should check for that themselves.
    for (auto& [edge, n] : edges) {
        auto back = edges.find({edge.second, edge.first});
        if (n != 1 || back == edges.end() || back->second != 1) return false;
    }
    return true;
}

}  // namespace

TEST(Mesh, ShapesAreClosedAndFaceOutward) {
    struct Case {
        Shape shape;
        int segments;
        float taper;
        float jitter;
        const char* what;
    };
    for (auto c : {Case{Shape::Box, 8, 1, 0, "box"}, Case{Shape::Sphere, 12, 1, 0, "sphere"},
                   Case{Shape::Cylinder, 7, 1, 0, "cylinder"}, Case{Shape::Cylinder, 9, 0.4f, 0, "tapered cylinder"},
                   Case{Shape::Cone, 8, 1, 0, "cone"}, Case{Shape::Sphere, 8, 1, 0.2f, "jittered sphere (a rock)"}}) {
        MeshPart part;
        part.shape = c.shape;
        part.segments = c.segments;
        part.taper = c.taper;
        part.jitter = c.jitter;
        // Uneven sizes and a place off the origin bring out mistakes in scaling and offsets that a
        // unit shape at the origin would hide.
        part.size = {2, 1, 3};
        part.position = {5, 1, -2};
        Mesh m = One(part);
        ASSERT_FALSE(m.indices.empty()) << c.what;
        EXPECT_TRUE(Watertight(m)) << c.what;
        if (c.jitter > 0) continue;  // a jittered shape need not stay convex
        for (std::size_t t = 0; t < m.indices.size() / 3; ++t) {
            // In a convex shape, the way from the part's centre to a face's middle leaves through
            // that face, so an outward normal has a positive dot product with it.
            Vec3 centre = (Corner(m, t, 0) + Corner(m, t, 1) + Corner(m, t, 2)) / 3.0f;
            Vec3 n = m.vertices[m.indices[t * 3]].normal;
            EXPECT_GT(engine::Dot(n, centre - part.position), 0) << c.what << " triangle " << t;
        }
    }
}

TEST(Mesh, FarVariantsHaveFewerTrianglesAndStillFaceOutward) {
    struct Case {
        Shape shape;
        int segments;
        bool closedFar;
        const char* what;
    };
    // closedFar is false where the lowest level may be open, as for the cylinder; its levels
    // before the last must still be closed.
    for (auto c : {Case{Shape::Sphere, 12, true, "sphere"}, Case{Shape::Cylinder, 7, false, "cylinder"},
                   Case{Shape::Cone, 8, true, "cone"}, Case{Shape::Cone, 4, true, "cone already at four"}}) {
        MeshPart part;
        part.shape = c.shape;
        part.segments = c.segments;
        part.size = {2, 1, 3};
        part.position = {5, 1, -2};
        const Mesh m = One(part);
        ASSERT_FALSE(m.lods.empty()) << c.what;
        // Holds the previous level's index count, so each level has to be smaller than the one
        // before it, not just smaller than the full mesh.
        std::size_t before = m.indices.size();
        for (std::size_t level = 0; level < m.lods.size(); ++level) {
            const Mesh& lod = m.lods[level];
            EXPECT_LT(lod.indices.size(), before) << c.what << " level " << lod.level;
            before = lod.indices.size();
            // Asked by level number, not by place in the list. The two differ when a level is
            // skipped: with 7 segments there is no level 1, so the first entry is level 2.
            EXPECT_EQ(&m.Level(lod.level), &lod);
            const bool last = level + 1 == m.lods.size();
            if (!last || c.closedFar) { EXPECT_TRUE(Watertight(lod)) << c.what << " level " << lod.level; }
            for (std::size_t t = 0; t < lod.indices.size() / 3; ++t) {
                Vec3 centre = (Corner(lod, t, 0) + Corner(lod, t, 1) + Corner(lod, t, 2)) / 3.0f;
                EXPECT_GT(engine::Dot(lod.vertices[lod.indices[t * 3]].normal, centre - part.position), 0)
                    << c.what << " level " << lod.level << " triangle " << t;
            }
            EXPECT_EQ(lod.boundsMin, m.boundsMin) << "culled and levelled by the full mesh's size";
            EXPECT_EQ(lod.boundsMax, m.boundsMax);
        }
        // Addresses are compared, so Level has to return the mesh itself and not an equal copy.
        EXPECT_EQ(&m.Level(0), &m);
        // Level 1 only for eight segments or more; a cone of four has no simpler level 2 either.
        EXPECT_EQ(&m.Level(1), c.segments >= 8 ? &m.lods.front() : &m) << c.what;
        // The cone of four gets the full mesh at levels 1 and 2, yet its list isn't empty, so its
        // first simpler variant comes later still.
        if (c.segments > 4) EXPECT_NE(&m.Level(2), &m) << c.what;
        else EXPECT_EQ(&m.Level(2), &m) << c.what;
        EXPECT_EQ(&m.Level(engine::kMeshLevels + 3), &m.lods.back()) << "past the last level: the lowest";
    }
    // Nothing simpler than a box: it is drawn as it is at every level.
    const Mesh box = One(MeshPart{});
    EXPECT_TRUE(box.lods.empty());
    EXPECT_EQ(&box.Level(2), &box);

    // The trees of the content, whose numbers make the far ground cheap.
    SceneFixture s;
    for (const char* name : {"tree", "pine"}) {
        const Mesh* tree = engine::MeshLibrary::Get().Find(name);
        ASSERT_TRUE(tree) << name;
        // The tests above allow a level to be skipped; these trees must have all three.
        ASSERT_EQ(tree->lods.size(), 3u) << name;
        EXPECT_LE(tree->lods.back().indices.size() * 3, tree->indices.size()) << name << " far away: a third at most";
        for (const Mesh& lod : tree->lods) EXPECT_EQ(lod.revision, tree->revision) << "uploaded with the mesh";
    }
}

TEST(Mesh, FacesInsideAnotherPartAreLeftOut) {
    MeshPart big;
    big.shape = Shape::Sphere;
    big.segments = 12;
    big.size = {4, 4, 4};
    MeshPart inner;  // wholly inside the big sphere
    inner.size = {1, 1, 1};
    // The sphere's radius is 2 and the box's farthest corner is at (0.8, 0.7, 0.5), about 1.17
    // from the centre, so it is well inside even though the sphere has flat facets.
    inner.position = {0.3f, 0.2f, 0};
    MeshPart through = inner;  // half in, half out: the faces outside stay
    // Spans x from 1.5 to 2.5 across the sphere's surface at 2. The corners of its near face are
    // about 1.66 from the centre, so that face is wholly hidden.
    through.position = {2, 0, 0};
    const std::size_t alone = One(big).indices.size();
    EXPECT_EQ(engine::BuildMesh({"t", {big, inner}}).indices.size(), alone);
    EXPECT_EQ(engine::BuildMesh({"t", {inner, big}}).indices.size(), alone) << "whichever comes first";
    const std::size_t both = engine::BuildMesh({"t", {big, through}}).indices.size();
    EXPECT_GT(both, alone);
    // Strictly between the two counts: something of the box must be added, but not everything.
    EXPECT_LT(both, alone + One(through).indices.size()) << "its face inside the sphere goes";
    // A plane hides nothing, and parts that only touch keep their faces.
    MeshPart ground;
    ground.shape = Shape::Plane;
    ground.size = {10, 1, 10};
    MeshPart beside = inner;
    // Spans x from 0.5 to 1.5, so it only meets the other box's side.
    beside.position = {1, 0, 0};
    MeshPart box;
    EXPECT_EQ(engine::BuildMesh({"t", {ground, box}}).indices.size(),
              One(ground).indices.size() + One(box).indices.size());
    // The faces that meet stay on both boxes: a face is dropped when it is inside another part,
    // not when it lies on its surface.
    EXPECT_EQ(engine::BuildMesh({"t", {box, beside}}).indices.size(), 2 * One(box).indices.size());
}

TEST(Mesh, RoughPartsKeepTheirOutlineAtSimplerLevels) {
    // A rock: its simpler levels' corners lie on its full surface (grown a little, as every
    // coarse part is), instead of being roughened again at other places.
    MeshPart rock;
    rock.shape = Shape::Sphere;
    rock.segments = 12;
    rock.jitter = 0.3f;
    const Mesh m = One(rock);
    ASSERT_GE(m.lods.size(), 2u);
    // Casts a ray from the origin along d at each triangle and keeps the farthest hit. u and v say
    // where in the triangle the ray passes, and the last quotient is the distance. Hits behind the
    // origin come out negative and lose to the starting 0.
    auto along = [&](Vec3 d) {  // the full surface's distance from the centre along d
        float best = 0;
        for (std::size_t t = 0; t < m.indices.size() / 3; ++t) {
            const Vec3 a = Corner(m, t, 0), e1 = Corner(m, t, 1) - a, e2 = Corner(m, t, 2) - a;
            const Vec3 q = engine::Cross(d, e2);
            const float det = engine::Dot(e1, q);
            // The ray runs along the triangle's plane, and dividing by det would give nonsense.
            if (std::abs(det) < 1e-9f) continue;
            const Vec3 s = Vec3{} - a, r = engine::Cross(s, e1);
            const float u = engine::Dot(s, q) / det, v = engine::Dot(d, r) / det;
            // The small tolerance lets a ray through a shared edge or corner hit at least one of
            // the triangles there. Without it such a ray could slip between them, leave best at 0
            // and ruin the ratio below.
            if (u >= -1e-4f && v >= -1e-4f && u + v <= 1.0001f) best = std::max(best, engine::Dot(e2, r) / det);
        }
        return best;
    };
    for (const Mesh& lod : m.lods) {
        float least = 1e9f, most = 0;
        for (const auto& v : lod.vertices) {
            // 1 means the corner lies on the full surface, 1.05 that it stands five hundredths
            // outside it in the same direction.
            const float length = v.position.Length(), ratio = length / along(v.position / length);
            least = std::min(least, ratio);
            most = std::max(most, ratio);
        }
        EXPECT_GE(least, 1.0f) << "level " << lod.level;
        // The spread matters, not the growth: ratios from 1.050 to 1.055 pass, from 1.00 to 1.02
        // they don't.
        EXPECT_LT(most - least, 0.01f) << "level " << lod.level << ": every corner grown alike from the full surface";
    }
}

TEST(Mesh, FacesTowardTheCameraTurnClockwiseOnScreen) {
    // The renderer culls by this rule: a mistake here makes every mesh invisible from outside.
    SceneFixture s;
    auto& cam = s.Object("Eye").Add<engine::Camera>();
    // Above the box as well as in front of it, so that its top is seen too.
    cam.GetObject().localPosition = {0, 1, -6};
    Mesh m = One(MeshPart{});
    int facing = 0;
    for (std::size_t t = 0; t < m.indices.size() / 3; ++t) {
        // A normal that doesn't point back toward the camera belongs to a face seen from behind or
        // edge on, which has no winding to check here.
        Vec3 a = Corner(m, t, 0), b = Corner(m, t, 1), c = Corner(m, t, 2);
        if (engine::Dot(m.vertices[m.indices[t * 3]].normal, (a + b + c) / 3.0f - cam.GetObject().Position()) >= 0)
            continue;
        ++facing;
        // Screen points have y down; turn it up as GL sees it.
        Vec3 p[3];
        for (int k = 0; k < 3; ++k) {
            p[k] = cam.WorldToScreenPoint(Corner(m, t, k), 1280, 720);
            p[k].y = -p[k].y;
        }
        // Twice the signed area, negative for clockwise with y up: (0,0), (0,1), (1,0) gives 0 × 0
        // - 1 × 1 = -1.
        float area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
        EXPECT_LT(area, 0) << "triangle " << t << " winds counter-clockwise";
    }
    // Two faces of two triangles each. The count also keeps the test from passing when the loop
    // skipped everything.
    EXPECT_EQ(facing, 4);  // the front and top faces of the box
}

TEST(Mesh, ContentRecipesLoadAndBadOnesAreRefusedWhole) {
    SceneFixture s;
    for (const char* name : {"tree", "pine", "rock", "raptor", "trex", "triceratops", "stegosaurus", "deer", "boar",
                             "human", "rifle", "pistol", "bow", "axe", "water"}) {
        const Mesh* m = engine::MeshLibrary::Get().Find(name);
        ASSERT_NE(m, nullptr) << name;
        EXPECT_GT(m->indices.size(), 0u) << name;
    }

    // Each file has a good mesh before the bad one: a refused file adds neither.
    struct Case {
        const char* mesh;
        const char* message;
    };
    // The large numbers each overflow something different. 3e627 is past a double; 1e39 fits a
    // double but not a float, which ends near 3.4e38. The seed is 2^64 - 1, which cut to 32 bits
    // would become 4294967295 and look like a valid seed, so the range has to be checked before
    // narrowing.
    for (auto c :
         {Case{R"({"name": "x", "parts": [{"shape": "pyramid"}]})",
               R"(mesh "x": part 1: "shape" must be box, sphere, cylinder, cone or plane)"},
          Case{R"({"name": "x", "parts": [{}, {"size": [1, 0, 1]}]})",
               R"(mesh "x": part 2: "size" must be [x, y, z], each above 0)"},
          Case{R"({"name": "x", "parts": [{"segments": 100}]})", R"("segments" must be a whole number from 3 to 48)"},
          Case{R"({"name": "x", "parts": [{"colour": "#ffffff"}]})", R"(part 1: unknown key "colour")"},
          Case{R"({"name": "x"})", R"(mesh "x": needs a list of "parts")"},
          Case{R"({"parts": [{}]})", R"(needs a "name")"}, Case{R"([1, 2])", R"(needs a "name")"},
          Case{R"({"name": "x", "parts": [{"taper": 3e627}]})", R"(unreadable JSON)"},
          Case{R"({"name": "x", "parts": [{"segments": 18446744073709551523}]})",
               R"("segments" must be a whole number from 3 to 48)"},
          Case{R"({"name": "x", "parts": [{"seed": 18446744073709551615}]})",
               R"("seed" must be a whole number from 0 to 4294967295)"},
          Case{R"({"name": "x", "parts": [{"position": [0, 1e39, 0]}]})", R"(part 1: "position" must be [x, y, z])"},
          Case{R"({"name": "x", "name": "y", "parts": [{}]})", R"(duplicate key "name" in object "y")"}}) {
        // A fresh folder for each case, so no file of an earlier one is read.
        TempDir dir;
        WriteText(dir.Path() / "build.json", R"({"scenes": ["Splash"]})");
        // The case's mesh is spliced into the list after the good one, so its text must be a
        // complete JSON value.
        WriteText(dir.Path() / "meshes.json",
                  std::string(R"({"meshes": [{"name": "fine_before", "parts": [{}]}, )") + c.mesh + "]}");
        engine::Content content(dir.Path());
        std::string error;
        EXPECT_FALSE(content.Open(error)) << c.mesh;
        EXPECT_NE(error.find("meshes.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // The library is shared by the whole program, so a mesh added before the error was found
        // would still be there.
        EXPECT_EQ(engine::MeshLibrary::Get().Find("fine_before"), nullptr) << c.mesh;
    }
}

TEST(Mesh, TerrainFollowsTheFieldWithGrassOnFlatsAndRockOnSlopes) {
    engine::HeightFieldSettings settings;
    settings.resolution = 65;
    settings.size = 128;
    settings.height = 40;  // steep enough for rock
    settings.featureSize = 20;
    auto field = engine::HeightField::Generate(settings);
    const engine::Color grass{0, 1, 0, 1}, rock{1, 0, 0, 1};
    Mesh m = engine::BuildTerrainMesh(field, grass, rock, -1000);
    ASSERT_EQ(m.vertices.size(), 65u * 65u);
    // 65 samples a side make 64 cells, each of two triangles, or 6 indices.
    EXPECT_EQ(m.indices.size(), 64u * 64u * 6u);
    int flatGreen = 0, flat = 0, steepRed = 0, steep = 0;
    for (int j = 0; j < 65; ++j)
        for (int i = 0; i < 65; ++i) {
            // Vertices go row by row: sample (i, j) is at j * 65 + i.
            const auto& v = m.vertices[std::size_t(j) * 65 + std::size_t(i)];
            EXPECT_FLOAT_EQ(v.position.y, field.Sample(i, j));
            engine::Color c = engine::UnpackColor(v.color);
            // Normals within about 18° of upright count as flat, and ground steeper than about 53°
            // as steep. The slopes between are left unchecked, as either colour may win there.
            if (v.normal.y > 0.95f) {
                ++flat;
                // Adds 1 when green outweighs red; the two counts must match at the end, so one
                // wrong vertex fails the test.
                flatGreen += c.g > c.r;
            }
            if (v.normal.y < 0.6f) {
                ++steep;
                steepRed += c.r > c.g;
            }
        }
    // Without flat and steep ground in the field, the comparisons below would pass at 0 against 0.
    ASSERT_GT(flat, 0);
    ASSERT_GT(steep, 0);
    EXPECT_EQ(flatGreen, flat);
    EXPECT_EQ(steepRed, steep);
    // Every triangle faces up, like the ground it is.
    for (std::size_t t = 0; t < m.indices.size() / 3; ++t) {
        Vec3 a = Corner(m, t, 0), b = Corner(m, t, 1), c = Corner(m, t, 2);
        // The cross product of the two edges leaving the first corner points up only if the
        // triangle is wound the right way.
        ASSERT_GT(engine::Cross(b - a, c - a).y, 0) << "triangle " << t;
    }
}

// Faceted meshes are drawn flat from each face's first corner: that vertex must be the face's
// alone, with the face's own normal and colour, while the shapes stay as they were.
TEST(Mesh, SharedCornersKeepEachFaceItsOwnLead) {
    const engine::Color bark{0.4f, 0.3f, 0.2f, 1}, leaves{0.2f, 0.5f, 0.2f, 1};
    // The trunk reaches from y = 0 to 2 and the crown, before its jitter, from 1.5 to 3.5, so they
    // overlap and hide some of each other's faces.
    MeshPart trunk{Shape::Cylinder, {0, 1, 0}, {}, {0.4f, 2, 0.4f}, bark};
    MeshPart crown{Shape::Sphere, {0, 2.5f, 0}, {}, {2, 2, 2}, leaves};
    crown.jitter = 0.1f;
    const Mesh tree = engine::BuildMesh({"tree", {trunk, crown}});
    // Points into tree, so tree must outlive the list and stay unchanged.
    std::vector<const Mesh*> levels{&tree};
    for (const Mesh& lod : tree.lods) levels.push_back(&lod);
    for (const Mesh* m : levels) {
        SCOPED_TRACE("level " + std::to_string(m->level));
        EXPECT_TRUE(m->flat);
        // Unshared corners would need as many vertices as indices; this asks that each vertex
        // serve more than two corners on average.
        EXPECT_LT(m->vertices.size() * 2, m->indices.size()) << "corners shared";
        // Counts for each vertex how many triangles start with it. 0 is fine: such a vertex only
        // lends its position.
        std::vector<int> leads(m->vertices.size(), 0);
        for (std::size_t t = 0; t < m->indices.size() / 3; ++t) {
            const engine::MeshVertex& lead = m->vertices[m->indices[t * 3]];
            ++leads[m->indices[t * 3]];
            const Vec3 face = engine::Cross(Corner(*m, t, 1) - Corner(*m, t, 0), Corner(*m, t, 2) - Corner(*m, t, 0));
            // The stored normal may stray from the one worked out from the corners by about 2.5°
            // at most.
            EXPECT_GT(engine::Dot(face.Normalized(), lead.normal), 0.999f) << "triangle " << t;
            // Below 1.2 there is only trunk, so such a face must have the bark's colour; a leaf
            // colour here would mean a lead taken from another part.
            const bool low = (Corner(*m, t, 0).y + Corner(*m, t, 1).y + Corner(*m, t, 2).y) / 3 < 1.2f;
            if (low) { EXPECT_EQ(lead.color, engine::PackColor(bark)) << "triangle " << t; }
        }
        for (int n : leads) ASSERT_LE(n, 1) << "a vertex leads two faces";
    }
    // The same surface as the unshared pieces: closed, every edge once each way.
    EXPECT_TRUE(Watertight(One(crown)));
}
