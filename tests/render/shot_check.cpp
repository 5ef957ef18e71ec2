// shot_check PICTURE CHECKS: reads a screenshot and the checks of a text file, one a line, and
// says which fail. Coordinates are pixels from the top-left corner; colours "#rrggbb".
//   size W H                              the picture's size
//   varied X Y W H                        not blank: many colours, light and dark
//   near X Y W H #rrggbb TOL SHARE        at least SHARE of the pixels within TOL (0..255) of the colour
//   apart X Y W H #rrggbb TOL SHARE       at least SHARE of the pixels farther than TOL from it (something drawn over a background)
//   sky X Y W H SHARE                     at least SHARE of the pixels sky-like (blue above green above red)
//   ground X Y W H SHARE                  at least SHARE of the pixels ground-like (more green than blue)
//   hue X Y W H NAME SHARE                at least SHARE of the pixels clearly red, green, blue, yellow or magenta
//   round X Y W H #rrggbb TOL SHARE       the pixels within TOL of the colour make a disc: they fill at least
//                                         SHARE of the circle about their centre through the farthest of them
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/render/Image.h"

namespace {

struct Box {
    int x, y, w, h;
};

bool Clip(const engine::Picture& p, Box& b) {
    if (b.x < 0 || b.y < 0 || b.w <= 0 || b.h <= 0 || b.x + b.w > p.width || b.y + b.h > p.height) return false;
    return true;
}

const std::uint8_t* Pixel(const engine::Picture& p, int x, int y) {
    return &p.rgba[(std::size_t(y) * std::size_t(p.width) + std::size_t(x)) * 4];
}

template <class Pred>
double Share(const engine::Picture& p, const Box& b, Pred pred) {
    long hits = 0;
    for (int y = b.y; y < b.y + b.h; ++y)
        for (int x = b.x; x < b.x + b.w; ++x) hits += pred(Pixel(p, x, y));
    return double(hits) / double(long(b.w) * b.h);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: shot_check PICTURE CHECKS\n");
        return 2;
    }
    auto read = engine::ReadPng(argv[1]);
    if (!read.ok) {
        std::fprintf(stderr, "shot_check: %s\n", read.error.c_str());
        return 1;
    }
    const engine::Picture& pic = read.value;
    std::ifstream in(argv[2]);
    if (!in) {
        std::fprintf(stderr, "shot_check: cannot open %s\n", argv[2]);
        return 2;
    }
    int failures = 0, lineNo = 0;
    std::string line;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.rfind('#', 0) == 0) continue;  // a comment line
        std::istringstream words(line);
        std::string cmd;
        if (!(words >> cmd)) continue;
        std::string where = std::string(argv[2]) + ":" + std::to_string(lineNo) + ": " + line;
        auto fail = [&](const std::string& why) {
            std::fprintf(stderr, "%s\n  failed: %s\n", where.c_str(), why.c_str());
            ++failures;
        };
        if (cmd == "size") {
            int w = 0, h = 0;
            words >> w >> h;
            if (pic.width != w || pic.height != h)
                fail("the picture is " + std::to_string(pic.width) + "x" + std::to_string(pic.height));
            continue;
        }
        Box b{};
        if (!(words >> b.x >> b.y >> b.w >> b.h) || !Clip(pic, b)) {
            fail("bad or outside box");
            continue;
        }
        char buf[96];
        if (cmd == "varied") {
            std::set<std::uint32_t> colours;
            int lo = 255, hi = 0;
            for (int y = b.y; y < b.y + b.h; ++y)
                for (int x = b.x; x < b.x + b.w; ++x) {
                    const std::uint8_t* px = Pixel(pic, x, y);
                    colours.insert(std::uint32_t(px[0]) | std::uint32_t(px[1]) << 8 | std::uint32_t(px[2]) << 16);
                    int l = (px[0] * 3 + px[1] * 6 + px[2]) / 10;
                    lo = std::min(lo, l);
                    hi = std::max(hi, l);
                }
            std::snprintf(buf, sizeof buf, "%zu colours, lightness %d..%d", colours.size(), lo, hi);
            if (colours.size() < 32 || hi - lo < 64) fail(std::string("looks blank: ") + buf);
        } else if (cmd == "near" || cmd == "apart") {
            std::string hex;
            int tol = 0;
            double want = 0;
            words >> hex >> tol >> want;
            unsigned rgb = 0;
            if (hex.size() != 7 || hex[0] != '#' || std::sscanf(hex.c_str() + 1, "%x", &rgb) != 1) {
                fail("bad colour");
                continue;
            }
            int r = int(rgb >> 16 & 255), g = int(rgb >> 8 & 255), bl = int(rgb & 255);
            const bool near = cmd == "near";
            double got = Share(pic, b, [&](const std::uint8_t* p) {
                return near == (std::abs(p[0] - r) <= tol && std::abs(p[1] - g) <= tol && std::abs(p[2] - bl) <= tol);
            });
            std::snprintf(buf, sizeof buf, "%.3f of the pixels %s, wanted %.3f", got, near ? "match" : "differ", want);
            if (got < want) fail(buf);
        } else if (cmd == "sky" || cmd == "ground") {
            double want = 0;
            words >> want;
            bool sky = cmd == "sky";
            double got = Share(pic, b, [&](const std::uint8_t* p) {
                return sky ? p[2] >= p[1] && p[1] >= p[0] && p[2] > 100 : p[1] > p[2] + 8 && p[1] >= p[0];
            });
            std::snprintf(buf, sizeof buf, "%.3f of the pixels look like %s, wanted %.3f", got, cmd.c_str(), want);
            if (got < want) fail(buf);
        } else if (cmd == "hue") {
            std::string name;
            double want = 0;
            words >> name >> want;
            auto clearly = [](int strong, int weak1, int weak2) {
                return strong > 120 && weak1 * 2 < strong && weak2 * 2 < strong;
            };
            auto test = [&](const std::uint8_t* p) {
                int r = p[0], g = p[1], bl = p[2];
                if (name == "red") return clearly(r, g, bl);
                if (name == "green") return clearly(g, r, bl);
                if (name == "blue") return clearly(bl, r, g);
                if (name == "yellow") return r > 120 && g > 120 && bl * 2 < std::min(r, g);
                if (name == "magenta") return r > 120 && bl > 120 && g * 2 < std::min(r, bl);
                return false;
            };
            double got = Share(pic, b, test);
            std::snprintf(buf, sizeof buf, "%.3f of the pixels are %s, wanted %.3f", got, name.c_str(), want);
            if (got < want) fail(buf);
        } else if (cmd == "round") {
            std::string hex;
            int tol = 0;
            double want = 0;
            words >> hex >> tol >> want;
            unsigned rgb = 0;
            if (hex.size() != 7 || hex[0] != '#' || std::sscanf(hex.c_str() + 1, "%x", &rgb) != 1) {
                fail("bad colour");
                continue;
            }
            const int r = int(rgb >> 16 & 255), g = int(rgb >> 8 & 255), bl = int(rgb & 255);
            auto matches = [&](int x, int y) {
                const std::uint8_t* p = Pixel(pic, x, y);
                return std::abs(p[0] - r) <= tol && std::abs(p[1] - g) <= tol && std::abs(p[2] - bl) <= tol;
            };
            long count = 0;
            double sx = 0, sy = 0;
            for (int y = b.y; y < b.y + b.h; ++y)
                for (int x = b.x; x < b.x + b.w; ++x)
                    if (matches(x, y)) ++count, sx += x, sy += y;
            if (count < 12) {
                fail("no patch of the colour");
                continue;
            }
            const double cx = sx / double(count), cy = sy / double(count);
            double farthest = 0;
            for (int y = b.y; y < b.y + b.h; ++y)
                for (int x = b.x; x < b.x + b.w; ++x)
                    if (matches(x, y)) farthest = std::max(farthest, std::hypot(x - cx, y - cy));
            // Pixel centres: the disc's edge lies half a pixel beyond the farthest.
            const double got = double(count) / (3.14159265358979 * (farthest + 0.5) * (farthest + 0.5));
            std::snprintf(buf, sizeof buf, "%ld pixels fill %.3f of their circle (radius %.1f), wanted %.3f", count,
                          got, farthest + 0.5, want);
            if (got < want) fail(buf);
        } else {
            fail("unknown check");
        }
    }
    if (failures) std::fprintf(stderr, "shot_check: %s: %d check(s) failed\n", argv[1], failures);
    return failures ? 1 : 0;
}
