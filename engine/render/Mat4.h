#pragma once
// 4x4 matrices for drawing, column-major as OpenGL reads them. View space keeps the world's
// hand: x right, y up, z forward (into the screen).
#include "engine/math/Math.h"

namespace engine {

class Object;

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& At(int row, int col) { return m[col * 4 + row]; }
    float At(int row, int col) const { return m[col * 4 + row]; }

    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += At(row, k) * o.At(k, c);
                r.At(row, c) = s;
            }
        return r;
    }
    Vec3 TransformPoint(Vec3 p) const {
        return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
                At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
                At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
    }

    // Translation, then rotation, then scale applied to a point: T * R * S.
    static Mat4 FromTRS(Vec3 t, Quat r, Vec3 s) {
        Vec3 x = r * Vec3{s.x, 0, 0}, y = r * Vec3{0, s.y, 0}, z = r * Vec3{0, 0, s.z};
        Mat4 o;
        o.At(0, 0) = x.x;
        o.At(1, 0) = x.y;
        o.At(2, 0) = x.z;
        o.At(0, 1) = y.x;
        o.At(1, 1) = y.y;
        o.At(2, 1) = y.z;
        o.At(0, 2) = z.x;
        o.At(1, 2) = z.y;
        o.At(2, 2) = z.z;
        o.At(0, 3) = t.x;
        o.At(1, 3) = t.y;
        o.At(2, 3) = t.z;
        return o;
    }
    // From world space to the view of an eye at `eye` turned by `rotation`.
    static Mat4 View(Vec3 eye, Quat rotation) {
        Vec3 r = rotation * Vec3::Right(), u = rotation * Vec3::Up(), f = rotation * Vec3::Forward();
        Mat4 o;
        o.At(0, 0) = r.x;
        o.At(0, 1) = r.y;
        o.At(0, 2) = r.z;
        o.At(0, 3) = -Dot(r, eye);
        o.At(1, 0) = u.x;
        o.At(1, 1) = u.y;
        o.At(1, 2) = u.z;
        o.At(1, 3) = -Dot(u, eye);
        o.At(2, 0) = f.x;
        o.At(2, 1) = f.y;
        o.At(2, 2) = f.z;
        o.At(2, 3) = -Dot(f, eye);
        return o;
    }
    // Perspective projection of view space (z forward) to clip space; `fovY` in degrees.
    static Mat4 Perspective(float fovY, float aspect, float nearZ, float farZ) {
        float f = 1.0f / std::tan(fovY * 0.5f * kDegToRad);
        Mat4 o;
        o.At(0, 0) = f / aspect;
        o.At(1, 1) = f;
        o.At(2, 2) = (farZ + nearZ) / (farZ - nearZ);
        o.At(2, 3) = -2 * farZ * nearZ / (farZ - nearZ);
        o.At(3, 2) = 1;
        o.At(3, 3) = 0;
        return o;
    }
    // Pixels (x right, y down, origin top-left) to clip space.
    static Mat4 Ortho2D(float width, float height) {
        Mat4 o;
        o.At(0, 0) = 2 / width;
        o.At(1, 1) = -2 / height;
        o.At(0, 3) = -1;
        o.At(1, 3) = 1;
        return o;
    }
};

// The object's transform to world space, through its parents, as drawn this frame (Drawn.h).
Mat4 WorldMatrix(const Object& object);
// The product of the object's scales through its parents.
Vec3 WorldScale(const Object& object);

}  // namespace engine
