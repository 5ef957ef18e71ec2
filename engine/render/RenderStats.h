#pragma once
// What a frame drew, counted per camera: the scene's meshes, the terrain's tiles and the water
// (the sky and the effects come on top, one call each). Headless runs count the same draw lists.
#include <cstdint>
#include <vector>

namespace engine {

struct RenderStats {
    int drawCalls = 0;           // one per batch: a mesh with its instances, or a terrain tile
    std::int64_t triangles = 0;  // over all instances
    int instances = 0;           // objects, terrain tiles and water tiles drawn
    int culled = 0;              // renderers and tiles left out for lying outside the view

    RenderStats& operator+=(const RenderStats& o) {
        drawCalls += o.drawCalls;
        triangles += o.triangles;
        instances += o.instances;
        culled += o.culled;
        return *this;
    }
};

struct CameraRenderStats {
    std::uint64_t cameraObjectId = 0;
    RenderStats stats;
};

// The last counted frame, cameras in the order they were drawn.
struct FrameRenderStats {
    std::int64_t frame = -1;  // the world's frame count when counted; -1 before any
    std::vector<CameraRenderStats> cameras;

    RenderStats Total() const {
        RenderStats total;
        for (const auto& c : cameras) total += c.stats;
        return total;
    }
};

}  // namespace engine
