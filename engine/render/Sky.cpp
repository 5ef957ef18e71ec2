/*
 * Enters each enabled sky in its world's RenderScene and picks the one that gives the scene its
 * look.
 */
#include "engine/render/Sky.h"

#include "engine/core/World.h"
#include "engine/render/RenderScene.h"

namespace engine {

void Sky::Describe(Fields& f) {
    f.Designer("topColor", topColor);
    f.Designer("horizonColor", horizonColor);
    f.Designer("ambientColor", ambientColor);
    f.Designer("fog", fog);
    f.Designer("fogDensity", fogDensity).Min(0);
    f.Designer("night", night);
}

void Sky::OnEnabled() { GetWorld().Module<engine::RenderScene>().Add(*this); }
void Sky::OnDisabled() { GetWorld().Module<engine::RenderScene>().Remove(*this); }

const Sky& Sky::Default() {
    static const Sky sky;
    return sky;
}

// The list keeps creation order, so with several skies on, the one on the oldest object wins.
const Sky& SceneSky(const RenderScene& scene) {
    return scene.Skies().empty() ? Sky::Default() : *scene.Skies().front();
}

}  // namespace engine
