#pragma once
#include "engine/core/Component.h"

namespace game {

// Keeps its object from sinking below the water: every frame, an object lower than
// `WaterHeight` is lifted to it (x and z kept).
class WaterFloat : public engine::Component {
public:
    static constexpr const char* kType = "WaterFloat";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override { f.Designer("WaterHeight", WaterHeight); }
    void OnFrame() override;

    float WaterHeight = 15.5f;  // world height
};

}  // namespace game
