#pragma once
// The ground drawn in square tiles of up to 32 × 32 cells, each culled on its own and drawn at
// one of four resolutions by its distance from the eye. A tile's border always keeps every sample
// of the field and the coarser inside is stitched to it, so tiles of any two resolutions meet
// without cracks. The water surface is drawn over the tiles whose ground dips below it.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

class Terrain;

struct TerrainTile {
    static constexpr int kLevels = 4;  // steps of 1, 2, 4 and 8 samples
    int firstI = 0, firstJ = 0;        // sample of the corner at the lowest x and z
    int cellsX = 0, cellsZ = 0;        // cells along x and z
    Vec3 boundsMin, boundsMax;         // local to the terrain's object
    Mesh levels[kLevels];
};

class TerrainTiles {
public:
    static constexpr int kTileCells = 32;
    // Ground within this many cells of the eye is drawn whole; each doubling of it halves the
    // resolution.
    static constexpr float kFullDetailCells = 48;

    void Build(const HeightField& field, Color grass, Color rock, float waterHeight);
    const std::vector<TerrainTile>& Tiles() const { return mTiles; }
    // Unique to each build over the whole run: the GPU copies are remade when it changes.
    std::uint64_t Generation() const { return mGeneration; }
    float CellSize() const { return mCellSize; }
    // The level (0: every sample) at which a tile is drawn for an eye in the terrain's space.
    int LevelFor(const TerrainTile& tile, Vec3 eyeLocal) const;

private:
    std::vector<TerrainTile> mTiles;
    std::uint64_t mGeneration = 0;
    float mCellSize = 1;
};

// One tile's mesh: cells [i0, i0 + cellsX] × [j0, j0 + cellsZ] of the field, inside at every
// `step`-th sample (1, 2, 4 or 8; a step that does not divide the tile is halved), border whole.
Mesh BuildTerrainTile(const HeightField& field, int i0, int j0, int cellsX, int cellsZ, int step, Color grass,
                      Color rock, float waterHeight);

// The tiles of each terrain in the scene, rebuilt when its field is, or what colours them (its
// colours, the water's height over it) changes.
class TerrainTileCache {
public:
    const TerrainTiles& For(const Terrain& terrain);
    // Forgets terrains that are gone: keeps only those whose object ids are listed.
    void Keep(const std::vector<Terrain*>& terrains);
    // Forgets one terrain (its object is being removed): headless runs draw no frame that
    // would call Keep, and each level loaded would leave its tiles behind.
    void Forget(std::uint64_t objectId);
    // Terrains whose tiles are held.
    std::size_t Count() const { return mEntries.size(); }

private:
    struct Entry {
        int revision = -1;
        float water = 0;  // water level over the terrain's object, units
        Color grass, rock;
        std::unique_ptr<TerrainTiles> tiles;
    };
    // By object id: streamed land holds hundreds of terrains, each looked up every frame.
    std::unordered_map<std::uint64_t, Entry> mEntries;
};

}  // namespace engine
