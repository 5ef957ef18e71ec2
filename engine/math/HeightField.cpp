/*
 * Builds a square grid of heights from seeded noise or from given samples, then answers height and
 * slope queries between the samples. Both builders clamp their sizes first, fill resolution
 * squared heights and record the lowest and highest. HeightAt blends the four samples around a
 * point, and NormalAt gets its slopes from four HeightAt calls.
 */
#include "engine/math/HeightField.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Smooth value noise on an integer lattice, from a seed.
float Lattice(int x, int z, std::uint32_t seed) {
    // Unsigned arithmetic wraps, so negative coordinates and overflowing products stay well
    // defined and repeatable.
    std::uint32_t h = seed * 0x9E3779B9u ^ std::uint32_t(x) * 0x85EBCA6Bu ^ std::uint32_t(z) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return float(h) / 4294967295.0f;
}

float Noise(float x, float z, std::uint32_t seed) {
    // Floor rather than truncation keeps the fraction in 0..1 for negative positions: x = -0.25
    // gives cell -1 and fraction 0.75.
    int xi = int(std::floor(x)), zi = int(std::floor(z));
    float fx = x - float(xi), fz = z - float(zi);
    auto smooth = [](float t) { return t * t * (3 - 2 * t); };
    float u = smooth(fx), v = smooth(fz);
    float a = Lattice(xi, zi, seed), b = Lattice(xi + 1, zi, seed);
    float c = Lattice(xi, zi + 1, seed), d = Lattice(xi + 1, zi + 1, seed);
    return Lerp(Lerp(a, b, u), Lerp(c, d, u), v);
}

}  // namespace

HeightField HeightField::Generate(const HeightFieldSettings& s) {
    HeightField f;
    f.mResolution = std::clamp(s.resolution, 2, 1025);
    f.mSize = std::max(s.size, 1.0f);
    const int octaves = std::clamp(s.octaves, 1, 8);
    const float feature = std::max(s.featureSize, 1.0f);
    f.mHeights.resize(std::size_t(f.mResolution) * std::size_t(f.mResolution));
    const float cell = f.CellSize();
    for (int j = 0; j < f.mResolution; ++j) {
        for (int i = 0; i < f.mResolution; ++i) {
            float x = -f.mSize / 2 + float(i) * cell, z = -f.mSize / 2 + float(j) * cell;
            float sum = 0, amp = 1, norm = 0, freq = 1 / feature;
            for (int o = 0; o < octaves; ++o) {
                // The seed shifts per octave so that the layers do not repeat each other's lattice
                // values.
                sum += amp * Noise(x * freq, z * freq, s.seed + std::uint32_t(o) * 101u);
                norm += amp;
                amp *= 0.5f;
                freq *= 2;
            }
            // Dividing by the summed amplitudes, 1.875 for four octaves, keeps the result within
            // 0..height.
            float h = sum / norm * s.height;
            // Level the start area, blending into the hills over as far again.
            float r = std::sqrt(x * x + z * z);
            if (s.flatRadius > 0 && r < 2 * s.flatRadius) {
                // With flatRadius 12, k is 0 up to 12 units out, 0.5 at 18 and 1 at 24.
                float k = Clamp01((r - s.flatRadius) / s.flatRadius);
                float centre = 0.5f * s.height;
                h = Lerp(centre, h, k * k * (3 - 2 * k));
            }
            f.mHeights[std::size_t(j) * std::size_t(f.mResolution) + std::size_t(i)] = h;
        }
    }
    auto [lo, hi] = std::minmax_element(f.mHeights.begin(), f.mHeights.end());
    f.mMin = *lo;
    f.mMax = *hi;
    return f;
}

HeightField HeightField::FromSamples(int resolution, float size, std::vector<float> heights) {
    HeightField f;
    f.mResolution = std::clamp(resolution, 2, 1025);
    f.mSize = std::max(size, 1.0f);
    // Missing heights repeat the last one given, or are zero if there were none; extra ones are
    // dropped. Sample's indexing relies on the full count.
    heights.resize(std::size_t(f.mResolution) * std::size_t(f.mResolution), heights.empty() ? 0.0f : heights.back());
    f.mHeights = std::move(heights);
    auto [lo, hi] = std::minmax_element(f.mHeights.begin(), f.mHeights.end());
    f.mMin = *lo;
    f.mMax = *hi;
    return f;
}

float HeightField::HeightAt(float x, float z) const {
    const float cell = CellSize();
    float gx = Clamp((x + mSize / 2) / cell, 0.0f, float(mResolution - 1));
    float gz = Clamp((z + mSize / 2) / cell, 0.0f, float(mResolution - 1));
    // On the far edge gx is resolution - 1; stopping i one short keeps i + 1 inside the grid, and
    // fx = 1 then picks the last sample.
    int i = std::min(int(gx), mResolution - 2), j = std::min(int(gz), mResolution - 2);
    float fx = gx - float(i), fz = gz - float(j);
    float a = Sample(i, j), b = Sample(i + 1, j), c = Sample(i, j + 1), d = Sample(i + 1, j + 1);
    return Lerp(Lerp(a, b, fx), Lerp(c, d, fx), fz);
}

Vec3 HeightField::NormalAt(float x, float z) const {
    const float e = CellSize() * 0.5f;
    float dx = HeightAt(x + e, z) - HeightAt(x - e, z);
    float dz = HeightAt(x, z + e) - HeightAt(x, z - e);
    return Vec3{-dx, 2 * e, -dz}.Normalized();
}

}  // namespace engine
