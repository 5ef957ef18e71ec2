/*
 * Holds the longer rotation, interpolation and triangle routines behind the inline types of
 * Math.h. Angles come in and go out in degrees and are halved or converted to radians inside.
 * Sines, cosines and their inverses go through the engine's own wrappers, which keeps replays
 * equal across platforms. Much of the branching handles inputs where a division, a normalisation
 * or an inverse function would break down.
 */
#include "engine/math/Math.h"

#include <algorithm>

namespace engine {

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    Vec3 a = axis.Normalized();
    float h = degrees * kDegToRad * 0.5f;
    float s = engine::Sin(h);
    return {a.x * s, a.y * s, a.z * s, engine::Cos(h)};
}

// Heading about y, then pitch about x, then roll about z, multiplied out: every animated part
// turns through here each frame, so it skips the three axis normalisations and two products.
Quat Quat::Euler(float pitch, float heading, float roll) {
    const float hx = pitch * kDegToRad * 0.5f, hy = heading * kDegToRad * 0.5f, hz = roll * kDegToRad * 0.5f;
    const float sx = engine::Sin(hx), cx = engine::Cos(hx);
    const float sy = engine::Sin(hy), cy = engine::Cos(hy);
    const float sz = engine::Sin(hz), cz = engine::Cos(hz);
    return {cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
            cy * cx * cz + sy * sx * sz};
}

// fmod keeps the sign, so -90 needs the added turn to become 270. A tiny negative angle plus 360
// can round to 360 itself, so values that close snap to 0 to keep the range half open.
static float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f - 1e-4f) d = 0;
    return d;
}

Vec3 Quat::EulerAngles() const {
    // Rotation matrix entries of R = Ry * Rx * Rz.
    float m02 = 2 * (x * z + w * y);
    float m12 = 2 * (y * z - w * x);
    float m22 = 1 - 2 * (x * x + y * y);
    float m10 = 2 * (x * y + w * z);
    float m11 = 1 - 2 * (x * x + z * z);
    float m00 = 1 - 2 * (y * y + z * z);
    float m20 = 2 * (x * z - w * y);
    // Rounding can push the entry just past 1, where the arcsine would be NaN.
    float sp = std::clamp(-m12, -1.0f, 1.0f);
    float pitch = engine::Asin(sp);
    float heading, roll;
    // At a pitch of about 90 degrees up or down, heading and roll turn about the same axis and the
    // usual entries approach zero. The whole turn is given to heading, read from entries that stay
    // usable.
    if (std::abs(sp) > 0.99999f) {
        heading = engine::Atan2(-m20, m00);
        roll = 0;
    } else {
        heading = engine::Atan2(m02, m22);
        roll = engine::Atan2(m10, m11);
    }
    return {Wrap360(pitch * kRadToDeg), Wrap360(heading * kRadToDeg), Wrap360(roll * kRadToDeg)};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.Normalized();
    if (f.SqrLength() < 1e-8f) return Identity();
    Vec3 r = Cross(up, f).Normalized();
    // Here up is parallel to forward and their cross product vanishes. Looking straight up, the
    // substitute gives r = (0, 0, -1).
    if (r.SqrLength() < 1e-8f) r = Cross(Vec3::Right() * -1.0f, f).Normalized();
    Vec3 u = Cross(f, r);
    // Columns r, u, f form the rotation matrix.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // Each branch divides by a component known to be large, which avoids dividing by nearly zero.
    // A half turn about y has trace -1 and takes the m11 branch: s = 4, so y = 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

float Angle(Quat a, Quat b) {
    // q and -q are the same rotation, hence the absolute value. Differences below about 0.16
    // degrees count as zero.
    float d = std::min(std::abs(Dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * engine::Acos(d) * kRadToDeg;
}

Quat Slerp(Quat a, Quat b, float t) {
    t = Clamp01(t);
    float d = Dot(a, b);
    // Negating b leaves its rotation unchanged but makes the blend take the shorter way round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Close together, sin(theta) nears zero and the weights below would lose precision, so a
    // straight blend is renormalised instead.
    if (d > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
            .Normalized();
    }
    float theta = engine::Acos(d);
    float s = engine::Sin(theta);
    float wa = engine::Sin((1 - t) * theta) / s, wb = engine::Sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Vec3 Slerp(Vec3 a, Vec3 b, float t) {
    t = Clamp01(t);
    float la = a.Length(), lb = b.Length();
    // A vector of almost no length has no direction to turn, so this falls back to a straight
    // blend.
    if (la < 1e-6f || lb < 1e-6f) return Lerp(a, b, t);
    Vec3 na = a / la, nb = b / lb;
    float d = std::clamp(Dot(na, nb), -1.0f, 1.0f);
    float theta = engine::Acos(d);
    float length = Lerp(la, lb, t);
    if (theta < 1e-4f) return Lerp(na, nb, t).Normalized() * length;
    Vec3 axis = Cross(na, nb);
    if (axis.SqrLength() < 1e-10f) {
        // Opposite directions: turn about any axis perpendicular to a.
        axis = Cross(na, std::abs(na.y) < 0.9f ? Vec3::Up() : Vec3::Right());
    }
    return Quat::AngleAxis(theta * t * kRadToDeg, axis) * na * length;
}

// Tests the corners and edges in turn, and only a point that projects inside the face reaches the
// end. The order matters, since later tests rely on earlier regions being ruled out.
Vec3 ClosestOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c) {
    const Vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = Dot(ab, ap), d2 = Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const Vec3 bp = p - b;
    const float d3 = Dot(ab, bp), d4 = Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    // d1 - d3 equals the squared length of ab, so the quotient is the fraction along the edge: d1
    // = 4 and d3 = -12 give 0.25.
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const Vec3 cp = p - c;
    const float d5 = Dot(ab, cp), d6 = Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // va, vb and vc are unnormalised weights of a, b and c; dividing by their sum makes them add
    // to 1.
    const float denom = 1 / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

}  // namespace engine
