#pragma once
// Far still props drawn as pictures of themselves: each mesh that has levels of detail gets a
// slot in an atlas on its first far use, holding its colours and normals seen from kViews
// headings around (side on), from kAboveViews headings high above and from straight above, and
// is drawn as one quad per object turned to the eye, lit and fogged at draw time as its mesh
// would be. The slots are kept here, without OpenGL, so that the draw lists
// of every renderer (and headless counts) agree on them; the backend paints what it finds.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Mesh;
class Object;

// The box a mesh's pictures frame, in the mesh's own units: centred on `centre`, `halfWidth`
// across (the farthest corner from the upright axis through the centre, so that every heading
// fits) and `halfHeight` up, with a margin of empty texels around for the filtering.
struct ImpostorBox {
    Vec3 centre;
    float halfWidth = 0, halfHeight = 0;
    float depth = 0;  // the farthest corner from the centre: the bake's depth range
};

struct ImpostorSlot {
    const Mesh* mesh = nullptr;
    int revision = -1;  // the mesh's revision when the slot was laid out
    ImpostorBox box;
};

class ImpostorSlots {
public:
    // Headings a mesh is pictured from, evenly around it; the first looks at its front (+z).
    static constexpr int kViews = 16;
    // Then headings seen from kAboveElevation degrees up (a mini map's camera looking down on
    // props away from its middle), then one view from straight above: a slot's row holds kCells.
    static constexpr int kAboveViews = 8;
    static constexpr float kAboveElevation = 65;
    static constexpr int kTopView = kViews + kAboveViews;
    static constexpr int kCells = kTopView + 1;
    // A view's picture, texels a side.
    static constexpr int kCell = 64;
    // Slots at most: meshes past them keep their meshes however far.
    static constexpr int kMaxSlots = 64;
    // The share of a picture's side left empty around the mesh on each edge (margin for filtering).
    static constexpr float kMargin = 2.0f / kCell;

    static ImpostorSlots& Get();
    // The slot of `mesh` (made on its first call, or laid out anew when its revision changed), or
    // -1 when it has no levels of detail or the slots are all taken.
    int SlotFor(const Mesh& mesh);
    const std::vector<ImpostorSlot>& Slots() const { return mSlots; }

private:
    std::vector<ImpostorSlot> mSlots;
    std::unordered_map<const Mesh*, int> mByMesh;
};

ImpostorBox ImpostorBoxOf(const Mesh& mesh);
// The directions that frame a view's picture in the mesh's units: `toEye` from the mesh toward the
// eye, `right` the picture's x (level) and `up` its y (right × up = toEye; the mesh's up in the
// side views, its back, -z, from straight above).
struct ImpostorView {
    Vec3 toEye, right, up;
};
ImpostorView ImpostorViewAt(int view);
// The side view nearest to the eye's heading from the mesh (in the mesh's units).
int ImpostorViewFor(Vec3 toEyeLocal);
// The view from above nearest to the eye's direction from the mesh (in the mesh's units).
int ImpostorViewFromAbove(Vec3 toEyeLocal);
// Half the height of a picture framed by `up`, for a box of `halfWidth` across and `halfHeight`
// up: the most any corner of the box reaches along `up`.
float ImpostorHalfUp(float halfWidth, float halfHeight, Vec3 up);
// Whether an object may be drawn as its picture when far: not a part moved by an animator (a
// creature's legs and head move apart from its body), so on no object with an Animator above it.
bool MayUseImpostor(const Object& object);

}  // namespace engine
