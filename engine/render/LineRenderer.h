#pragma once
// A line through points (a bullet trail): its width and colour run from the start to the end.
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class LineRenderer : public Component {
public:
    static constexpr const char* kType = "LineRenderer";
    std::string_view TypeName() const override { return kType; }
    void Describe(Fields& f) override;
    void OnEnabled() override;
    void OnDisabled() override;

    std::vector<Vec3> positions;  // at least two to draw anything
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 1};
    float startWidth = 0.05f;   // units
    float endWidth = 0.05f;     // units
    bool useWorldSpace = true;  // false: positions are in the object's space

    // Sets point `index`, adding points up to it when the line is shorter.
    void SetPosition(int index, Vec3 position);
    // A point in world space.
    Vec3 WorldPoint(std::size_t index) const;
};

}  // namespace engine
