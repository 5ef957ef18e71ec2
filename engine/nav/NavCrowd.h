#pragma once
// Inside the nav module: the agents of a NavWorld on DetourCrowd.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class NavAgent;
class NavBlocker;
class NavMesh;
struct NavCrowdSettings;

class NavCrowd {
public:
    NavCrowd();
    ~NavCrowd();
    bool Init(NavMesh& mesh, const NavCrowdSettings& settings, std::string& error);

    // Places the agent at its object's position; false when the crowd is full.
    bool Add(NavAgent& agent);
    void Remove(NavAgent& agent);
    bool Request(NavAgent& agent, Vec3 target);
    void SetVelocity(NavAgent& agent, Vec3 velocity);
    bool Warp(NavAgent& agent, Vec3 position);
    // Hands changed fields to the crowd, moves every agent by `seconds`, moves and turns their
    // objects, and pushes them out of the blockers. Agents farther than the far distance from
    // `camera` (when there is one) get the far profile.
    void Update(float seconds, bool haveCamera, Vec3 camera, const NavCrowdSettings& settings,
                const std::vector<NavBlocker*>& blockers);
    int Count() const { return mCount; }
    // The agents (a square each) and their next corners, two points a line.
    void DebugLines(std::vector<Vec3>& out) const;
    // Every agent placed, for detaching them all.
    std::vector<NavAgent*>& Agents() { return mSlots; }

private:
    void Sync(NavAgent& agent, int index, int lod, long frame, int interval);
    void ReadBack(NavAgent& agent, int index, float seconds);
    void KeepOut(NavAgent& agent, int index, const std::vector<NavBlocker*>& blockers);

    struct Impl;
    std::unique_ptr<Impl> mImpl;
    std::vector<NavAgent*> mSlots;        // by crowd index; nullptr where free
    std::vector<unsigned char> mSkipped;  // far agents the crowd's step passes by this frame
    int mCount = 0;
    long mFrame = 0;
};

}  // namespace engine
