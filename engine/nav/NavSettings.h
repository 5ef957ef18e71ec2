#pragma once
// How a navigation mesh is baked: one struct of settings with their units and limits, apart from
// the mesh it makes.
#include <string>
#include <vector>

namespace engine {

struct NavBakeSettings {
    float agentRadius = 0.5f;    // metres, 0..5: walls and obstacles are kept this far from the mesh
    float agentHeight = 2.0f;    // metres, 0.1..20: the clearance an agent needs under a ceiling
    float agentClimb = 0.5f;     // metres, 0..5: the highest step an agent walks up
    float maxSlope = 45;         // degrees, 0..85: steeper ground is not walked on
    float cellSize = 0.3f;       // metres, 0.05..4: the width of a voxel (finer: slower, closer fit)
    float cellHeight = 0.2f;     // metres, 0.02..2: the height of a voxel
    int tileSize = 128;          // voxels per tile side, 16..1024; tiles are baked in parallel
    float maxWaterDepth = 1.0f;  // metres, 0..100: ground deeper than this under the water is left out
};

// Limits of the tiling: tile bits + polygon bits of a 32-bit polygon reference stay within 22.
constexpr int kNavMaxTileBits = 12;                 // at most 4096 tiles
constexpr int kNavPolyBits = 22 - kNavMaxTileBits;  // at most 1024 polygons a tile

// Brings every value into its limits; each value changed adds a line naming it to `messages`.
void ClampNavSettings(NavBakeSettings& settings, std::vector<std::string>& messages);

}  // namespace engine
