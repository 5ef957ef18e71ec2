/*
 * Keeps a line's points and lists it in the world's RenderScene while enabled; points are stored
 * as given and converted only when WorldPoint is asked.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/RenderScene.h"

namespace engine {

void LineRenderer::Describe(Fields& f) {
    f.Designer("positions", positions);
    f.Designer("startColor", startColor);
    f.Designer("endColor", endColor);
    f.Designer("startWidth", startWidth).Min(0);
    f.Designer("endWidth", endWidth).Min(0);
    f.Designer("useWorldSpace", useWorldSpace);
}

void LineRenderer::OnEnabled() { GetWorld().Module<engine::RenderScene>().Add(*this); }
void LineRenderer::OnDisabled() { GetWorld().Module<engine::RenderScene>().Remove(*this); }

void LineRenderer::SetPosition(int index, Vec3 position) {
    // Index 4096 still passes, so this call grows a line to 4097 points at most.
    if (index < 0 || index > 4096) return;
    if (positions.size() <= std::size_t(index)) positions.resize(std::size_t(index) + 1);
    positions[std::size_t(index)] = position;
}

Vec3 LineRenderer::WorldPoint(std::size_t index) const {
    // The index is not checked: it must be below positions.size().
    return useWorldSpace ? positions[index] : GetObject().TransformPoint(positions[index]);
}

}  // namespace engine
