#pragma once
// A moving obstacle for the agents, such as the player: an upright cylinder of `radius` and
// `height` centred on its object's position plus `center`. After every move of the crowd no
// agent is left inside it: an agent's body footprint (or, without one, its disc of `radius`) is
// pushed out along the mesh and loses the part of its velocity that drove it in. The agents do
// not steer around it beforehand, so one sent to it (a chaser) comes on at full speed.
#include "engine/core/Component.h"

namespace engine {

class NavBlocker : public Component {
public:
    static constexpr const char* kType = "NavBlocker";
    std::string_view TypeName() const override { return kType; }
    void Describe(Fields& f) override;
    void OnEnabled() override;
    void OnDisabled() override;

    float radius = 0.5f;  // units
    float height = 2;     // units
    Vec3 center;          // offset of the cylinder's centre from the object, world axes
};

}  // namespace engine
