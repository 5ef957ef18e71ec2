/*
 * Checks which meshes get an impostor slot, how large the box around their pictures is, and which
 * stored view is chosen for a direction to the eye. Slots are tested on built meshes, one with
 * simpler levels and one without. The view tests need no mesh: they turn headings and elevations
 * into directions, compare the chosen index, and feed views' own directions back in to see that
 * they choose themselves.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/render/Impostors.h"
#include "engine/render/Mesh.h"

namespace {

using engine::Vec3;

// Stands the part on y = 0 and half a unit off in x, so a box wrongly centred on the origin would
// be noticed: a size of 4 up puts the centre at y = 2.
engine::Mesh Recipe(const char* name, engine::Shape shape, Vec3 size) {
    return engine::BuildMesh({name, {engine::MeshPart{shape, {0.5f, size.y / 2, 0}, {}, size, {0.3f, 0.6f, 0.2f, 1}}}});
}

TEST(ImpostorSlots, MeshesWithLevelsGetOneSlotEachKeptAcrossFrames) {
    engine::ImpostorSlots slots;
    engine::Mesh ball = Recipe("ball", engine::Shape::Sphere, {2, 4, 2});
    engine::Mesh box = Recipe("box", engine::Shape::Box, {1, 1, 1});
    ASSERT_FALSE(ball.lods.empty());
    ASSERT_TRUE(box.lods.empty()) << "a box has no simpler variant";
    EXPECT_EQ(slots.SlotFor(ball), 0);
    EXPECT_EQ(slots.SlotFor(box), -1) << "meshes without levels of detail keep their meshes";
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(slots.SlotFor(ball), 0);
    ASSERT_EQ(slots.Slots().size(), 1u);

    // The pictures' box holds every corner at every heading, with the margin left empty.
    const engine::ImpostorBox b = slots.Slots()[0].box;
    // The margin is taken off both sides, so this is the share of the picture the mesh may fill.
    const float inner = 1 - 2 * engine::ImpostorSlots::kMargin;
    float across = 0;
    for (const auto& v : ball.vertices) {
        const Vec3 d = v.position - b.centre;
        // Distance from the upright axis, not the extent in x: the same box has to serve at each
        // heading as the mesh is seen from around it.
        across = std::max(across, std::sqrt(d.x * d.x + d.z * d.z));
        EXPECT_LE(d.Length(), b.depth);
        EXPECT_LE(std::abs(d.y), b.halfHeight * inner + 1e-4f);
    }
    // Near rather than at most: the width must be enough for the farthest corner, but not waste
    // texels.
    EXPECT_NEAR(b.halfWidth * inner, across, 1e-4f);
    EXPECT_NEAR(b.centre.x, 0.5f, 1e-4f);

    // A mesh changed in place keeps its slot with its new shape.
    ball.revision = 7;
    // The new revision and the new bounds are both set before the slot is asked for again.
    ball.vertices[0].position.y += 10;
    ball.ComputeBounds();
    EXPECT_EQ(slots.SlotFor(ball), 0);
    EXPECT_EQ(slots.Slots()[0].revision, 7);
    // b is a copy taken before the change, so it still holds the old height.
    EXPECT_GT(slots.Slots()[0].box.halfHeight, b.halfHeight + 4);
}

TEST(ImpostorSlots, MeshesPastTheLastSlotKeepTheirMeshes) {
    engine::ImpostorSlots slots;
    // The copies share one name and one shape, yet each is expected to get its own slot: a slot
    // belongs to the mesh object.
    std::vector<engine::Mesh> meshes(engine::ImpostorSlots::kMaxSlots + 1,
                                     Recipe("ball", engine::Shape::Sphere, {1, 1, 1}));
    for (int i = 0; i < engine::ImpostorSlots::kMaxSlots; ++i) EXPECT_EQ(slots.SlotFor(meshes[std::size_t(i)]), i);
    EXPECT_EQ(slots.SlotFor(meshes.back()), -1);
    // A full table still finds the meshes it already holds; the one refused above has pushed
    // nobody out.
    EXPECT_EQ(slots.SlotFor(meshes[3]), 3);
}

TEST(ImpostorViews, TheNearestViewIsPickedAndFramesThePicture) {
    constexpr int kViews = engine::ImpostorSlots::kViews;
    // The angle between neighbouring side views. The choice changes halfway: 0.49 of a step stays
    // at view 0, 0.51 goes to view 1, and -0.6 wraps round to the last view.
    const float step = 2 * engine::kPi / kViews;
    struct Case {
        float heading;
        int view;
    };
    for (auto c : {Case{0, 0}, Case{step * 0.49f, 0}, Case{step * 0.51f, 1}, Case{-step * 0.4f, 0},
                   Case{-step * 0.6f, kViews - 1}, Case{engine::kPi, kViews / 2}, Case{-engine::kPi, kViews / 2},
                   Case{step * 3, 3}}) {
        // Heading 0 looks from +z and grows toward +x. The height of 2 must not affect which side
        // view is picked.
        const Vec3 toEye{std::sin(c.heading) * 5, 2, std::cos(c.heading) * 5};
        EXPECT_EQ(engine::ImpostorViewFor(toEye), c.view) << "heading " << c.heading;
    }
    // With x and z both 0 there is no heading at all, and the answer must still be a valid view.
    EXPECT_EQ(engine::ImpostorViewFor({0, 1, 0}), 0) << "seen from straight above";
    for (int v = 0; v < kViews; ++v) {
        const engine::ImpostorView view = engine::ImpostorViewAt(v);
        // Three times as far away must give the same view: only the direction counts.
        EXPECT_EQ(engine::ImpostorViewFor(view.toEye * 3), v);
        EXPECT_EQ(view.up, (Vec3{0, 1, 0}));
    }
    // Every view, from the side and from above, is framed as a camera is: right and up square to
    // each other and to the eye, right level, right × up toward the eye.
    for (int v = 0; v < engine::ImpostorSlots::kCells; ++v) {
        const engine::ImpostorView view = engine::ImpostorViewAt(v);
        EXPECT_NEAR(view.toEye.Length(), 1, 1e-5f) << v;
        EXPECT_NEAR(view.right.Length(), 1, 1e-5f) << v;
        EXPECT_EQ(view.right.y, 0) << v;
        EXPECT_NEAR(engine::Dot(view.toEye, view.right), 0, 1e-5f) << v;
        EXPECT_NEAR((engine::Cross(view.right, view.up) - view.toEye).Length(), 0, 1e-5f) << v;
    }
    const engine::ImpostorView top = engine::ImpostorViewAt(engine::ImpostorSlots::kTopView);
    EXPECT_EQ(top.toEye, (Vec3{0, 1, 0}));
    EXPECT_EQ(top.up, (Vec3{0, 0, -1})) << "from straight above, the picture's top is the mesh's back";
}

TEST(ImpostorViews, FromAboveTheNearestHeadingUntilAlmostStraightDown) {
    constexpr int kFirst = engine::ImpostorSlots::kViews, kHeadings = engine::ImpostorSlots::kAboveViews;
    const float step = 2 * engine::kPi / kHeadings;
    // A point 4 units from the mesh, at a heading and at an elevation above the horizon; 90
    // degrees is straight overhead.
    auto seen = [](float heading, float degrees) {
        const float up = degrees * engine::kDegToRad;
        return Vec3{std::sin(heading) * std::cos(up), std::sin(up), std::cos(heading) * std::cos(up)} * 4;
    };
    struct Case {
        float heading, degrees;
        int view;
    };
    // Halfway between the 65° views and straight down (77.5°) the view from straight above takes over.
    for (auto c :
         {Case{0, 65, kFirst}, Case{0, 50, kFirst}, Case{step * 0.49f, 60, kFirst}, Case{step * 0.51f, 60, kFirst + 1},
          Case{-step * 0.6f, 70, kFirst + kHeadings - 1}, Case{engine::kPi, 77, kFirst + kHeadings / 2},
          Case{1.0f, 78, engine::ImpostorSlots::kTopView}, Case{0, 90, engine::ImpostorSlots::kTopView}}) {
        EXPECT_EQ(engine::ImpostorViewFromAbove(seen(c.heading, c.degrees)), c.view)
            << c.heading << " at " << c.degrees << "°";
    }
    // Starts after the side views, which this choice doesn't return.
    for (int v = kFirst; v < engine::ImpostorSlots::kCells; ++v)
        EXPECT_EQ(engine::ImpostorViewFromAbove(engine::ImpostorViewAt(v).toEye), v);
}

TEST(ImpostorViews, APictureIsTallEnoughForTheBoxAlongItsUp) {
    // A box 2 across and 5 up: side on its half height, from above its half width, between a mix.
    EXPECT_FLOAT_EQ(engine::ImpostorHalfUp(2, 5, {0, 1, 0}), 5);
    // With up lying level, the picture's height covers the box's depth, which is its half width
    // since the box is as deep as it is wide.
    EXPECT_FLOAT_EQ(engine::ImpostorHalfUp(2, 5, {0, 0, -1}), 2);
    const engine::ImpostorView tilted = engine::ImpostorViewAt(engine::ImpostorSlots::kViews + 3);
    const float up = engine::ImpostorSlots::kAboveElevation * engine::kDegToRad;
    // At 65° this is 2 × 0.906 + 5 × 0.423, about 3.93.
    EXPECT_NEAR(engine::ImpostorHalfUp(2, 5, tilted.up), 2 * std::sin(up) + 5 * std::cos(up), 1e-5f);
}

}  // namespace
