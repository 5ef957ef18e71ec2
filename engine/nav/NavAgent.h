#pragma once
// A walker on the navigation mesh: the crowd moves its object along paths to its destination,
// on the mesh's height, avoiding other agents, and turns it toward its motion. While the agent
// is on the mesh the crowd owns the object's position: move it with Warp, not by hand.
#include "engine/core/Component.h"

namespace engine {

class NavAgent : public Component {
public:
    static constexpr const char* kType = "NavAgent";
    std::string_view TypeName() const override { return kType; }
    void Describe(Fields& f) override;
    void OnEnabled() override;
    void OnDisabled() override;

    float speed = 3.5f;          // the most it walks, units/s
    float angularSpeed = 120;    // the most it turns, degrees/s
    float acceleration = 8;      // the most its velocity changes, units/s²
    float stoppingDistance = 0;  // it stops this far (units) before the destination
    float radius = 0.5f;         // units, for avoidance
    float height = 2;            // units
    // The body's footprint seen from above, for keeping out of blockers (NavBlocker): a box of
    // `bodySize` (x across, z along the heading; y unused) centred at `bodyCenter` in the
    // object's own axes. A zero size: the disc of `radius` alone.
    Vec3 bodyCenter;
    Vec3 bodySize;

    // --- run time: read, and written by scripts and game code ---
    Vec3 destination;             // where it goes (set through SetDestination or directly)
    bool isStopped = false;       // true: no steering toward the destination (the path is kept)
    Vec3 velocity;                // units/s; writing it replaces the current velocity
    float remainingDistance = 0;  // units along the path to the destination
    bool pathPending = false;     // a path is being computed
    bool hasPath = false;         // it has a destination it steers toward

    // Sets the destination and asks for a path; false when no mesh point is near it.
    bool SetDestination(Vec3 target);
    void Stop() { isStopped = true; }
    void Resume() { isStopped = false; }
    // Replaces the current velocity (units/s); the crowd's acceleration takes it on from there.
    void SetVelocity(Vec3 v);
    // Moves the agent to the mesh point nearest to `position` at once, dropping its path;
    // false when there is none near.
    bool Warp(Vec3 position);
    // True while the agent is placed on the mesh.
    bool IsOnNavMesh() const { return crowdIndex >= 0; }

    // --- nav module: what was last handed to the crowd, to notice changes ---
    int crowdIndex = -1;
    struct Applied {
        float speed = -1, acceleration = -1, radius = -1, height = -1;
        bool stopped = false;
        bool destinationSet = false;
        Vec3 destination;
        Vec3 velocity;
        int lod = -1;       // the level-of-detail profile the crowd has
        float heading = 0;  // degrees: the object's heading as the agent turns it
    } applied;
    bool destinationRequested = false;  // a destination waits to be handed to the crowd
};

}  // namespace engine
