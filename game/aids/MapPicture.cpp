/*
 * Makes the map page's picture in memory as rows of four-byte pixels, top row north. FrameAround
 * first settles which square of the world is covered, and MakeRelief then colours every pixel from
 * the terrains under that same frame. The drawing functions work in picture pixels, such as
 * MapFrame::ToPixel gives, and all of them end in Blend, which does the clipping. MakeRelief
 * starts a new picture, while the drawing functions change the one they are given, so an overlay
 * has to come after the relief.
 */
#include "game/aids/MapPicture.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Object.h"
#include "engine/terrain/Terrain.h"

namespace game {

namespace {

// Coverage scales the colour's own alpha, and the pixel always ends up opaque. A channel at 100
// under full white with alpha 0.5 and coverage 0.5 moves a quarter of the way to 255 and is stored
// as 139.
void Blend(engine::Picture& p, int x, int y, engine::Color c, float coverage) {
    if (x < 0 || y < 0 || x >= p.width || y >= p.height || coverage <= 0) return;
    std::uint8_t* px = &p.rgba[(std::size_t(y) * std::size_t(p.width) + std::size_t(x)) * 4];
    const float a = engine::Clamp01(c.a * coverage);
    const float rgb[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i) px[i] = std::uint8_t(std::lround(engine::Lerp(float(px[i]), rgb[i] * 255, a)));
    px[3] = 255;
}

engine::Color Mix(engine::Color a, engine::Color b, float t) {
    return {engine::Lerp(a.r, b.r, t), engine::Lerp(a.g, b.g, t), engine::Lerp(a.b, b.b, t), 1};
}

}  // namespace

// Without terrains the frame keeps its default one-metre square and only the pixel count is set.
// Land reaching 0 to 200 in x and 0 to 100 in z gives span 200, minX 0 and minZ -50, so 50 metres
// are left empty on both the north and south sides.
MapFrame FrameAround(std::span<const engine::Terrain* const> terrains, int pixels) {
    MapFrame frame;
    frame.pixels = std::max(1, pixels);
    if (terrains.empty()) return frame;
    // The limits start inside out, so the first terrain replaces all four.
    float minX = std::numeric_limits<float>::max(), minZ = minX, maxX = -minX, maxZ = -minX;
    for (const engine::Terrain* t : terrains) {
        // A terrain's field is centred on its object.
        const engine::Vec3 o = t->GetObject().Position();
        const float half = t->Field().Size() * 0.5f;
        minX = std::min(minX, o.x - half);
        minZ = std::min(minZ, o.z - half);
        maxX = std::max(maxX, o.x + half);
        maxZ = std::max(maxZ, o.z + half);
    }
    // At least one metre, because ToPixel divides by the span.
    frame.span = std::max({maxX - minX, maxZ - minZ, 1.0f});
    // Centred on the land when it is longer one way than the other.
    frame.minX = (minX + maxX - frame.span) * 0.5f;
    frame.minZ = (minZ + maxZ - frame.span) * 0.5f;
    return frame;
}

engine::Picture MakeRelief(std::span<const engine::Terrain* const> terrains, const MapFrame& frame) {
    engine::Picture p;
    p.width = p.height = frame.pixels;
    p.rgba.assign(std::size_t(p.width) * std::size_t(p.height) * 4, 0);
    // The lowest and highest ground are taken over all terrains together, so that one height gets
    // the same share of the scale on each of them.
    float low = std::numeric_limits<float>::max(), high = -low;
    for (const engine::Terrain* t : terrains) {
        const float y = t->GetObject().Position().y;
        low = std::min(low, y + t->Field().MinHeight());
        high = std::max(high, y + t->Field().MaxHeight());
    }
    // Never under 1, so flat land does not divide by zero below.
    const float rise = std::max(high - low, 1.0f);
    const engine::Vec3 sun = engine::Vec3{-0.5f, 0.75f, 0.45f}.Normalized();  // from the north-west
    const engine::Color outside{0.18f, 0.18f, 0.2f, 1}, water{0.2f, 0.38f, 0.6f, 1}, high1{0.55f, 0.5f, 0.42f, 1},
        peak{0.82f, 0.8f, 0.78f, 1};
    const float cell = frame.span / float(frame.pixels);
    for (int py = 0; py < p.height; ++py) {
        for (int px = 0; px < p.width; ++px) {
            const float x = frame.minX + (float(px) + 0.5f) * cell;
            // Samples the pixel's centre and runs south as py grows, the inverse of ToPixel. With
            // minZ 0, a span of 100 and 100 pixels, row 0 is z 99.5, which ToPixel puts back at y
            // 0.5.
            const float z = frame.minZ + frame.span - (float(py) + 0.5f) * cell;
            engine::Color c = outside;
            // Both the water and the ground branch break, so where terrains overlap the first in
            // the list decides the pixel.
            for (const engine::Terrain* t : terrains) {
                const engine::Vec3 o = t->GetObject().Position();
                const float lx = x - o.x, lz = z - o.z, half = t->Field().Size() * 0.5f;
                if (std::fabs(lx) > half || std::fabs(lz) > half) continue;
                const float h = o.y + t->Field().HeightAt(lx, lz);
                if (h < t->waterLevel) {
                    // Deeper water darker.
                    c = Mix(water, {0.1f, 0.2f, 0.38f, 1}, engine::Clamp01((t->waterLevel - h) / 4));
                    break;
                }
                // Green low ground, browner higher up, snow-grey peaks only where the land is tall;
                // rock where it is steep, as the terrain draws it.
                const float k = (h - low) / rise;
                // Pure grass colour up to 0.45 of the rise, half brown at 0.725, all brown at the
                // top.
                c = Mix(t->grass, high1, engine::Clamp01((k - 0.45f) / 0.55f));
                if (rise > 60) c = Mix(c, peak, engine::Clamp01((k - 0.8f) / 0.2f));
                const engine::Vec3 n = t->Field().NormalAt(lx, lz);
                // Rock begins where the normal's y drops below 0.85, about 32 degrees of slope,
                // and covers fully from 0.7, about 46 degrees.
                c = Mix(c, t->rock, engine::Clamp01((0.85f - n.y) / 0.15f));
                // Level ground gets about 0.55 + 0.6 * 0.744, close to 1, and so keeps its colour;
                // slopes facing the sun go slightly over 1, which is why the channels are clamped
                // next.
                const float light = 0.55f + 0.6f * std::max(0.0f, engine::Dot(n, sun)) - 0.25f * (1 - n.y);
                c = {engine::Clamp01(c.r * light), engine::Clamp01(c.g * light), engine::Clamp01(c.b * light), 1};
                break;
            }
            std::uint8_t* out = &p.rgba[(std::size_t(py) * std::size_t(p.width) + std::size_t(px)) * 4];
            out[0] = std::uint8_t(std::lround(c.r * 255));
            out[1] = std::uint8_t(std::lround(c.g * 255));
            out[2] = std::uint8_t(std::lround(c.b * 255));
            out[3] = 255;
        }
    }
    return p;
}

// The rim is softened over one pixel: with radius 3 a pixel centre 2.5 away is fully covered, one
// 3 away by half and one 3.5 away not at all. The box searched is a pixel wider than the radius to
// take in that rim.
void FillDisc(engine::Picture& p, engine::Vec2 centre, float radius, engine::Color c) {
    const int x0 = int(std::floor(centre.x - radius - 1)), x1 = int(std::ceil(centre.x + radius + 1));
    const int y0 = int(std::floor(centre.y - radius - 1)), y1 = int(std::ceil(centre.y + radius + 1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float d = (engine::Vec2{float(x) + 0.5f, float(y) + 0.5f} - centre).Length();
            Blend(p, x, y, c, engine::Clamp01(radius + 0.5f - d));
        }
}

// The line is a row of discs set no further apart than their radius, or half a pixel for thin
// lines. Width 4 over length 10 gives 5 steps and so 6 discs. At least one step is made, so a line
// of no length still draws a dot without dividing by zero.
void DrawLine(engine::Picture& p, engine::Vec2 a, engine::Vec2 b, float width, engine::Color c) {
    const engine::Vec2 d = b - a;
    const float length = d.Length();
    const int steps = std::max(1, int(std::ceil(length / std::max(0.5f, width * 0.5f))));
    for (int i = 0; i <= steps; ++i) FillDisc(p, a + d * (float(i) / float(steps)), width * 0.5f, c);
}

// Size is the reach from the centre along each axis, so the arms span twice that.
void DrawCross(engine::Picture& p, engine::Vec2 centre, float size, float width, engine::Color c) {
    DrawLine(p, centre + engine::Vec2{-size, -size}, centre + engine::Vec2{size, size}, width, c);
    DrawLine(p, centre + engine::Vec2{-size, size}, centre + engine::Vec2{size, -size}, width, c);
}

// Has no soft rim: the edges are rounded outwards to whole pixels. Centre 10 with half 2.5 fills 7
// to 12.
void FillSquare(engine::Picture& p, engine::Vec2 centre, float half, engine::Color c) {
    for (int y = int(std::floor(centre.y - half)); y < int(std::ceil(centre.y + half)); ++y)
        for (int x = int(std::floor(centre.x - half)); x < int(std::ceil(centre.x + half)); ++x) Blend(p, x, y, c, 1);
}

}  // namespace game
