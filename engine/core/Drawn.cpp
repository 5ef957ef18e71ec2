/*
 * Keeps each object's local pose from before and after the latest physics step and blends the two
 * by the world's step fraction. The recorders must bracket every step: the first stores the "from"
 * half and a step number, the second the "to" half. The Drawn functions use a pair only when its
 * number matches the step count, and build world poses by climbing the parents with drawn local
 * poses.
 */
#include "engine/core/Drawn.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

void RecordStepStart(World& world) {
    // The count still excludes the step about to run: after 7 steps this stamps 8, which
    // RecordStepEnd then finds as the count.
    const long step = world.StepCount() + 1;
    world.EachObject([step](Object& o) {
        o.stepPose.fromPosition = o.localPosition;
        o.stepPose.fromRotation = o.localRotation;
        o.stepPose.step = step;
    });
}

void RecordStepEnd(World& world) {
    const long step = world.StepCount();
    world.EachObject([step](Object& o) {
        StepPose& pose = o.stepPose;
        // Made during the step: it has no earlier place to be drawn at.
        if (pose.step != step) {
            pose.fromPosition = o.localPosition;
            pose.fromRotation = o.localRotation;
            pose.step = step;
        }
        pose.toPosition = o.localPosition;
        pose.toRotation = o.localRotation;
    });
}

namespace {
// Whether the last step's poses describe the object: it has been through that step.
bool HasLastStep(const Object& o) {
    const World& w = o.GetWorld();
    // The second test keeps a stamp of 0 from matching before any step has run.
    return o.stepPose.step == w.StepCount() && w.StepCount() > 0;
}

// As Object::TransformPoint, through the drawn transforms.
Vec3 DrawnTransformPoint(const Object& o, Vec3 p) {
    const Vec3 scaled{p.x * o.localScale.x, p.y * o.localScale.y, p.z * o.localScale.z};
    const Vec3 local = DrawnLocalRotation(o) * scaled + DrawnLocalPosition(o);
    return o.Parent() ? DrawnTransformPoint(*o.Parent(), local) : local;
}
}  // namespace

Vec3 DrawnLocalPosition(const Object& o) {
    const StepPose& pose = o.stepPose;
    // Blending needs a move in the step and no change since. From x = 0 to x = 1 at fraction 0.25
    // draws 0.25.
    if (!HasLastStep(o) || pose.fromPosition == pose.toPosition || !(o.localPosition == pose.toPosition))
        return o.localPosition;
    return Lerp(pose.fromPosition, pose.toPosition, float(o.GetWorld().StepFraction()));
}

Quat DrawnLocalRotation(const Object& o) {
    const StepPose& pose = o.stepPose;
    // Tested apart from the position, so an object turned since the step still slides smoothly.
    if (!HasLastStep(o) || pose.fromRotation == pose.toRotation || !(o.localRotation == pose.toRotation))
        return o.localRotation;
    return Slerp(pose.fromRotation, pose.toRotation, float(o.GetWorld().StepFraction()));
}

Vec3 DrawnPosition(const Object& o) {
    const Vec3 local = DrawnLocalPosition(o);
    return o.Parent() ? DrawnTransformPoint(*o.Parent(), local) : local;
}

Quat DrawnRotation(const Object& o) {
    const Quat local = DrawnLocalRotation(o);
    return o.Parent() ? DrawnRotation(*o.Parent()) * local : local;
}

}  // namespace engine
