#pragma once
// The map page's picture: the land seen from above as a shaded relief, made once from the
// terrains' height fields, and what is drawn over it (the track, marks, zones, the player).
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Image.h"

namespace engine {
class Terrain;
}

namespace game {

// The square of the world the map covers, north (+z) up.
struct MapFrame {
    float minX = 0, minZ = 0, span = 1;  // metres
    int pixels = 1;                      // of a side
    // Picture pixel of a world position (x, z), y down; may fall outside.
    engine::Vec2 ToPixel(engine::Vec3 world) const {
        return {(world.x - minX) / span * float(pixels), (minZ + span - world.z) / span * float(pixels)};
    }
};

// The frame around every terrain given, `pixels` on a side.
MapFrame FrameAround(std::span<const engine::Terrain* const> terrains, int pixels);
// The relief: ground coloured by height and lit from the north-west, water blue, outside grey.
engine::Picture MakeRelief(std::span<const engine::Terrain* const> terrains, const MapFrame& frame);

// Drawing over the picture, in its pixels; what falls outside is clipped.
void FillDisc(engine::Picture& p, engine::Vec2 centre, float radius, engine::Color c);
void DrawLine(engine::Picture& p, engine::Vec2 a, engine::Vec2 b, float width, engine::Color c);
void DrawCross(engine::Picture& p, engine::Vec2 centre, float size, float width, engine::Color c);
void FillSquare(engine::Picture& p, engine::Vec2 centre, float half, engine::Color c);

}  // namespace game
