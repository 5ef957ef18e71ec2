#pragma once
// The walkable surface of a level: put on the terrain object. When the scene begins it bakes the
// navigation mesh from the terrain and the static obstacles (or reads it from the cache) and
// hands it to the world's navigation. The bake starts on worker threads as soon as the scene's
// objects all exist, and the first frame takes its result when what it bakes from is unchanged.
#include <memory>

#include "engine/core/Component.h"
#include "engine/nav/NavSettings.h"

namespace engine {

class NavSurface : public Component {
public:
    static constexpr const char* kType = "NavSurface";
    std::string_view TypeName() const override { return kType; }
    void Describe(Fields& f) override;
    NavSurface();
    ~NavSurface() override;
    NavSurface(const NavSurface&) = delete;
    NavSurface& operator=(const NavSurface&) = delete;
    void OnBegin() override;
    void OnRemove() override;

    // Bake settings: see NavBakeSettings for units and limits.
    float agentRadius = 0.5f;    // metres
    float agentHeight = 2.0f;    // metres
    float agentClimb = 0.5f;     // metres
    float maxSlope = 45;         // degrees
    float cellSize = 0.3f;       // metres
    float cellHeight = 0.2f;     // metres
    int tileSize = 128;          // voxels per tile side
    float maxWaterDepth = 1.0f;  // metres of water deeper than which nothing is walked
    // Crowd settings: see NavCrowdSettings.
    int maxAgents = 512;
    float farDistance = 40;  // metres from the main camera; 0: every agent is near

    // --- run time ---
    int tiles = 0;  // tiles of the mesh in use
    int polygons = 0;

    // Bakes (or reads from the cache) and puts the mesh in use; false when nothing walkable
    // was found (logged).
    bool Bake();
    bool FromCache() const { return mFromCache; }
    // Starts reading or baking the mesh on worker threads, for the before-first-frame call's
    // Bake() to take (called once the scene's objects all exist). Nothing when switched off,
    // hidden or begun already.
    void BakeAhead();
    // Whether that bake still runs.
    bool BakingAhead() const;
    // Whether the last Bake() took a mesh begun by BakeAhead().
    bool TookAhead() const { return mTookAhead; }

private:
    struct Ahead;
    NavBakeSettings Settings() const;
    std::unique_ptr<Ahead> mAhead;
    bool mBegun = false;
    bool mTookAhead = false;
    bool mOwnsMesh = false;
    bool mFromCache = false;
};

}  // namespace engine
