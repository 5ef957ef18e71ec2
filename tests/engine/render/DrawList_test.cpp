#include <algorithm>
#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "SceneFixture.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Impostors.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScene.h"
#include "engine/tools/Dump.h"
#include "engine/terrain/Terrain.h"

namespace {

using engine::Vec3;

// A camera at the origin looking along +z, and a way to put meshes in front of it.
struct View {
    SceneFixture s;
    engine::Camera& camera = s.Make<engine::Camera>("Eye");
    engine::DrawList list;
    engine::PictureSize picture;

    engine::MeshRenderer& Put(const char* name, Vec3 at, const char* mesh = "cube", engine::Object* parent = nullptr) {
        engine::Object& o = s.Object(name, parent);
        o.SetPosition(at);
        auto& r = o.Add<engine::MeshRenderer>();
        r.mesh = mesh;
        return r;
    }
    void Gather() {
        s.Frames(1);
        list.Gather(s.world.Module<engine::RenderScene>(), camera, picture);
    }
    // The world positions of the listed instances.
    std::vector<Vec3> Listed() const {
        std::vector<Vec3> at;
        for (const auto& i : list.Instances()) at.push_back({i.model[12], i.model[13], i.model[14]});
        return at;
    }
};

TEST(DrawList, ListsOnlyWhatTheCameraSees) {
    View v;
    v.camera.cullingMask = ~(1 << 5);
    v.Put("Ahead", {0, 0, 10});
    v.Put("Behind", {0, 0, -10});
    v.Put("FarLeft", {-200, 0, 10});
    v.Put("BeyondFarPlane", {0, 0, 2000});
    v.Put("OtherLayer", {1, 0, 10}).GetObject().layer = 5;
    v.Put("Hidden", {2, 0, 10}).GetObject().SetShown(false);
    v.Put("SwitchedOff", {3, 0, 10}).SetEnabled(false);
    v.Put("Invisible", {4, 0, 10}).color.a = 0;
    v.Put("NoMesh", {5, 0, 10}, "");
    v.Gather();
    ASSERT_EQ(v.Listed().size(), 1u);
    EXPECT_EQ(v.Listed()[0], (Vec3{0, 0, 10}));
    const engine::RenderStats& stats = v.list.Stats();
    EXPECT_EQ(stats.culled, 3) << "behind, far left and beyond the far plane";
    EXPECT_EQ(stats.instances, 1);
    EXPECT_EQ(stats.drawCalls, 1);
    EXPECT_EQ(stats.triangles, std::int64_t(engine::MeshLibrary::Get().Find("cube")->indices.size() / 3));
}

TEST(DrawList, FollowsWhatMovesBetweenFrames) {
    // Still things are placed once and kept; whatever changes is placed again.
    View v;
    engine::MeshRenderer& box = v.Put("Box", {0, 0, 10});
    engine::Object& parent = v.s.Object("Cart");
    parent.SetPosition({0, 0, 20});
    v.Put("Load", {0, 1, 20}, "cube", &parent);
    v.Gather();
    ASSERT_EQ(v.Listed().size(), 2u);
    box.GetObject().SetPosition({1, 0, 10});
    parent.SetPosition({0, 0, 30});  // the child's own transform stays as it was
    v.Gather();
    std::vector<Vec3> at = v.Listed();
    std::sort(at.begin(), at.end(), [](Vec3 a, Vec3 b) { return a.z < b.z; });
    ASSERT_EQ(at.size(), 2u);
    EXPECT_EQ(at[0], (Vec3{1, 0, 10}));
    EXPECT_EQ(at[1], (Vec3{0, 1, 30}));
    box.GetObject().localScale = {2, 2, 2};
    box.mesh = "rock";
    v.Gather();
    const engine::Mesh* rock = engine::MeshLibrary::Get().Find("rock");
    bool found = false;
    for (const auto& b : v.list.Batches())
        if (b.mesh->name == "rock") {
            found = true;
            EXPECT_FLOAT_EQ(v.list.Instances()[b.first].model[0], 2.0f) << "scaled";
        }
    EXPECT_TRUE(found && rock);
}

TEST(DrawList, BatchesByMeshAndDrawsSeeThroughLastFromBackToFront) {
    View v;
    constexpr int kCubes = 12;
    for (int i = 0; i < kCubes; ++i) v.Put("Cube", {float(i % 4) - 2, float(i / 4), 20});
    // A creature of parts: the children are instanced with every other renderer of their mesh.
    engine::Object& body = v.Put("Body", {0, 3, 25}, "rock").GetObject();
    body.Add<engine::Animator>();  // its parts keep their meshes when far
    v.Put("Leg", {0, 2, 25}, "cube", &body);
    v.Put("Tail", {0, 3, 26}, "rock", &body);
    v.Put("NearGlass", {0, 0, 8}).color = {1, 1, 1, 0.5f};
    v.Put("FarGlass", {0, 0, 30}).color = {1, 1, 1, 0.5f};
    v.Put("MidGlass", {0, 0, 15}, "rock").color = {1, 1, 1, 0.5f};
    v.Gather();

    const auto& batches = v.list.Batches();
    const engine::Mesh* cube = engine::MeshLibrary::Get().Find("cube");
    ASSERT_EQ(batches.size(), 5u);
    int opaqueCubes = 0, opaqueRocks = 0;
    for (std::size_t b = 0; b < 2; ++b) {
        EXPECT_EQ(batches[b].pass, engine::DrawPass::Opaque);
        if (batches[b].mesh == cube) opaqueCubes = int(batches[b].count);
        // The rocks are far enough for a simpler level, which keeps the mesh's name.
        if (batches[b].mesh->name == "rock") opaqueRocks = int(batches[b].count);
    }
    EXPECT_EQ(opaqueCubes, kCubes + 1) << "the cubes and the leg in one instanced batch";
    EXPECT_EQ(opaqueRocks, 2);
    // Far to near: a cube, a rock, a cube, so three batches.
    const float expectedZ[] = {30, 15, 8};
    for (std::size_t b = 2; b < 5; ++b) {
        EXPECT_EQ(batches[b].pass, engine::DrawPass::SeeThrough);
        EXPECT_EQ(v.list.Instances()[batches[b].first].model[14], expectedZ[b - 2]);
    }
    EXPECT_EQ(v.list.Stats().drawCalls, 5);
    EXPECT_EQ(v.list.Stats().instances, kCubes + 1 + 2 + 3);
}

TEST(DrawList, SolidBatchesAndTheirInstancesGoFromNearToFar) {
    // Created far first, so that creation order is not what puts them in order; boxes, which have
    // no simpler levels nor pictures, so that there is one batch a mesh.
    for (bool crateNearest : {false, true}) {
        View v;
        v.Put("FarCube", {0, 0, 16});
        v.Put("FarCrate", {2, 0, 11}, "crate");
        v.Put("MidCube", {-2, 0, 10});
        v.Put("NearCrate", {2, 0, crateNearest ? 5.0f : 9.0f}, "crate");
        v.Put("NearCube", {0, 0, 7});
        v.Gather();
        const auto& batches = v.list.Batches();
        ASSERT_EQ(batches.size(), 2u);
        EXPECT_EQ(batches[0].mesh->name, crateNearest ? "crate" : "cube") << "the nearest thing's batch first";
        float lastFirst = -1;
        for (const engine::DrawBatch& b : batches) {
            const float first = v.list.Instances()[b.first].model[14];
            EXPECT_GT(first, lastFirst);
            lastFirst = first;
            for (std::uint32_t k = 1; k < b.count; ++k)
                EXPECT_LT(v.list.Instances()[b.first + k - 1].model[14], v.list.Instances()[b.first + k].model[14])
                    << b.mesh->name;
        }
    }
}

TEST(DrawList, DrawsTheTerrainsTilesInViewAndCountsHeadless) {
    View v;
    auto& ground = v.s.Make<engine::Terrain>("Ground");
    ground.GetObject().SetPosition({0, -2, 0});
    v.camera.GetObject().SetRotation(engine::Quat::Euler(30, 0, 0));  // looking down and ahead
    v.Gather();
    const engine::TerrainTiles& tiles = v.s.world.Module<engine::RenderScene>().TileCache().For(ground);
    const int all = int(tiles.Tiles().size());
    int drawn = 0;
    for (const auto& b : v.list.Batches()) drawn += b.terrainId != 0;
    EXPECT_EQ(all, 16) << "129 samples a side: 4 x 4 tiles of 32 cells";
    EXPECT_GT(drawn, 0);
    EXPECT_LT(drawn, all) << "tiles behind the camera are left out";
    EXPECT_EQ(v.list.Stats().culled, all - drawn);

    // The state dump counts the frame headless, the same way.
    auto dump = nlohmann::json::parse(engine::DumpState(v.s.world));
    ASSERT_EQ(dump["render"]["cameras"].size(), 1u);
    const auto& counted = dump["render"]["cameras"][0];
    EXPECT_EQ(counted["camera"], "Eye");
    EXPECT_EQ(counted["drawCalls"], v.list.Stats().drawCalls);
    EXPECT_EQ(counted["triangles"], v.list.Stats().triangles);
    EXPECT_EQ(counted["culled"], all - drawn);
}

}  // namespace

TEST(DrawListLevels, PicksTheLevelBySizeOnScreen) {
    // A sphere of radius 1 seen with a 90° field of view (focal 1) covers 1 / distance of the height.
    struct Case {
        float radius, distance, focal;
        int level;
    };
    // Below a share of 0.0014 (about a pixel of 720) it is not drawn: -1.
    for (auto c : {Case{1, 0.5f, 1, 0}, Case{1, 3.9f, 1, 0}, Case{1, 4.1f, 1, 1}, Case{1, 16, 1, 1}, Case{1, 17, 1, 2},
                   Case{1, 39, 1, 2}, Case{1, 41, 1, 3}, Case{1, 714, 1, 3}, Case{1, 715, 1, -1}, Case{1, 1e6f, 1, -1},
                   Case{2, 60, 1, 2}, Case{1, 60, 2, 2}, Case{0, 1, 1, -1}, Case{1, 0, 1, 0}}) {
        EXPECT_EQ(engine::DrawList::LevelFor(c.radius, c.distance, c.focal), c.level)
            << "radius " << c.radius << " at " << c.distance << ", focal " << c.focal;
    }
}

TEST(DrawListLevels, SpecksAreCulledUntilTheViewMakesThemBig) {
    View v;
    const engine::Mesh* cube = engine::MeshLibrary::Get().Find("cube");
    ASSERT_TRUE(cube);
    // 60°: focal √3; the cube a little under and a little over the smallest share drawn.
    const float at = cube->Radius() * std::sqrt(3.0f) / engine::DrawList::kCullShare;
    v.Put("Speck", {0, 0, at * 1.05f});
    v.Put("Small", {1, 0, at * 0.95f});
    v.camera.farClipPlane = at * 2;
    v.Gather();
    ASSERT_EQ(v.Listed().size(), 1u);
    EXPECT_EQ(v.Listed()[0].x, 1.0f);
    EXPECT_EQ(v.list.Stats().culled, 1);
    v.camera.fieldOfView = 30;
    v.Gather();
    EXPECT_EQ(v.Listed().size(), 2u);
}

TEST(DrawListLevels, SmallerPicturesTakeSimplerLevelsAndTallerOnesNoFiner) {
    View v;
    const engine::Mesh* tree = engine::MeshLibrary::Get().Find("tree");
    ASSERT_TRUE(tree);
    ASSERT_NE(&tree->Level(1), &tree->Level(2));
    // A tenth of a 720-high picture (60°: focal √3): level 1. A mini map's 256 texels make it
    // 0.036 of the 720 it is set for, level 2; twice 720 is drawn as 720. Moved by an animator,
    // so that it keeps its mesh at every size.
    engine::Object& rig = v.s.Object("Rig");
    rig.Add<engine::Animator>();
    v.Put("Tree", {0, 0, tree->Radius() * std::sqrt(3.0f) / 0.1f}, "tree", &rig);
    struct Case {
        engine::PictureSize picture;
        int level;
    };
    for (auto c : {Case{{1280, 720}, 1}, Case{{256, 256}, 2}, Case{{2560, 1440}, 1}, Case{{0, 0}, -1}}) {
        v.picture = c.picture;
        v.Gather();
        const engine::Mesh* drawn = v.list.Batches().empty() ? nullptr : v.list.Batches()[0].mesh;
        EXPECT_EQ(drawn, c.level < 0 ? nullptr : &tree->Level(c.level)) << c.picture.width << "x" << c.picture.height;
    }
}

TEST(DrawListLevels, FarPartsOfAnimatedThingsAreBatchedApartWithTheirSimplerMeshes) {
    View v;
    const engine::Mesh* tree = engine::MeshLibrary::Get().Find("tree");
    ASSERT_TRUE(tree);
    ASSERT_EQ(tree->lods.size(), 3u);
    // Parts moved by an animator keep their meshes, however far (props become pictures).
    engine::Object& rig = v.s.Object("Rig");
    rig.Add<engine::Animator>();
    // Where the tree covers three tenths, a tenth and a fiftieth of the picture's height (60°: focal √3).
    const float size = tree->Radius() * std::sqrt(3.0f);
    const float near = size / 0.3f, middle = size / 0.1f, far = size / 0.02f;
    v.Put("Near", {0, 0, near}, "tree", &rig);
    v.Put("Far", {-5, 0, far}, "tree", &rig);
    v.Put("Middle", {0, 0, middle}, "tree", &rig);
    v.Put("AlsoFar", {5, 0, far}, "tree", &rig);
    v.Gather();

    std::map<const engine::Mesh*, std::uint32_t> counts;
    for (const auto& b : v.list.Batches()) counts[b.mesh] += b.count;
    EXPECT_EQ(v.list.Batches().size(), 3u) << "one instanced batch a level";
    EXPECT_EQ(counts[tree], 1u);
    EXPECT_EQ(counts[&tree->lods[0]], 1u);
    EXPECT_EQ(counts[&tree->lods[2]], 2u) << "both far trees in the far mesh's batch";
    auto triangles = [](const engine::Mesh& m) { return std::int64_t(m.indices.size() / 3); };
    EXPECT_EQ(v.list.Stats().triangles, triangles(*tree) + triangles(tree->lods[0]) + 2 * triangles(tree->lods[2]));

    // A narrower view makes the far ones big on screen again.
    v.camera.fieldOfView = 60.0f / 8;
    v.Gather();
    for (const auto& b : v.list.Batches()) EXPECT_NE(b.mesh, &tree->lods[2]);
}

TEST(DrawListLevels, FarStillPropsAreDrawnAsPicturesInOneBatch) {
    View v;
    const engine::MeshLibrary& library = engine::MeshLibrary::Get();
    const engine::Mesh* tree = library.Find("tree");
    const engine::Mesh* pine = library.Find("pine");
    ASSERT_TRUE(tree && pine);
    const engine::Mesh& quad = engine::DrawList::ImpostorQuad();
    // Just over and just under the share, at 60° (focal √3).
    const float at = tree->Radius() * std::sqrt(3.0f) / engine::DrawList::kImpostorShare;
    v.Put("Near", {0, 0, at * 0.95f}, "tree");
    v.Put("Far", {-4, 0, at * 1.05f}, "tree");
    // Scaled up, so that it counts as large: as far again as the trees.
    v.Put("FarPine", {4, 0, at * 4}, "pine").GetObject().localScale = {2, 1, 2};
    // Where the meshes are drawn at level 2.
    const float level2 = at * engine::DrawList::kImpostorShare / 0.03f;
    v.Put("FarGlass", {8, 0, level2}, "tree").color.a = 0.5f;
    engine::Object& rig = v.s.Object("Creature");
    rig.Add<engine::Animator>();
    engine::Object& body = v.s.Object("Body", &rig);
    v.Put("FarLeg", {-8, 0, level2}, "pine", &body);
    // A mesh its recipe does not mark as a prop (a crate, a step) keeps its mesh however far.
    const engine::Mesh* cube = library.Find("cube");
    ASSERT_TRUE(cube && !cube->prop && tree->prop);
    v.Put("FarCube", {12, 0, level2}, "cube");
    v.Gather();

    std::map<const engine::Mesh*, std::uint32_t> counts;
    for (const auto& b : v.list.Batches()) counts[b.mesh] += b.count;
    EXPECT_EQ(counts[&tree->Level(1)], 1u) << "the near tree keeps its mesh";
    EXPECT_EQ(counts[&quad], 2u) << "a tree and a pine in one batch of pictures";
    EXPECT_EQ(counts[&pine->Level(2)], 1u) << "a creature's part, however deep below its animator, keeps its mesh";
    EXPECT_EQ(counts[&tree->Level(2)], 1u) << "see-through things keep their meshes";
    EXPECT_EQ(counts[&cube->Level(2)], 1u) << "only props become pictures";
    int pictureBatches = 0;
    for (const auto& b : v.list.Batches()) {
        if (b.mesh != &quad) continue;
        ++pictureBatches;
        EXPECT_EQ(b.pass, engine::DrawPass::Opaque);
    }
    EXPECT_EQ(pictureBatches, 1);


    // Each picture is placed at its mesh's centre and names its slot and its half sizes.
    const engine::ImpostorSlots& slots = engine::ImpostorSlots::Get();
    const std::size_t made = slots.Slots().size();
    for (const auto& b : v.list.Batches()) {
        if (b.mesh != &quad) continue;
        for (std::uint32_t i = b.first; i < b.first + b.count; ++i) {
            const engine::DrawInstance& d = v.list.Instances()[i];
            const int slot = int(d.normal[3]);
            ASSERT_GE(slot, 0);
            ASSERT_LT(std::size_t(slot), made);
            const engine::Mesh* mesh = slots.Slots()[std::size_t(slot)].mesh;
            EXPECT_EQ(mesh, d.model[12] < 0 ? tree : pine);
            EXPECT_FLOAT_EQ(d.model[13], mesh->Center().y);
            EXPECT_FLOAT_EQ(d.normal[7], slots.Slots()[std::size_t(slot)].box.halfWidth);
            EXPECT_FLOAT_EQ(d.normal[11], slots.Slots()[std::size_t(slot)].box.halfHeight);
        }
    }
    EXPECT_EQ(v.list.Stats().triangles, std::int64_t(tree->Level(1).indices.size() / 3) + 2 * 2 +
                                            std::int64_t(pine->Level(2).indices.size() / 3) +
                                            std::int64_t(tree->Level(2).indices.size() / 3) +
                                            std::int64_t(cube->Level(2).indices.size() / 3));
    // Later frames reuse the slots.
    v.Gather();
    v.Gather();
    EXPECT_EQ(slots.Slots().size(), made);

    // As far, seen from 60° above (a mini map's camera looking down): its picture from above, in
    // a batch of its own; from 40° above, between the side and the top views, and from 60° below:
    // its mesh.
    struct Steep {
        float degrees;
        bool picture;
    };
    for (auto c : {Steep{60, true}, Steep{40, false}, Steep{-60, false}}) {
        View above;
        above.camera.GetObject().SetRotation(engine::Quat::Euler(c.degrees, 0, 0));  // looking down (or up)
        const float angle = c.degrees * engine::kDegToRad;
        above.Put("Below", engine::Vec3{0, -std::sin(angle), std::cos(angle)} * level2, "tree");
        above.Gather();
        // A new world lays the library out again.
        const engine::Mesh* drawn = c.picture ? &engine::DrawList::ImpostorAboveQuad()
                                              : &library.Find("tree")->Level(2);
        ASSERT_EQ(above.list.Batches().size(), 1u) << c.degrees << "°";
        EXPECT_EQ(above.list.Batches()[0].mesh, drawn) << c.degrees << "°";
    }
}
