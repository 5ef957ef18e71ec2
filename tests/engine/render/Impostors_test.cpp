#include <cmath>

#include <gtest/gtest.h>

#include "engine/render/Impostors.h"
#include "engine/render/Mesh.h"

namespace {

using engine::Vec3;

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
    const float inner = 1 - 2 * engine::ImpostorSlots::kMargin;
    float across = 0;
    for (const auto& v : ball.vertices) {
        const Vec3 d = v.position - b.centre;
        across = std::max(across, std::sqrt(d.x * d.x + d.z * d.z));
        EXPECT_LE(d.Length(), b.depth);
        EXPECT_LE(std::abs(d.y), b.halfHeight * inner + 1e-4f);
    }
    EXPECT_NEAR(b.halfWidth * inner, across, 1e-4f);
    EXPECT_NEAR(b.centre.x, 0.5f, 1e-4f);

    // A mesh changed in place keeps its slot with its new shape.
    ball.revision = 7;
    ball.vertices[0].position.y += 10;
    ball.ComputeBounds();
    EXPECT_EQ(slots.SlotFor(ball), 0);
    EXPECT_EQ(slots.Slots()[0].revision, 7);
    EXPECT_GT(slots.Slots()[0].box.halfHeight, b.halfHeight + 4);
}

TEST(ImpostorSlots, MeshesPastTheLastSlotKeepTheirMeshes) {
    engine::ImpostorSlots slots;
    std::vector<engine::Mesh> meshes(engine::ImpostorSlots::kMaxSlots + 1, Recipe("ball", engine::Shape::Sphere, {1, 1, 1}));
    for (int i = 0; i < engine::ImpostorSlots::kMaxSlots; ++i) EXPECT_EQ(slots.SlotFor(meshes[std::size_t(i)]), i);
    EXPECT_EQ(slots.SlotFor(meshes.back()), -1);
    EXPECT_EQ(slots.SlotFor(meshes[3]), 3);
}

TEST(ImpostorViews, TheNearestViewIsPickedAndFramesThePicture) {
    constexpr int kViews = engine::ImpostorSlots::kViews;
    const float step = 2 * engine::kPi / kViews;
    struct Case { float heading; int view; };
    for (auto c : {Case{0, 0}, Case{step * 0.49f, 0}, Case{step * 0.51f, 1}, Case{-step * 0.4f, 0},
                   Case{-step * 0.6f, kViews - 1}, Case{engine::kPi, kViews / 2}, Case{-engine::kPi, kViews / 2},
                   Case{step * 3, 3}}) {
        const Vec3 toEye{std::sin(c.heading) * 5, 2, std::cos(c.heading) * 5};
        EXPECT_EQ(engine::ImpostorViewFor(toEye), c.view) << "heading " << c.heading;
    }
    EXPECT_EQ(engine::ImpostorViewFor({0, 1, 0}), 0) << "seen from straight above";
    for (int v = 0; v < kViews; ++v) {
        const engine::ImpostorView view = engine::ImpostorViewAt(v);
        EXPECT_EQ(engine::ImpostorViewFor(view.toEye * 3), v);
        EXPECT_NEAR(engine::Dot(view.toEye, view.right), 0, 1e-6f);
        EXPECT_NEAR(view.right.Length(), 1, 1e-6f);
        EXPECT_EQ(view.right.y, 0);
    }
}

}  // namespace
