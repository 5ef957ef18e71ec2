#pragma once
#include "engine/core/Component.h"

namespace game {

// Sweeps its object's heading back and forth on real time (it goes on while the game is
// paused). The step is per frame, not per second: the swing widens with the frame rate.
class scr_camera : public engine::Component {
public:
    static constexpr const char* kType = "scr_camera";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override { f.Designer("rotate_amount", rotate_amount); }
    void OnFrame() override;

    float rotate_amount = 0;  // degrees a frame at the peak of the sweep
};

}  // namespace game
