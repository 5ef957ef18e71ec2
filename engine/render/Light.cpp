/*
 * Lights are listed in their world's RenderScene while enabled, and SceneSun reduces that list to
 * one direction and colour, reading only its front entry.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/RenderScene.h"

namespace engine {

void Light::Describe(Fields& f) {
    f.Designer("color", color);
    f.Designer("intensity", intensity).Min(0);
}

void Light::OnEnabled() { GetWorld().Module<engine::RenderScene>().Add(*this); }
void Light::OnDisabled() { GetWorld().Module<engine::RenderScene>().Remove(*this); }

Vec3 Light::Direction() const { return GetObject().Forward().Normalized(); }

Sunlight SceneSun(const RenderScene& scene) {
    Sunlight sun;
    if (!scene.Lights().empty()) {
        const Light& light = *scene.Lights().front();
        // The field sets a minimum but no maximum, so the cap is applied here: intensity 10
        // multiplies the colour by 8.
        const float k = std::clamp(light.intensity, 0.0f, 8.0f);
        sun.direction = light.Direction();
        sun.color = {light.color.r * k, light.color.g * k, light.color.b * k, 1};
    } else {
        sun.direction = Quat::Euler(50, 30, 0) * Vec3::Forward();
        sun.color = {1.0f, 0.96f, 0.86f, 1};
    }
    // A direction of almost no length becomes straight down.
    if (sun.direction.SqrLength() < 1e-6f) sun.direction = {0, -1, 0};
    return sun;
}

}  // namespace engine
