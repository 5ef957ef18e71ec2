/*
 * Checks the mapping between a 1280 x 720 reference screen and a window of another size: one scale
 * for both axes, with the left-over space split evenly between two bars. Points must survive the
 * trip to the window and back, while rectangles touching the reference edge stretch over the bars.
 */
#include <gtest/gtest.h>

#include "engine/render/ScreenFit.h"

using engine::Rect;
using engine::ScreenFit;
using engine::Vec2;

TEST(ScreenFit, ReferenceScreenSitsWholeAndCentred) {
    struct Case {
        float w, h;
        float scale;
        Vec2 offset;
        const char* what;
    };
    // The smaller ratio wins: 1000 x 1000 gives 1000 / 1280 = 0.78125, so the picture is 562.5
    // high and 218.75 is left above and below.
    for (auto c :
         {Case{1280, 720, 1, {0, 0}, "the reference size"}, Case{1920, 1080, 1.5f, {0, 0}, "the same shape, larger"},
          Case{1000, 1000, 1000 / 1280.0f, {0, (1000 - 562.5f) / 2}, "square: bars above and below"},
          Case{2560, 720, 1, {640, 0}, "wide: bars at the sides"}, Case{640, 480, 0.5f, {0, 60}, "small and 4:3"}}) {
        ScreenFit f = ScreenFit::For(c.w, c.h);
        EXPECT_FLOAT_EQ(f.scale, c.scale) << c.what;
        EXPECT_NEAR(f.offset.x, c.offset.x, 1e-3) << c.what;
        EXPECT_NEAR(f.offset.y, c.offset.y, 1e-3) << c.what;
        // A pointer maps back to the reference pixel it is over.
        for (Vec2 p : {Vec2{0, 0}, Vec2{640, 360}, Vec2{1280, 720}, Vec2{100, 650}}) {
            Vec2 back = f.ToReference(f.ToWindow(p));
            EXPECT_NEAR(back.x, p.x, 1e-3) << c.what;
            EXPECT_NEAR(back.y, p.y, 1e-3) << c.what;
        }
    }
}

TEST(ScreenFit, ElementsOnTheReferenceEdgeCoverTheBars) {
    ScreenFit wide = ScreenFit::For(2560, 720);
    Rect whole = wide.ToWindow(Rect{0, 0, 1280, 720});
    EXPECT_EQ(whole, (Rect{0, 0, 2560, 720}));
    // Shifted by 640 the rectangle would span 640 to 840; its left side is on the reference edge,
    // so it is pulled out to 0.
    Rect leftBar = wide.ToWindow(Rect{0, 100, 200, 50});
    EXPECT_EQ(leftBar, (Rect{0, 100, 840, 50}));  // reaches the window's left edge
    Rect inside = wide.ToWindow(Rect{100, 100, 200, 50});
    EXPECT_EQ(inside, (Rect{740, 100, 200, 50}));  // only moved
}
