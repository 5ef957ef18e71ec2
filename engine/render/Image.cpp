/*
 * Moves pictures between memory and PNG files, and computes a few named pictures from formulas.
 * WritePng and ReadPng give stb whole files in memory and leave disk access to the storage code.
 * The computed pictures start in Fill as opaque white and then change only in alpha, so
 * multiplying by a colour tints the whole shape.
 */
#include "engine/render/Image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <limits>
#include <cmath>

#include "engine/storage/AtomicFile.h"
#include "engine/core/ReadFile.h"

namespace engine {

// The size is checked first because stb reads width × height × 4 bytes from the buffer. Encoding
// into memory means a failed encoding leaves any existing file as it was.
Status WritePng(const std::filesystem::path& path, const Picture& pic) {
    if (pic.width <= 0 || pic.height <= 0 || pic.rgba.size() != std::size_t(pic.width) * std::size_t(pic.height) * 4)
        return Status::Error(path.string() + ": no picture to write");
    std::string bytes;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), std::size_t(size));
    };
    if (!stbi_write_png_to_func(append, &bytes, pic.width, pic.height, 4, pic.rgba.data(), pic.width * 4))
        return Status::Error(path.string() + ": cannot encode the picture as PNG");
    return WriteFileAtomically(path, bytes);
}

Result<Picture> ReadPng(const std::filesystem::path& path) {
    int w = 0, h = 0, channels = 0;
    constexpr std::size_t kMaxPngBytes = 256u << 20;
    ReadFileResult file = ReadWholeFile(path, kMaxPngBytes);
    if (!file.ok) return Result<Picture>::Failure(file.error);
    if (file.bytes.size() > std::size_t(std::numeric_limits<int>::max()))
        return Result<Picture>::Failure(path.string() + ": too large a picture");
    unsigned char* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(file.bytes.data()),
                                                int(file.bytes.size()), &w, &h, &channels, 4);
    if (!data) return Result<Picture>::Failure(path.string() + ": cannot read the picture: " + stbi_failure_reason());
    Picture pic;
    pic.width = w;
    pic.height = h;
    pic.rgba.assign(data, data + std::size_t(w) * std::size_t(h) * 4);
    stbi_image_free(data);
    return Result<Picture>::Success(std::move(pic));
}

namespace {

void Fill(Picture& p, int w, int h) {
    p.width = w;
    p.height = h;
    p.rgba.assign(std::size_t(w) * std::size_t(h) * 4, 255);
}

// x and y must lie inside the picture, as they index rgba unchecked. Alpha is the fourth byte of a
// texel and is rounded, so 0.5 is stored as 128.
void SetAlpha(Picture& p, int x, int y, float a) {
    p.rgba[(std::size_t(y) * std::size_t(p.width) + std::size_t(x)) * 4 + 3] = std::uint8_t(
        std::lround(Clamp01(a) * 255));
}

// Strokes of the letters N, E, S, W on a 5x7 grid, one bit a cell, rows from the top.
constexpr std::uint8_t kLetters[4][7] = {
    {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11},  // N
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F},  // E
    {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E},  // S
    {0x11, 0x11, 0x11, 0x15, 0x15, 0x1B, 0x11},  // W
};

Picture Compass() {
    constexpr int kW = 1024, kH = 64;
    Picture p;
    Fill(p, kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) SetAlpha(p, x, y, 0);
    // Ticks every 15 degrees, longer every 45; a letter at each quarter.
    for (int deg = 0; deg < 360; deg += 15) {
        // Integer columns: 15 degrees falls at 42, 45 at 128. Ticks rise from the bottom edge, and
        // the one at 0 wraps its left column round to 1023.
        int cx = deg * kW / 360, len = deg % 45 == 0 ? 18 : 10;
        for (int y = kH - len; y < kH; ++y)
            for (int x = cx - 1; x <= cx + 1; ++x) SetAlpha(p, (x + kW) % kW, y, 1);
    }
    constexpr int kCell = 4;
    // N in the middle: a window that starts at heading / 360 then shows the heading at its centre.
    for (int l = 0; l < 4; ++l) {
        // Puts N at 512, E at 768, S at 0 and W at 256. A letter is 20 texels wide, so S starts at
        // -10, which the modulo below turns into 1014.
        int cx = (l * kW / 4 + kW / 2) % kW;
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 5; ++c) {
                // Bit 4 is the leftmost cell: 0x19 is 11001, which fills columns 0, 1 and 4.
                if (!(kLetters[l][r] >> (4 - c) & 1)) continue;
                for (int dy = 0; dy < kCell; ++dy)
                    for (int dx = 0; dx < kCell; ++dx)
                        SetAlpha(p, (cx - 10 + c * kCell + dx + kW) % kW, 6 + r * kCell + dy, 1);
            }
    }
    return p;
}

}  // namespace

Picture MakeProceduralPicture(std::string_view name) {
    Picture p;
    if (name == "white") {
        Fill(p, 4, 4);
    } else if (name == "circle" || name == "ring") {
        constexpr int kSize = 128;
        Fill(p, kSize, kSize);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                float dx = (float(x) + 0.5f) / kSize * 2 - 1, dy = (float(y) + 0.5f) / kSize * 2 - 1;
                float r = std::sqrt(dx * dx + dy * dy), edge = 2.0f / kSize;
                // edge is one texel, so alpha falls from 1 to 0 over the last texel inside radius
                // 1. The ring's inner rim at 0.82 leaves a band about 11.5 texels wide.
                float a = Clamp01((1 - r) / edge);
                if (name == "ring") a = std::min(a, Clamp01((r - 0.82f) / edge));
                SetAlpha(p, x, y, a);
            }
    } else if (name == "vignette") {
        // Clear in the middle, where the player aims, thickening to full at the edges and
        // corners; stretched over a screen it follows the screen's shape.
        constexpr int kSize = 128;
        Fill(p, kSize, kSize);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                float dx = (float(x) + 0.5f) / kSize * 2 - 1, dy = (float(y) + 0.5f) / kSize * 2 - 1;
                // Zero up to radius 0.5, then a smooth rise that is full at 1.15. The middle of a
                // side, at about 1, therefore reaches about 0.85, and the corners, at about 1.4,
                // reach 1.
                float t = Clamp01((std::sqrt(dx * dx + dy * dy) - 0.5f) / 0.65f);
                SetAlpha(p, x, y, t * t * (3 - 2 * t));
            }
    } else if (name == "compass") {
        p = Compass();
    } else if (name == "arrow_up" || name == "arrow_down" || name == "arrow_left" || name == "arrow_right") {
        // A triangle whose point is at the named side, soft along its edges.
        constexpr int kSize = 64;
        Fill(p, kSize, kSize);
        const bool across = name == "arrow_left" || name == "arrow_right";
        const bool flipped = name == "arrow_down" || name == "arrow_right";
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                float u = (float(x) + 0.5f) / kSize, v = (float(y) + 0.5f) / kSize;
                // The triangle is worked out for arrow_up, with its point at v = 0; swapping turns
                // it to the left, and flipping v then gives down or right.
                if (across) std::swap(u, v);
                if (flipped) v = 1 - v;
                // A row reaches v / 2 either side of the middle. The factor of 32 makes alpha
                // change by 1 for each texel across, which softens the edge.
                SetAlpha(p, x, y, Clamp01((v - 2 * std::abs(u - 0.5f)) * kSize / 2));
            }
    }
    return p;
}

}  // namespace engine
