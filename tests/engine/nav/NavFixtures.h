#pragma once
// Small navigation inputs for the nav tests: a flat square of ground with a box in its middle.
#include "engine/nav/NavInput.h"

inline engine::NavInput FlatGroundWithBox(float size = 48, int resolution = 25) {
    engine::NavInput in;
    in.resolution = resolution;
    in.groundCell = size / float(resolution - 1);
    in.groundOrigin = {-size / 2, 0, -size / 2};
    in.heights.assign(std::size_t(resolution) * std::size_t(resolution), 0.0f);
    // A 4 m cube standing on the ground at the centre.
    in.AddBox({0, 2, 0}, {2, 2, 2}, engine::Quat::Identity());
    return in;
}

inline engine::NavBakeSettings SmallTiles() {
    engine::NavBakeSettings s;
    s.tileSize = 48;  // 14.4 m tiles: the square takes several
    return s;
}
