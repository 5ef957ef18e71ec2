#pragma once
// How the UI's reference resolution (1280x720) sits in a window: scaled as large as it fits
// whole, centred, with bars on the two sides that are left over. Elements that touch an edge of
// the reference screen reach on to the window's edge, so backgrounds and fades cover the bars.
#include <algorithm>

#include "engine/math/Math.h"
#include "engine/ui/Ui.h"

namespace engine {

struct ScreenFit {
    float scale = 1;  // window pixels per reference pixel
    Vec2 offset;      // window pixels from the window's corner to the reference screen's
    Vec2 window{kReferenceResolution.x, kReferenceResolution.y};

    static ScreenFit For(float windowWidth, float windowHeight) {
        ScreenFit f;
        f.window = {std::max(windowWidth, 1.0f), std::max(windowHeight, 1.0f)};
        f.scale = std::min(f.window.x / kReferenceResolution.x, f.window.y / kReferenceResolution.y);
        f.offset = {(f.window.x - kReferenceResolution.x * f.scale) / 2,
                    (f.window.y - kReferenceResolution.y * f.scale) / 2};
        return f;
    }

    // Window pixels (y down) to reference pixels, and back.
    Vec2 ToReference(Vec2 point) const { return (point - offset) / scale; }
    Vec2 ToWindow(Vec2 reference) const { return reference * scale + offset; }

    // An element's rectangle in window pixels; edges on the reference border reach the window's.
    Rect ToWindow(const Rect& r) const {
        constexpr float kEdge = 0.5f;  // reference pixels
        Vec2 a = ToWindow(Vec2{r.x, r.y}), b = ToWindow(Vec2{r.x + r.width, r.y + r.height});
        if (r.x <= kEdge) a.x = std::min(a.x, 0.0f);
        if (r.y <= kEdge) a.y = std::min(a.y, 0.0f);
        if (r.x + r.width >= kReferenceResolution.x - kEdge) b.x = std::max(b.x, window.x);
        if (r.y + r.height >= kReferenceResolution.y - kEdge) b.y = std::max(b.y, window.y);
        return {a.x, a.y, b.x - a.x, b.y - a.y};
    }
};

}  // namespace engine
