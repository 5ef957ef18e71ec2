#pragma once
// The one seeded generator of the game. Same seed, same calls: same numbers on every machine.
#include <cstdint>
#include <random>

#include "engine/math/Math.h"

namespace engine {

class Random {
public:
    explicit Random(std::uint32_t seed = 1) : mSeed(seed), mEngine(seed) {}
    void Seed(std::uint32_t seed) {
        mSeed = seed;
        mEngine.seed(seed);
        mDraws = 0;
    }
    // The seed and the numbers drawn since: together they are the generator's whole state.
    std::uint32_t CurrentSeed() const { return mSeed; }
    std::uint64_t Draws() const { return mDraws; }
    // A float in [lo, hi], both ends included.
    float Range(float lo, float hi) {
        double u = static_cast<double>(Next()) / 4294967295.0;
        return static_cast<float>(lo + (hi - lo) * u);
    }
    // An integer in [lo, hi): hi excluded; lo when the range is empty.
    int Range(int lo, int hi) {
        if (hi <= lo) return lo;
        auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
        return static_cast<int>(lo + static_cast<std::int64_t>(Next() % span));
    }
    // A point inside the sphere of radius 1.
    Vec3 InsideUnitSphere() {
        for (;;) {
            Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
            if (p.SqrLength() <= 1.0f) return p;
        }
    }

private:
    std::uint32_t Next() {
        ++mDraws;
        return static_cast<std::uint32_t>(mEngine());  // mt19937 draws 32 bits
    }
    std::uint32_t mSeed;
    std::mt19937 mEngine;
    std::uint64_t mDraws = 0;
};

}  // namespace engine
