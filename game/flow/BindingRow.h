#pragma once
// One line of the settings page's key bindings: an action's name and its sources. Pressing the
// sources' button listens: the next key, mouse button or pad button (or trigger) pressed replaces
// the action's source of that device (keyboard and mouse, or pad), or joins them when it has none,
// and the bindings are stored. A source taken by another action of its context is refused; the
// row goes on listening. Move and look take sticks and key sets, not presses: they only show.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/Bindings.h"
#include "engine/input/GamepadState.h"
#include "engine/ui/Ui.h"

namespace game {

class BindingRow : public engine::Component {
public:
    static constexpr const char* kType = "BindingRow";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    bool Validate(std::string& field, std::string& error) const override;
    void OnEnabled() override { Refresh(); }
    void OnDisabled() override { listening = false; }
    void OnFrame() override;

    // Waits for the press of the new source.
    void Listen();
    // Shows the action's name and sources now.
    void Refresh();

    std::string action;  // its name in the bindings ("fire")
    engine::Ref<engine::Text> label;
    engine::Ref<engine::Text> value;
    engine::Ref<engine::Button> button;  // not interactable for move and look
    bool listening = false;              // run time

private:
    engine::Action Which() const { return engine::ActionFromName(action); }
    // The source pressed this frame, if any.
    bool Pressed(engine::Source& out) const;
    void Bind(const engine::Source& source);

    std::vector<engine::Source> mShown;  // the sources on show: a reset elsewhere shows at once
    engine::GamepadState mPadBefore;     // the pad as the last frame left it, for its presses
    long mListenFrame = -1;              // the press that began listening binds nothing
};

}  // namespace game
