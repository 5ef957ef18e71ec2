/*
 * Keeps the fading colour in the component itself and copies it to the line, so each frame
 * continues from the last alpha.
 */
#include "game/weapons/LineFade.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"

namespace game {

namespace {
constexpr float kFadedAlpha = 0.1f;  // a trail never fades out entirely before it is removed
}  // namespace

void LineFade::Describe(engine::Fields& f) {
    f.Designer("color", color);
    f.Designer("speed", speed).Min(0);
    f.RunTime("lr", lr);
}

void LineFade::OnBegin() { lr = GetObject().Get<engine::LineRenderer>(); }

void LineFade::OnFrame() {
    // Clamped so a long frame stops at the target; at speed 10, 0.02 s takes alpha from 1 to 0.82.
    const float fraction = engine::Clamp01(static_cast<float>(GetWorld().FrameTime()) * speed);
    color.a = engine::Lerp(color.a, kFadedAlpha, fraction);
    if (!lr) return;
    lr->startColor = color;
    lr->endColor = color;
}

}  // namespace game
