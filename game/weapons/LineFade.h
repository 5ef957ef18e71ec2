#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {
class LineRenderer;
}

namespace game {

// Fades a bullet trail: every frame the alpha of `color` moves toward 0.1 by frame time × `speed`
// of the remaining gap (all of it from a tenth of a second at the default speed), and both ends
// of the line take that colour.
class LineFade : public engine::Component {
public:
    static constexpr const char* kType = "LineFade";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnBegin() override;
    void OnFrame() override;

    engine::Color color{1, 1, 1, 1};       // of the line; its alpha fades
    float speed = 10;                      // fade rate, per second
    engine::Ref<engine::LineRenderer> lr;  // the line on the same object, looked up before the first frame
};

}  // namespace game
