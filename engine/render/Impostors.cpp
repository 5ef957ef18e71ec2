/*
 * Hands out atlas slots to meshes and works out the geometry of their pictures. SlotFor measures a
 * mesh once per revision through ImpostorBoxOf and keeps the box in one process-wide table. View
 * numbers tie the rest together: ImpostorViewAt turns a number into directions, while
 * ImpostorViewFor and ImpostorViewFromAbove pick the number that suits an eye.
 */
#include "engine/render/Impostors.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/render/Mesh.h"

namespace engine {

ImpostorSlots& ImpostorSlots::Get() {
    static ImpostorSlots slots;
    return slots;
}

int ImpostorSlots::SlotFor(const Mesh& mesh) {
    // Found by address; slots are never removed here, so an index once given stays with that
    // address.
    auto it = mByMesh.find(&mesh);
    if (it != mByMesh.end()) {
        ImpostorSlot& slot = mSlots[std::size_t(it->second)];
        // A library mesh replaced in place: same address, new shape.
        if (slot.revision != mesh.revision) slot = {&mesh, mesh.revision, ImpostorBoxOf(mesh)};
        return it->second;
    }
    if (mesh.lods.empty() || mesh.vertices.empty() || int(mSlots.size()) >= kMaxSlots) return -1;
    mSlots.push_back({&mesh, mesh.revision, ImpostorBoxOf(mesh)});
    mByMesh.emplace(&mesh, int(mSlots.size()) - 1);
    return int(mSlots.size()) - 1;
}

ImpostorBox ImpostorBoxOf(const Mesh& mesh) {
    ImpostorBox box;
    box.centre = mesh.Center();
    float across = 0, far = 0;
    for (const MeshVertex& v : mesh.vertices) {
        const Vec3 d = v.position - box.centre;
        across = std::max(across, d.x * d.x + d.z * d.z);
        far = std::max(far, d.SqrLength());
    }
    // The pictures leave kMargin empty on each edge: the box grows to match.
    const float grow = 1 / (1 - 2 * ImpostorSlots::kMargin);
    // With kMargin at 2/64, grow is 1 / (1 - 4/64), about 1.067. The 1e-3 floors keep a flat or
    // thin mesh from getting a box of no size.
    box.halfWidth = std::max(std::sqrt(across), 1e-3f) * grow;
    box.halfHeight = std::max((mesh.boundsMax.y - mesh.boundsMin.y) * 0.5f, 1e-3f) * grow;
    box.depth = std::max(std::sqrt(far), 1e-3f) * 1.01f;
    return box;
}

namespace {

// Which of `headings` evenly around the upright axis (the first toward +z) the eye's heading is
// nearest.
int NearestHeading(Vec3 toEyeLocal, int headings) {
    const float step = 2 * kPi / float(headings);
    // atan2 spans -pi to pi, so 16 headings round to -8..8; the double remainder below brings
    // negatives into range, -1 becoming 15.
    const int heading = int(std::lround(std::atan2(toEyeLocal.x, toEyeLocal.z) / step));
    return (heading % headings + headings) % headings;
}

}  // namespace

ImpostorView ImpostorViewAt(int view) {
    if (view >= ImpostorSlots::kTopView) return {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}};
    const bool above = view >= ImpostorSlots::kViews;
    const int headings = above ? ImpostorSlots::kAboveViews : ImpostorSlots::kViews;
    // View 18 is heading 2 of the 8 above: 90 degrees, an eye toward +x raised by kAboveElevation.
    const float heading = float(above ? view - ImpostorSlots::kViews : view) * (2 * kPi / float(headings));
    const float s = std::sin(heading), c = std::cos(heading);
    const float up = above ? ImpostorSlots::kAboveElevation * kDegToRad : 0;
    const Vec3 toEye{s * std::cos(up), std::sin(up), c * std::cos(up)}, right{c, 0, -s};
    return {toEye, right, above ? Cross(toEye, right) : Vec3{0, 1, 0}};
}

int ImpostorViewFromAbove(Vec3 toEyeLocal) {
    // Halfway between the views from high above and the one from straight above.
    const float across = std::sqrt(toEyeLocal.x * toEyeLocal.x + toEyeLocal.z * toEyeLocal.z);
    // (65 + 90) / 2 is 77.5 degrees, tangent about 4.5: the top view wins once the eye is 4.5
    // times as high as it is far across.
    const float split = std::tan((ImpostorSlots::kAboveElevation + 90) * 0.5f * kDegToRad);
    if (toEyeLocal.y >= split * across) return ImpostorSlots::kTopView;
    return ImpostorSlots::kViews + NearestHeading(toEyeLocal, ImpostorSlots::kAboveViews);
}

float ImpostorHalfUp(float halfWidth, float halfHeight, Vec3 up) {
    // A side view's up is +y and yields halfHeight; the top view's is -z and yields halfWidth.
    return halfWidth * std::sqrt(up.x * up.x + up.z * up.z) + halfHeight * std::abs(up.y);
}

int ImpostorViewFor(Vec3 toEyeLocal) {
    // Straight above or below there is no heading to round, so view 0 stands in.
    if (toEyeLocal.x * toEyeLocal.x + toEyeLocal.z * toEyeLocal.z < 1e-12f) return 0;
    return NearestHeading(toEyeLocal, ImpostorSlots::kViews);
}

bool MayUseImpostor(const Object& object) { return object.GetInParent<Animator>() == nullptr; }

}  // namespace engine
