#pragma once
// The sun: a directional light shining along its object's forward direction.
#include "engine/core/Component.h"

namespace engine {

class Light : public Component {
public:
    static constexpr const char* kType = "Light";
    std::string_view TypeName() const override { return kType; }
    void Describe(Fields& f) override;
    void OnEnabled() override;
    void OnDisabled() override;

    Color color{1.0f, 0.96f, 0.86f, 1};
    float intensity = 1;  // multiplies the colour, 0..8

    Vec3 Direction() const;  // unit, the way the light travels
};

class RenderScene;

struct Sunlight {
    Vec3 direction;  // unit, the way the light travels
    Color color;     // times its intensity
};
// The scene's first light, or the default sun of a scene without one.
Sunlight SceneSun(const RenderScene& scene);

}  // namespace engine
