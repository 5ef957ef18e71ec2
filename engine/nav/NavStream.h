#pragma once
// The navigation of streamed land: put beside a `Land`. Its mesh has one fixed tiling over the
// whole land; the navigation tiles of each land tile near the focus, or under an agent, are read
// from the cache or baked on worker threads (each land tile its own cache file, checked as every
// cache file is) and joined to the mesh within a budget a frame, and dropped again behind.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/nav/NavSettings.h"

namespace engine {

class Land;

class NavStream : public Component {
public:
    static constexpr const char* kType = "NavStream";
    std::string_view TypeName() const override { return kType; }
    void Describe(Fields& f) override;
    NavStream();
    ~NavStream() override;
    NavStream(const NavStream&) = delete;
    NavStream& operator=(const NavStream&) = delete;
    void OnCreate() override;
    void OnFrame() override;
    void OnRemove() override;

    // Bake settings: see NavBakeSettings. A land tile holds a whole number of navigation tiles
    // of about `tileSize` voxels: the voxels are fitted to it.
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.5f;
    float maxSlope = 45;
    float cellSize = 0.5f;
    float cellHeight = 0.2f;
    int tileSize = 128;
    float maxWaterDepth = 1.0f;
    float trunkRadius = 0.5f;  // metres kept clear round a tree's place
    float rockRadius = 1.2f;   // metres kept clear round a rock's place
    // Crowd settings: see NavCrowdSettings.
    int maxAgents = 512;
    float farDistance = 40;
    // Streaming.
    float distance = 220;    // world units from the focus within which the mesh is held
    int blocksPerFrame = 1;  // land tiles' navigation joined to the mesh a frame (beyond those needed)
    int jobsInFlight = 4;    // land tiles read or baked on the workers at once

    // --- run time ---
    int tiles = 0;        // navigation tiles in the mesh
    int heldBlocks = 0;   // land tiles whose navigation is in the mesh
    int bakedBlocks = 0;  // baked since the scene began (the rest came from the cache)
    int cachedBlocks = 0;
    int finishedAtOnce = 0;  // needed before their work was done, finished on the frame's thread

    // Whether the navigation of the land tile under a world position is in the mesh.
    bool HeldAt(Vec3 world) const;
    // Streams around a world position now (the frame calls it with the land's focus).
    void StreamAround(Vec3 world);

private:
    struct Block;
    struct Work;
    NavBakeSettings Settings() const;
    void Begin(Block& b);
    void Join(Block& b);
    void Drop(Block& b);
    Land* mLand = nullptr;
    std::vector<Block> mBlocks;
    std::vector<Vec3> mAgents;
    int mPerSide = 1;  // navigation tiles along a land tile's side
    int mVoxels = 128;
    float mCellSize = 0.5f;
    bool mOwnsMesh = false;
};

}  // namespace engine
