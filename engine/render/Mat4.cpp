/*
 * Builds an object's world transform and scale by climbing its parents.
 */
#include "engine/render/Mat4.h"

#include "engine/core/Drawn.h"
#include "engine/core/Object.h"

namespace engine {

Mat4 WorldMatrix(const Object& o) {
    Mat4 local = Mat4::FromTRS(DrawnLocalPosition(o), DrawnLocalRotation(o), o.localScale);
    // The parent's matrix goes on the left, so a point takes the object's own transform first.
    return o.Parent() ? WorldMatrix(*o.Parent()) * local : local;
}

Vec3 WorldScale(const Object& o) {
    Vec3 s = o.localScale;
    for (const Object* p = o.Parent(); p; p = p->Parent())
        s = {s.x * p->localScale.x, s.y * p->localScale.y, s.z * p->localScale.z};
    return s;
}

}  // namespace engine
