/*
 * Turns a camera's view of the day sky into a list of triangles over a fixed grid, and places the
 * square for the sun's disc. DaySkyView gathers the camera's axes and the colours; Build works out
 * the colour at each fine corner, then tests block by block whether two large triangles come close
 * enough, and Cell writes the indices. The colours and the indices are overwritten by the next
 * Build.
 */
#include "engine/render/SkyGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Drawn.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderScene.h"
#include "engine/render/Sky.h"

namespace engine {

namespace {

constexpr int kStride = SkyGrid::kColumns + 1;

Vec3 Mix(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
Vec3 Rgb(Color c) { return {c.r, c.g, c.b}; }

float Largest(Vec3 a, Vec3 b) { return std::max({std::abs(a.x - b.x), std::abs(a.y - b.y), std::abs(a.z - b.z)}); }

}  // namespace

SkyGrid::SkyGrid() {
    mCorners.resize(std::size_t(kStride) * (kRows + 1));
    // Room for the worst case, all blocks fine: 32 * 48 * 6 = 9216 indices, so Build never has to
    // grow the list.
    mIndices.reserve(std::size_t(kColumns) * kRows * 6);
}

Vec3 SkyGrid::ColorToward(const SkyView& v, Vec3 dir) {
    const float h = dir.y;
    const Vec3 horizon = Rgb(v.horizon);
    // Above the horizon the power below 1 makes the colour change fastest near it: at h = 0.1 the
    // mix is already 28 % top colour. Below, it darkens to three quarters, reached at h = -1/3.
    const Vec3 c = h > 0 ? Mix(horizon, Rgb(v.top), std::pow(h, 0.55f))
                         : Mix(horizon, horizon * 0.75f, std::min(-h * 3.0f, 1.0f));
    const float s = Dot(dir, v.sunDir * -1.0f);
    // Without the clamp the even power would make a second glow opposite the sun. Straight at the
    // sun 0.22 of its colour is added, 10 degrees off about 0.105.
    return c + Rgb(v.sunColor) * (std::pow(std::max(s, 0.0f), 48.0f) * 0.22f);
}

void SkyGrid::Build(const SkyView& view) {
    for (int y = 0; y <= kRows; ++y)
        for (int x = 0; x <= kColumns; ++x) {
            const float px = float(x) / kColumns * 2 - 1, py = float(y) / kRows * 2 - 1;
            const Vec3 dir = (view.forward + view.right * (px * view.tanX) + view.up * (py * view.tanY)).Normalized();
            mCorners[std::size_t(y * kStride + x)] = ColorToward(view, dir);
        }
    mIndices.clear();
    for (int by = 0; by < kRows; by += kBlock)
        for (int bx = 0; bx < kColumns; bx += kBlock) {
            // Reads up to kBlock corners on, so kColumns and kRows must stay multiples of kBlock.
            auto at = [&](int x, int y) { return mCorners[std::size_t((by + y) * kStride + bx + x)]; };
            const Vec3 c00 = at(0, 0), c10 = at(kBlock, 0), c01 = at(0, kBlock), c11 = at(kBlock, kBlock);
            // The two triangles' blend at each fine corner of the block, against the fine colour.
            bool coarse = true;
            for (int y = 0; y <= kBlock && coarse; ++y)
                for (int x = 0; x <= kBlock && coarse; ++x) {
                    const float u = float(x) / kBlock, w = float(y) / kBlock;
                    // Split along the diagonal from c10 to c01, the same one Cell cuts; if the two
                    // differed, the test would measure triangles that are not drawn.
                    const Vec3 blended = u + w <= 1 ? c00 + (c10 - c00) * u + (c01 - c00) * w
                                                    : c11 + (c01 - c11) * (1 - u) + (c10 - c11) * (1 - w);
                    coarse = Largest(blended, at(x, y)) <= kTolerance;
                }
            if (coarse) {
                Cell(bx, by, kBlock);
                continue;
            }
            for (int y = by; y < by + kBlock; ++y)
                for (int x = bx; x < bx + kBlock; ++x) Cell(x, y, 1);
        }
}

void SkyGrid::Cell(int x, int y, int step) {
    const std::uint32_t at = std::uint32_t(y * kStride + x), right = at + std::uint32_t(step),
                        above = at + std::uint32_t(step * kStride), both = above + std::uint32_t(step);
    for (std::uint32_t i : {at, right, above, above, right, both}) mIndices.push_back(i);
}

SkyView DaySkyView(const RenderScene& scene, const Camera& camera, float aspect) {
    const Sky& sky = SceneSky(scene);
    const Quat r = DrawnRotation(camera.GetObject());
    const float t = std::tan(camera.DrawnFieldOfView() * 0.5f * kDegToRad);
    const Sunlight sun = SceneSun(scene);
    return {r * Vec3::Right(), r * Vec3::Up(),   r * Vec3::Forward(), t * aspect, t,
            sky.topColor,      sky.horizonColor, sun.direction,       sun.color};
}

bool SunSquareIn(const SkyView& view, SunSquare& out) {
    const Vec3 toSun = view.sunDir * -1.0f;
    const float ahead = Dot(toSun, view.forward);
    // Behind the eye the division below would mirror the sun into view, and near 0 it would blow
    // up. `out` is left as it was.
    if (ahead <= 0.01f) return false;
    // The disc is drawn round on the screen, its edge 0.037 out in the view plane (2.1 degrees at
    // the middle), the moon's 0.042, wherever it stands.
    constexpr float kReach = 0.045f;
    // At 1 the centre lies on the view's edge; a sun outside the view still gives true, with x or
    // y beyond -1..1.
    out = {Dot(toSun, view.right) / ahead / view.tanX, Dot(toSun, view.up) / ahead / view.tanY, kReach / view.tanX,
           kReach / view.tanY};
    return true;
}

}  // namespace engine
