#pragma once
// Which triangles of the day sky's grid to draw this frame. The gradient and the sun's glow are
// worked out at the corners of a fine grid over the view (kColumns × kRows cells) and blended
// between them; a software rasteriser pays dearly for each small triangle, so where a block of
// 4 × 4 cells blends to within a fraction of a shade from its own four corners, it is drawn as
// two triangles, and only blocks across the horizon's bend or around the sun are drawn fine.
// Blocks meet along straight rows and columns of the grid, so the mix leaves no cracks.
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Camera;
class RenderScene;

// The day sky as the view sees it: the eye's axes, the tangents of half the view across and up,
// and the colours the shader mixes.
struct SkyView {
    Vec3 right, up, forward;
    float tanX = 1, tanY = 1;
    Color top, horizon;
    Vec3 sunDir;  // the way the sunlight goes
    Color sunColor;
};

class SkyGrid {
public:
    static constexpr int kColumns = 32, kRows = 48;  // fine cells, about 1.5 degrees each
    static constexpr int kBlock = 4;                 // fine cells a side of a block
    // Largest difference (0..1 per channel) a coarse block may leave from the fine grid's colours.
    static constexpr float kTolerance = 0.6f / 255.0f;

    SkyGrid();
    // Fills Indices() (corners numbered row by row, kColumns + 1 to a row) for this view.
    void Build(const SkyView& view);
    const std::vector<std::uint32_t>& Indices() const { return mIndices; }
    // The sky's colour toward `dir` (unit length), as the vertex shader works it out.
    static Vec3 ColorToward(const SkyView& view, Vec3 dir);

private:
    void Cell(int x, int y, int step);

    std::vector<Vec3> mCorners;  // the colour at each fine corner
    std::vector<std::uint32_t> mIndices;
};

// The day sky of the scene (its first sky and sun) as `camera` sees it, into a picture `aspect`
// times as wide as it is tall.
SkyView DaySkyView(const RenderScene& scene, const Camera& camera, float aspect);

// The square the sun's disc (or the moon's) is drawn in, a little over its size and the same on
// the screen wherever it stands, in the view's units (-1..1 across and up); false when the sun
// is not ahead.
struct SunSquare {
    float x = 0, y = 0, halfX = 0, halfY = 0;
};
bool SunSquareIn(const SkyView& view, SunSquare& out);

}  // namespace engine
