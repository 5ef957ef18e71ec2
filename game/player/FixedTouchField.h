#pragma once
#include "engine/core/Component.h"
#include <string>

#include "engine/input/Bindings.h"
#include "engine/ui/Ui.h"

namespace game {

// The look area: while pressed, reports how far the pressing pointer (that finger, or the mouse)
// moved since the last frame. Positions are screen pixels of the reference resolution with y up,
// so a drag upwards is +y. With `action` ("look") the bound devices (the mouse's motion, the right
// stick) turn it as a drag would, beside the fingers.
class FixedTouchField : public engine::Component, public engine::PointerHandler {
public:
    static constexpr const char* kType = "FixedTouchField";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    bool Validate(std::string& field, std::string& error) const override;
    void OnCreate() override;
    void OnFrame() override;
    void OnPointerDown(int pointerId, engine::Vec2 position) override;
    void OnPointerUp(int pointerId, engine::Vec2 position) override;
    // Brings TouchDist up to this frame's pointer, once a frame: a reader that calls it first
    // gets this frame's drag whatever the order of the frame's calls.
    void Refresh();

    engine::Vec2 TouchDist;   // pixels moved since the last frame; (0, 0) when not pressed
    engine::Vec2 PointerOld;  // the pointer's position in the last frame
    bool Pressed = false;
    std::string action;  // an action of the bindings that drags it too; empty: none

protected:
    int PointerId = 0;  // the pointer that pressed the area (-1: the mouse)

private:
    long mFrame = -1;  // the frame of the last refresh
    engine::Action mAction = engine::Action::Count;
};

}  // namespace game
