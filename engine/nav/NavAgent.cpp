#include "engine/nav/NavAgent.h"

#include "engine/core/World.h"
#include "engine/nav/NavWorld.h"

namespace engine {

void NavAgent::Describe(Fields& f) {
    f.Designer("speed", speed);
    f.Designer("angularSpeed", angularSpeed);
    f.Designer("acceleration", acceleration);
    f.Designer("stoppingDistance", stoppingDistance);
    f.Designer("radius", radius);
    f.Designer("height", height);
    f.Designer("bodyCenter", bodyCenter);
    f.Designer("bodySize", bodySize);
    f.RunTime("destination", destination);
    f.RunTime("isStopped", isStopped);
    f.RunTime("velocity", velocity);
    f.RunTime("remainingDistance", remainingDistance);
    f.RunTime("pathPending", pathPending);
    f.RunTime("hasPath", hasPath);
    f.Operation("Stop", &NavAgent::Stop);
    f.Operation("Resume", &NavAgent::Resume);
}

void NavAgent::OnEnabled() { GetWorld().Nav().Add(*this); }

void NavAgent::OnDisabled() {
    if (GetWorld().HasNav()) GetWorld().Nav().Remove(*this);
}

bool NavAgent::SetDestination(Vec3 target) { return GetWorld().Nav().RequestDestination(*this, target); }

void NavAgent::SetVelocity(Vec3 v) { GetWorld().Nav().ApplyVelocity(*this, v); }

bool NavAgent::Warp(Vec3 position) { return GetWorld().Nav().Warp(*this, position); }

}  // namespace engine
