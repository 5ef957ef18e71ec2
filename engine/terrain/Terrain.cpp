/*
 * Turns a terrain's settings into a height field and ties the terrain to the render scene while it
 * is enabled. Build copies the settings, so later edits to size, seed and the like change the
 * ground only after another Build.
 */
#include "engine/terrain/Terrain.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/RenderScene.h"

namespace engine {

void Terrain::Describe(Fields& f) {
    f.Designer("resolution", resolution);
    f.Designer("size", size);
    f.Designer("height", height);
    f.Designer("featureSize", featureSize);
    f.Designer("octaves", octaves);
    f.Designer("flatRadius", flatRadius);
    f.Designer("seed", seed);
    f.Designer("waterLevel", waterLevel);
    f.Designer("grass", grass);
    f.Designer("rock", rock);
}

void Terrain::Build() {
    HeightFieldSettings s;
    s.resolution = resolution;
    s.size = size;
    s.height = height;
    s.featureSize = featureSize;
    s.octaves = octaves;
    s.flatRadius = flatRadius;
    // A negative seed wraps: -1 becomes 4294967295.
    s.seed = static_cast<std::uint32_t>(seed);
    mField = HeightField::Generate(s);
    ++mRevision;
}

void Terrain::OnEnabled() {
    RenderScene& scene = GetWorld().GetRenderScene();
    scene.Add(*this);
    // The drawn tiles are made now, as the level loads, not in its first frame.
    scene.TileCache().For(*this);
}
void Terrain::OnDisabled() { GetWorld().GetRenderScene().Remove(*this); }
// Disabling makes no call to drop the cached tiles; that happens here, by object id.
void Terrain::OnRemove() { GetWorld().GetRenderScene().TileCache().Forget(GetObject().Id()); }

float Terrain::GroundHeight(Vec3 world) const {
    // Terrains are placed, not turned or scaled.
    Vec3 origin = GetObject().Position();
    // With the origin at (10, 2, 0), a point at x 15, z 3 samples the field at (5, 3) and adds 2.
    return origin.y + mField.HeightAt(world.x - origin.x, world.z - origin.z);
}

}  // namespace engine
