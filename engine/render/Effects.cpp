/*
 * Turns the scene's lines, debug lines and particles into one flat triangle list, placed from the
 * position and rotation at which the camera's object is drawn. Each segment or particle goes
 * through Quad as six vertices with no index list, in the order lines, debug lines, particles.
 * Scene lines and emitters are filtered by the camera's layers; debug lines go to every camera.
 */
#include "engine/render/Effects.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Drawn.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderScene.h"

namespace engine {

namespace {

Color Mix(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// Two triangles a b c, a c d.
void Quad(std::vector<FxVertex>& out, Vec3 a, Vec3 b, Vec3 c, Vec3 d, std::uint32_t ca, std::uint32_t cb, bool round) {
    auto uv = [&](float u, float v) { return round ? Vec2{u, v} : Vec2{0.5f, 0.5f}; };
    Vec2 ta = uv(0, 0), tb = uv(1, 0), tc = uv(1, 1), td = uv(0, 1);
    // ca colours the a-d edge and cb the b-c edge, so a ribbon passed with a and b along its
    // length blends from one end to the other.
    out.push_back({a, ta.x, ta.y, ca});
    out.push_back({b, tb.x, tb.y, cb});
    out.push_back({c, tc.x, tc.y, cb});
    out.push_back({a, ta.x, ta.y, ca});
    out.push_back({c, tc.x, tc.y, cb});
    out.push_back({d, td.x, td.y, ca});
}

}  // namespace

void BuildEffects(const RenderScene& scene, const Camera& camera, std::vector<FxVertex>& out) {
    out.clear();
    const Object& eyeObject = camera.GetObject();
    const Vec3 eye = DrawnPosition(eyeObject);
    const Quat eyeRotation = DrawnRotation(eyeObject);
    const Vec3 right = eyeRotation * Vec3::Right(), up = eyeRotation * Vec3::Up();
    for (LineRenderer* line : scene.Lines()) {
        if (!camera.DrawsLayer(line->GetObject().layer) || line->positions.size() < 2) continue;
        const std::size_t n = line->positions.size();
        // The whole length is needed first, because width and colour follow distance rather than
        // point index: with points at 0, 1 and 4 the first segment covers t 0 to 0.25 and the
        // second 0.25 to 1.
        float total = 0;
        for (std::size_t i = 1; i < n; ++i) total += Distance(line->WorldPoint(i - 1), line->WorldPoint(i));
        float along = 0;
        for (std::size_t i = 1; i < n; ++i) {
            Vec3 p0 = line->WorldPoint(i - 1), p1 = line->WorldPoint(i);
            float len = Distance(p0, p1);
            float t0 = total > 0 ? along / total : 0, t1 = total > 0 ? (along + len) / total : 1;
            along += len;
            // The ribbon turns about its own axis to face the eye; seen end on, it lies across.
            Vec3 side = Cross(p1 - p0, (p0 + p1) * 0.5f - eye).Normalized();
            if (side.SqrLength() == 0) side = right;
            Vec3 s0 = side * (Lerp(line->startWidth, line->endWidth, t0) * 0.5f);
            Vec3 s1 = side * (Lerp(line->startWidth, line->endWidth, t1) * 0.5f);
            Quad(out, p0 - s0, p1 - s1, p1 + s1, p0 + s0, PackColor(Mix(line->startColor, line->endColor, t0)),
                 PackColor(Mix(line->startColor, line->endColor, t1)), false);
        }
    }
    for (const DebugLine& d : scene.DebugLines()) {
        // About two pixels wide at any distance.
        const Vec3 middle = (d.from + d.to) * 0.5f;
        Vec3 side = Cross(d.to - d.from, middle - eye).Normalized();
        if (side.SqrLength() == 0) side = right;
        // This is half the width: 0.03 at 20 units away. The floor of 0.01 takes over nearer than
        // about 6.7 units.
        side *= std::max(0.01f, 0.0015f * Distance(middle, eye));
        const auto c = PackColor(d.color);
        Quad(out, d.from - side, d.to - side, d.to + side, d.from + side, c, c, false);
    }
    for (ParticleEmitter* e : scene.Emitters()) {
        if (!camera.DrawsLayer(e->GetObject().layer)) continue;
        const bool round = e->shape == ParticleShape::Circle;
        for (const Particle& p : e->Particles()) {
            float t = Clamp01(p.age / p.lifetime);
            float half = Lerp(e->size, e->sizeEnd, t) * 0.5f;
            Color fade = Mix({1, 1, 1, 1}, e->endColor, t);
            auto c = PackColor({p.tint.r * fade.r, p.tint.g * fade.g, p.tint.b * fade.b, p.tint.a * fade.a});
            // Squares tumble (shells, confetti); round specks need no turn.
            float angle = round ? 0.0f : p.spin * 6.2832f + p.age * (2 + p.spin * 8);
            // spin sets both the starting angle and the rate: 0.25 starts a quarter turn in and
            // turns 4 radians per unit of age.
            float cs = std::cos(angle), sn = std::sin(angle);
            // The camera's right and up, turned together within the view plane, stay
            // perpendicular, so the quad remains a square facing the view.
            Vec3 ax = (right * cs + up * sn) * half, ay = (up * cs - right * sn) * half;
            Quad(out, p.position - ax - ay, p.position + ax - ay, p.position + ax + ay, p.position - ax + ay, c, c,
                 round);
        }
    }
}

}  // namespace engine
