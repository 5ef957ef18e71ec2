#pragma once
// The one seeded generator of the game. Same seed, same calls: same numbers on every machine.
#include <cstdint>
#include <random>

#include "engine/math/Math.h"

namespace engine {

class Random {
public:
    explicit Random(std::uint32_t seed = 1) : mEngine(seed) {}
    void Seed(std::uint32_t seed) { mEngine.seed(seed); }
    // A float in [lo, hi], both ends included.
    float Range(float lo, float hi) {
        double u = static_cast<double>(mEngine()) / 4294967295.0;
        return static_cast<float>(lo + (hi - lo) * u);
    }
    // An integer in [lo, hi): hi excluded; lo when the range is empty.
    int Range(int lo, int hi) {
        if (hi <= lo) return lo;
        auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
        return static_cast<int>(lo + static_cast<std::int64_t>(mEngine() % span));
    }
    // A point inside the sphere of radius 1.
    Vec3 InsideUnitSphere() {
        for (;;) {
            Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
            if (p.SqrLength() <= 1.0f) return p;
        }
    }

private:
    std::mt19937 mEngine;
};

}  // namespace engine
