#pragma once
// Where objects are drawn. Physics steps come at a fixed rate (50 a second by default) and a frame
// mostly falls between two of them: an object that the last step moved (a character controller,
// a rigid body, anything a component moved in OnStep) is drawn between where it stood before and
// after that step, by how far the frame has come toward the next step. So a 60 Hz display shows
// movement in every frame, a step behind the simulation at most. The objects keep their true
// transforms: game logic, physics and tests read those. Whatever changed since the step (an object
// placed by hand, a view turned by the look in a frame call) is drawn as it is now.
#include "engine/math/Math.h"

namespace engine {

class Object;
class World;

// Called by the world just before and just after each physics step: every object's local
// transform. Allocates nothing.
void RecordStepStart(World& world);
void RecordStepEnd(World& world);

// The local transform as drawn this frame.
Vec3 DrawnLocalPosition(const Object& object);
Quat DrawnLocalRotation(const Object& object);
// The world transform as drawn this frame, through the drawn transforms of the parents.
Vec3 DrawnPosition(const Object& object);
Quat DrawnRotation(const Object& object);

}  // namespace engine
