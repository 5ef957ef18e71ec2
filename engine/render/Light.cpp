#include "engine/render/Light.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/RenderScene.h"

namespace engine {

void Light::Describe(Fields& f) {
    f.Designer("color", color);
    f.Designer("intensity", intensity);
}

void Light::OnEnabled() { GetWorld().GetRenderScene().Add(*this); }
void Light::OnDisabled() { GetWorld().GetRenderScene().Remove(*this); }

Vec3 Light::Direction() const { return GetObject().Forward().Normalized(); }

}  // namespace engine
