#pragma once
#include "engine/core/Component.h"

namespace game {

// Turns its object about its own up axis at a steady rate: the shop's weapon stand.
class Turntable : public engine::Component {
public:
    static constexpr const char* kType = "Turntable";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnCreate() override;
    void OnFrame() override;

    float degreesPerSecond = 30;  // positive turns +z toward +x, in game time

private:
    engine::Quat mRest;  // the rotation the scene gave it
    float mHeading = 0;  // degrees turned so far, in [0, 360)
};

}  // namespace game
