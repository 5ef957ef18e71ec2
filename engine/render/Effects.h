#pragma once
// Lines and particles as triangles facing a camera, rebuilt for each camera every frame.
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Camera;
class RenderScene;

struct FxVertex {
    Vec3 position;
    float u, v;           // round specks: the corner (0..1) for the shader's disc; else 0.5
    std::uint32_t color;  // RGBA, red in the lowest byte
};

// Replaces `out` with the lines and particles of the layers `camera` draws: each line segment a
// ribbon as wide as the line there, each particle a square turned toward the camera.
void BuildEffects(const RenderScene& scene, const Camera& camera, std::vector<FxVertex>& out);

}  // namespace engine
