#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"

namespace game {

// An on-screen hold button: pressed from the touch (or click) on it until that touch ends,
// wherever it is lifted. Consumers may clear `Pressed` to act once per touch.
//
// A `key` (an action of the bindings, "fire", "run", or a key or mouse button) holds it the same way from the key's press to its release, while the button's object
// is shown: a consumer that clears `Pressed` waits for the next press of the key, and a button
// shown while its key is already down waits for the next press too.
class FixedButton : public engine::Component, public engine::PointerHandler {
public:
    static constexpr const char* kType = "FixedButton";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    bool Validate(std::string& field, std::string& error) const override;
    void OnCreate() override;
    void OnInput() override;
    void OnDisabled() override;
    void OnPointerDown(int pointerId, engine::Vec2 position) override;
    void OnPointerUp(int pointerId, engine::Vec2 position) override;

    bool Pressed = false;
    // An action of the bindings ("fire", "aim", "reload": every key and pad button bound to it),
    // or one key as the keyboard names them ("R", "Left Shift"), or "Mouse0", "Mouse1", "Mouse2";
    // empty: touch only.
    std::string key;

private:
    bool KeyWentDown(const engine::Input& input) const;
    bool KeyWentUp(const engine::Input& input) const;
    void ReleaseKey();

    engine::Key mKey = engine::Key::Unknown;
    engine::Action mAction = engine::Action::Count;
    int mMouseButton = -1;
    bool mKeyHolds = false;  // the key's press set `Pressed` and the key is still down
    bool mTouchHolds = false;
};

}  // namespace game
