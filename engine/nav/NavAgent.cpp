/*
 * Connects an agent to its world's NavWorld module, which receives the destination, velocity and
 * warp requests along with the agent itself. Enabling adds the agent there and disabling removes
 * it. Describe lists the designer settings apart from the run-time state, and offers Stop and
 * Resume as operations.
 */
#include "engine/nav/NavAgent.h"

#include "engine/core/World.h"
#include "engine/nav/NavWorld.h"

namespace engine {

void NavAgent::Describe(Fields& f) {
    f.Designer("speed", speed).Min(0);
    f.Designer("angularSpeed", angularSpeed).Min(0);
    f.Designer("acceleration", acceleration).Min(0);
    f.Designer("stoppingDistance", stoppingDistance).Min(0);
    // Radius and height are bounded strictly above zero, while a speed or stopping distance may be
    // zero.
    f.Designer("radius", radius).Above(0);
    f.Designer("height", height).Above(0);
    f.Designer("bodyCenter", bodyCenter);
    f.Designer("bodySize", bodySize).Min(0);
    f.RunTime("destination", destination);
    f.RunTime("isStopped", isStopped);
    f.RunTime("velocity", velocity);
    f.RunTime("remainingDistance", remainingDistance);
    f.RunTime("pathPending", pathPending);
    f.RunTime("hasPath", hasPath);
    f.Operation("Stop", &NavAgent::Stop);
    f.Operation("Resume", &NavAgent::Resume);
}

void NavAgent::OnEnabled() { GetWorld().Module<engine::NavWorld>().Add(*this); }

void NavAgent::OnDisabled() {
    // Looks the module up first, so disabling does nothing in a world without a NavWorld.
    if (GetWorld().FindModule<engine::NavWorld>()) GetWorld().Module<engine::NavWorld>().Remove(*this);
}

bool NavAgent::SetDestination(Vec3 target) {
    return GetWorld().Module<engine::NavWorld>().RequestDestination(*this, target);
}

void NavAgent::SetVelocity(Vec3 v) { GetWorld().Module<engine::NavWorld>().ApplyVelocity(*this, v); }

bool NavAgent::Warp(Vec3 position) { return GetWorld().Module<engine::NavWorld>().Warp(*this, position); }

}  // namespace engine
