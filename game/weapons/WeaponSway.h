#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace game {

class FixedTouchField;

// Sways the held weapon while the player drags the look area: the pivot leans toward this
// frame's pointer movement (same sign, at most `maxswayMultiplier` on each axis) and is pulled
// back toward its rest position in the same frame, so it comes to rest once the drag stops.
class WeaponSway : public engine::Component {
public:
    static constexpr const char* kType = "WeaponSway";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnBegin() override;
    void OnFrame() override;

    // The sway step of one frame.
    void WeaponSwayStart();

    float smooth = 0;                         // glide rate toward the target and back, per second
    float swayMultiplier = 0;                 // local units of offset per unit of the mouse axes
    float maxswayMultiplier = 0;              // largest offset on each axis, local units
    engine::Ref<FixedTouchField> touchField;  // the look area; its press gates the sway
    engine::Vec3 intialPosition;              // local rest position, taken before the first frame
};

}  // namespace game
