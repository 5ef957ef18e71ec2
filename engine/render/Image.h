#pragma once
// Pictures in memory (RGBA, 8 bits a channel, rows from the top) and PNG files.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/storage/Result.h"

namespace engine {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // width × height × 4

    Color At(int x, int y) const {
        const std::uint8_t* p = &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }
};

// Writes the picture as PNG, atomically (a crash leaves no half-written file).
Status WritePng(const std::filesystem::path& path, const Picture& picture);
// Reads a PNG (or any picture stb_image knows) as RGBA.
Result<Picture> ReadPng(const std::filesystem::path& path);

// Pictures made in code, by name: "white", "circle" (a soft-edged disc), "ring", "vignette" (clear
// in the middle, opaque at the edges: a full-screen tint that leaves the view open), "compass" (a
// strip of one full turn: N in the middle, E, S, W and ticks, wrapping at its sides), and
// "arrow_up", "arrow_down", "arrow_left", "arrow_right" (a triangle pointing that way). Empty
// for other names.
Picture MakeProceduralPicture(std::string_view name);

}  // namespace engine
