#pragma once
// The six planes of a camera's view, for culling what it cannot see.
#include <cmath>

#include "engine/render/Mat4.h"

namespace engine {

class Frustum {
public:
    // The planes of a view-projection matrix, each pointing inward and of unit length.
    static Frustum From(const Mat4& viewProj) {
        Frustum f;
        for (int i = 0; i < 3; ++i)
            for (int s = 0; s < 2; ++s) {
                const float sign = s ? -1.0f : 1.0f;
                for (int k = 0; k < 4; ++k) f.mPlanes[i * 2 + s][k] = viewProj.At(3, k) + sign * viewProj.At(i, k);
            }
        for (auto& plane : f.mPlanes) {
            const float l = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
            if (l > 0)
                for (float& v : plane) v /= l;
        }
        return f;
    }
    // Whether a sphere (world centre, radius in units) may be in view.
    bool SeesSphere(Vec3 c, float radius) const {
        for (auto& p : mPlanes)
            if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -radius) return false;
        return true;
    }
    // Whether an axis-aligned box (world corners) may be in view: its corner farthest along each
    // plane's normal must not be outside.
    bool SeesBox(Vec3 lo, Vec3 hi) const {
        for (auto& p : mPlanes) {
            const float x = p[0] >= 0 ? hi.x : lo.x, y = p[1] >= 0 ? hi.y : lo.y, z = p[2] >= 0 ? hi.z : lo.z;
            if (p[0] * x + p[1] * y + p[2] * z + p[3] < 0) return false;
        }
        return true;
    }

private:
    float mPlanes[6][4] = {};
};

}  // namespace engine
