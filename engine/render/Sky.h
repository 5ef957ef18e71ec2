#pragma once
// The look of the open air: sky colours, the light that the sky throws on everything, and fog
// that fades far things into the horizon. `night` draws stars and a moon in place of the sun.
#include "engine/core/Component.h"

namespace engine {

class Sky : public Component {
public:
    static constexpr const char* kType = "Sky";
    std::string_view TypeName() const override { return kType; }
    void Describe(Fields& f) override;
    void OnEnabled() override;
    void OnDisabled() override;

    Color topColor{0.24f, 0.44f, 0.78f, 1};
    Color horizonColor{0.72f, 0.80f, 0.88f, 1};  // also the fog's colour
    Color ambientColor{0.42f, 0.46f, 0.52f, 1};  // light from the sky on surfaces facing up
    bool fog = true;
    float fogDensity = 0.008f;  // per unit; at 1/density the fog covers 63 %
    bool night = false;

    // The look with no Sky in the scene.
    static const Sky& Default();
};

class RenderScene;
// The scene's first sky, or the default look.
const Sky& SceneSky(const RenderScene& scene);

}  // namespace engine
