#pragma once
// Inside the nav module only: the Detour objects behind NavMesh.
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "engine/nav/NavMesh.h"

namespace engine {

struct NavMesh::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;  // every area, every polygon
    ~Impl() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
};

// The avoidance settings of the crowd: 0 for agents near the camera, 1 for far ones.
inline void SetNavAvoidance(dtCrowd& crowd) {
    dtObstacleAvoidanceParams p = *crowd.getObstacleAvoidanceParams(0);
    p.velBias = 0.5f;
    p.adaptiveDivs = 7;
    p.adaptiveRings = 3;
    p.adaptiveDepth = 3;
    crowd.setObstacleAvoidanceParams(0, &p);
    p.adaptiveDivs = 5;
    p.adaptiveRings = 1;
    p.adaptiveDepth = 1;
    crowd.setObstacleAvoidanceParams(1, &p);
}

constexpr unsigned char kNavNearFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                                        DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
constexpr unsigned char kNavFarFlags = DT_CROWD_OPTIMIZE_TOPO;
constexpr unsigned char kNavFarTurnFlags = DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OBSTACLE_AVOIDANCE;

// An agent near the camera: full avoidance and path smoothing.
inline void SetNavNearParams(dtCrowdAgentParams& p, float radius, float height, float speed, float acceleration) {
    p = {};
    p.radius = radius;
    p.height = height;
    p.maxSpeed = speed;
    p.maxAcceleration = acceleration;
    p.collisionQueryRange = radius * 12;
    p.pathOptimizationRange = radius * 30;
    p.separationWeight = 2;
    p.updateFlags = kNavNearFlags;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
}

// A far agent: fewer neighbours, coarse avoidance, and that only on some frames.
inline void SetNavFarParams(dtCrowdAgentParams& p, float radius, float height, float speed, float acceleration) {
    SetNavNearParams(p, radius, height, speed, acceleration);
    p.collisionQueryRange = radius * 4;
    p.separationWeight = 0;
    p.updateFlags = kNavFarFlags;
    p.obstacleAvoidanceType = 1;
}

}  // namespace engine
