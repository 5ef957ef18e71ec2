#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Ui.h"

namespace game {

// An on-screen hold button: pressed from the touch (or click) on it until that touch ends,
// wherever it is lifted. Consumers may clear `Pressed` to act once per touch.
class FixedButton : public engine::Component, public engine::PointerHandler {
public:
    static constexpr const char* kType = "FixedButton";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnPointerDown(int pointerId, engine::Vec2 position) override;
    void OnPointerUp(int pointerId, engine::Vec2 position) override;

    bool Pressed = false;
};

}  // namespace game
