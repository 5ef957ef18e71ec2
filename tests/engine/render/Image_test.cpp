#include <gtest/gtest.h>

#include "engine/render/Image.h"

namespace {

// The hurt overlay's picture: the middle, where the player aims, stays clear; the tint thickens
// toward every edge and is full in the corners.
TEST(ProceduralPicture, VignetteIsClearInTheMiddleAndFullAtTheEdges) {
    const engine::Picture p = engine::MakeProceduralPicture("vignette");
    ASSERT_GT(p.width, 0);
    const int w = p.width, h = p.height, cx = w / 2, cy = h / 2;
    // Out to a third of the way to the edges, in every direction, nothing shows.
    for (int y = cy - h / 6; y <= cy + h / 6; ++y)
        for (int x = cx - w / 6; x <= cx + w / 6; ++x) ASSERT_EQ(p.At(x, y).a, 0.0f) << x << ", " << y;
    struct Case {
        const char* where;
        int x, y;
        float least;
    };
    for (const Case& c : {Case{"left", 0, cy, 0.8f},
                          {"right", w - 1, cy, 0.8f},
                          {"top", cx, 0, 0.8f},
                          {"bottom", cx, h - 1, 0.8f},
                          {"corner", 0, 0, 0.99f},
                          {"far corner", w - 1, h - 1, 0.99f}})
        EXPECT_GE(p.At(c.x, c.y).a, c.least) << c.where;
    // From the middle out, it never thins.
    for (int x = cx + 1; x < w; ++x) ASSERT_GE(p.At(x, cy).a, p.At(x - 1, cy).a) << x;
    // The colour is the image's own: the picture itself is white.
    EXPECT_EQ(p.At(0, 0).r, 1.0f);
}

}  // namespace
