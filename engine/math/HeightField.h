#pragma once
// A square grid of terrain heights, made from a seed: the same field on every run. The renderer
// draws it and the physics layer collides with it, so both read this one definition.
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

struct HeightFieldSettings {
    int resolution = 129;    // samples per side, 2..1025
    float size = 256;        // world units per side; the field is centred on its object
    float height = 12;       // world units from the lowest to the highest hill
    float featureSize = 48;  // world units between the largest hills
    int octaves = 4;         // detail layers, 1..8
    float flatRadius = 12;   // world units around the centre kept level (the start area)
    std::uint32_t seed = 1;
};

class HeightField {
public:
    static HeightField Generate(const HeightFieldSettings& settings);
    // A field of given samples: `resolution` squared heights, row by row along z (see Sample).
    static HeightField FromSamples(int resolution, float size, std::vector<float> heights);

    int Resolution() const { return mResolution; }
    float Size() const { return mSize; }
    float CellSize() const { return mSize / float(mResolution - 1); }
    // Height of sample (i, j): i along x, j along z, from the corner at (-size/2, -size/2).
    float Sample(int i, int j) const { return mHeights[std::size_t(j) * std::size_t(mResolution) + std::size_t(i)]; }
    const std::vector<float>& Samples() const { return mHeights; }
    float MinHeight() const { return mMin; }
    float MaxHeight() const { return mMax; }
    // Height at a local position (x, z), bilinear between samples, clamped to the edges.
    float HeightAt(float x, float z) const;
    // Upward unit normal at a local position.
    Vec3 NormalAt(float x, float z) const;

private:
    int mResolution = 2;
    float mSize = 1;
    float mMin = 0, mMax = 0;
    std::vector<float> mHeights;
};

}  // namespace engine
