#pragma once
#include "game/aids/NarrationPoint.h"

namespace game {

// A narration point: the player stops for 3 seconds while the narration panel tells its text.
class Triggers001 : public NarrationPoint {
public:
    static constexpr const char* kType = "Triggers001";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
};

}  // namespace game
