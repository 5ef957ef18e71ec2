#include "engine/terrain/Terrain.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/RenderScene.h"

namespace engine {

void Terrain::Describe(Fields& f) {
    f.Designer("resolution", resolution).Range(2, 1025);
    f.Designer("size", size).Above(0);
    f.Designer("height", height).Min(0);
    f.Designer("featureSize", featureSize).Above(0);
    f.Designer("octaves", octaves).Range(1, 8);
    f.Designer("flatRadius", flatRadius).Min(0);
    f.Designer("seed", seed);
    f.Designer("waterLevel", waterLevel);
    f.Designer("grass", grass);
    f.Designer("rock", rock);
}

HeightFieldSettings Terrain::Settings() const {
    HeightFieldSettings s;
    s.resolution = resolution;
    s.size = size;
    s.height = height;
    s.featureSize = featureSize;
    s.octaves = octaves;
    s.flatRadius = flatRadius;
    s.seed = static_cast<std::uint32_t>(seed);
    return s;
}

void Terrain::Build() {
    mField = HeightField::Generate(Settings());
    ++mRevision;
}

void Terrain::OnEnabled() {
    RenderScene& scene = GetWorld().GetRenderScene();
    scene.Add(*this);
    // The drawn tiles are made now, as the level loads, not in its first frame.
    scene.TileCache().For(*this);
}
void Terrain::OnDisabled() { GetWorld().GetRenderScene().Remove(*this); }
void Terrain::OnRemove() { GetWorld().GetRenderScene().TileCache().Forget(GetObject().Id()); }

float Terrain::GroundHeight(Vec3 world) const {
    // Terrains are placed, not turned or scaled.
    Vec3 origin = GetObject().Position();
    return origin.y + mField.HeightAt(world.x - origin.x, world.z - origin.z);
}

}  // namespace engine
