/*
 * Turns a component's settings into a height field and answers ground height from it in world
 * units. Build and SetField both replace the field and raise the revision, which tells a reader
 * that what it made from the old field is stale. Enabling and disabling keep the world's
 * TerrainSet list current, and removal leaves the object's id there for a reader to take.
 */
#include "engine/terrain/Terrain.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"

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

void Terrain::SetField(HeightField field) {
    mField = std::move(field);
    // OnCreate skips Build once this is set, so a field given before creation is not replaced by a
    // generated one.
    mGiven = true;
    ++mRevision;
}

void Terrain::OnEnabled() {
    auto& on = GetWorld().Module<TerrainSet>().mOn;
    if (std::find(on.begin(), on.end(), this) != on.end()) return;
    // Object ids grow with creation, so sorting by them keeps creation order.
    const auto id = GetObject().Id();
    on.insert(std::upper_bound(on.begin(), on.end(), id,
                               [](std::uint64_t v, const Terrain* t) { return v < t->GetObject().Id(); }),
              this);
}
void Terrain::OnDisabled() { std::erase(GetWorld().Module<TerrainSet>().mOn, this); }
void Terrain::OnRemove() { GetWorld().Module<TerrainSet>().mRemoved.push_back(GetObject().Id()); }

const Terrain* TerrainSet::Under(Vec3 world) const {
    const Terrain* best = nullptr;
    for (const Terrain* t : mOn) {
        const Vec3 o = t->GetObject().Position();
        const float half = t->Field().Size() / 2;
        // The square is centred on the object: size 256 at x = 100 covers x from -28 to 228, edges
        // included.
        if (std::abs(world.x - o.x) > half || std::abs(world.z - o.z) > half) continue;
        // The comparison is strict, so of two terrains with equal cells the earlier in the list
        // stays.
        if (!best || t->Field().CellSize() < best->Field().CellSize()) best = t;
    }
    return best;
}

float Terrain::GroundHeight(Vec3 world) const {
    // Terrains are placed, not turned or scaled.
    Vec3 origin = GetObject().Position();
    return origin.y + mField.HeightAt(world.x - origin.x, world.z - origin.z);
}

}  // namespace engine
