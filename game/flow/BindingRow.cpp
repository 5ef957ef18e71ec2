/*
 * Turns one press on a key, mouse or pad into a new source for a named action. Listen arms the
 * row, OnFrame then polls Pressed every frame, and Bind tries what it finds: a refusal leaves the
 * row listening, a success ends that and redraws through Refresh. While idle, OnFrame compares the
 * live bindings with `mShown` and redraws when they differ.
 */
#include "game/flow/BindingRow.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/storage/Preferences.h"

namespace game {

using engine::Source;

namespace {

// A trigger is pressed on the frame it crosses this: 0.4 then 0.6 is a press, 0.6 then 0.7 is not.
constexpr float kTriggerPressed = 0.5f;

bool IsPad(const Source& s) {
    return s.kind == Source::Kind::PadButton || s.kind == Source::Kind::PadTrigger ||
           s.kind == Source::Kind::PadStick || s.kind == Source::Kind::PadStickDirection;
}

// Only ASCII letters change; other bytes pass through as they are.
std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (c == '_') c = ' ';  // "map_turn" reads "MAP TURN"
    }
    return out;
}

}  // namespace

void BindingRow::Describe(engine::Fields& f) {
    f.Designer("action", action);
    f.Designer("label", label);
    f.Designer("value", value);
    f.Designer("button", button);
    f.RunTime("listening", listening);
    f.Operation("Listen", &BindingRow::Listen);
}

bool BindingRow::Validate(std::string& field, std::string& error) const {
    if (action.empty() || Which() != engine::Action::Count) return true;  // empty: the page fills it in
    field = "action";
    error = "no action named \"" + action + "\"";
    return false;
}

void BindingRow::Listen() {
    const engine::Action a = Which();
    // Returns before any state changes, so an unknown or vector action never puts the row into
    // listening.
    if (a == engine::Action::Count || engine::IsVectorAction(a)) return;
    listening = true;
    mListenFrame = GetWorld().FrameCount();
    // Buttons held at this moment count as old, so they must be let go before they can bind.
    mPadBefore = GetWorld().Module<engine::Input>().Pad();
    if (value) value->text = "PRESS A KEY OR BUTTON";
}

void BindingRow::OnFrame() {
    const engine::Action a = Which();
    if (a == engine::Action::Count) return;
    if (!listening) {
        if (!(GetWorld().Module<engine::Input>().GetBindings().Of(a) == mShown)) Refresh();
        return;
    }
    Source pressed;
    const bool got = GetWorld().FrameCount() != mListenFrame && Pressed(pressed);
    // Taken after Pressed, which needs the previous frame's pad, and also on the frame that Listen
    // ran.
    mPadBefore = GetWorld().Module<engine::Input>().Pad();
    if (got) Bind(pressed);
}

// The first match wins when several go down in one frame: keys, mouse buttons, pad buttons, then
// triggers. The pad gives only its current state, so its presses are found by comparing with
// `mPadBefore`.
bool BindingRow::Pressed(Source& out) const {
    const engine::Input& in = GetWorld().Module<engine::Input>();
    for (int k = 1; k < int(engine::Key::Count); ++k)
        if (in.GetKeyDown(engine::Key(k))) {
            out = {Source::Kind::Key, {std::uint8_t(k)}};
            return true;
        }
    for (int b = 0; b < 3; ++b)
        if (in.GetMouseButtonDown(b)) {
            out = {Source::Kind::MouseButton, {std::uint8_t(b)}};
            return true;
        }
    const engine::GamepadState& pad = in.Pad();
    for (std::size_t b = 0; b < engine::GamepadState::kButtons; ++b)
        if (pad.buttons[b] && !mPadBefore.buttons[b]) {
            out = {Source::Kind::PadButton, {std::uint8_t(b)}};
            return true;
        }
    const engine::PadAxis triggers[] = {engine::PadAxis::LeftTrigger, engine::PadAxis::RightTrigger};
    for (std::uint8_t side = 0; side < 2; ++side)
        if (pad.Axis(triggers[side]) > kTriggerPressed && mPadBefore.Axis(triggers[side]) <= kTriggerPressed) {
            out = {Source::Kind::PadTrigger, {side}};
            return true;
        }
    return false;
}

void BindingRow::Bind(const Source& source) {
    const engine::Action a = Which();
    engine::Bindings& bindings = GetWorld().Module<engine::Input>().GetBindings();
    const std::vector<Source>& now = bindings.Of(a);
    // One past the end means "add". With a key alone, a pad press keeps slot 1 and joins it; with
    // a key and a pad button, it finds slot 1 and replaces that button.
    std::size_t slot = now.size();
    for (std::size_t i = 0; i < now.size(); ++i)
        if (IsPad(now[i]) == IsPad(source)) {
            slot = i;
            break;
        }
    std::string why;
    if (!bindings.Rebind(a, slot, engine::SourceName(source), why)) {
        if (value) value->text = Upper(engine::SourceName(source)) + " IS TAKEN: PRESS ANOTHER";
        return;
    }
    // Without a preferences module the new binding still applies, but is not stored.
    if (GetWorld().FindModule<engine::Preferences>()) bindings.Save(GetWorld().Module<engine::Preferences>());
    // Cleared before Refresh, which leaves the value text alone while listening.
    listening = false;
    Refresh();
}

void BindingRow::Refresh() {
    const engine::Action a = Which();
    if (a == engine::Action::Count) return;
    const engine::Bindings& bindings = GetWorld().Module<engine::Input>().GetBindings();
    // Copied before the early return below, or OnFrame would see a difference and refresh on every
    // frame when `value` is unset.
    mShown = bindings.Of(a);
    const bool menu = engine::ContextOf(a) == engine::InputContext::Menu;
    if (label) label->text = (menu ? "MENU " : "") + Upper(engine::ActionName(a));
    if (button) button->interactable = !engine::IsVectorAction(a);
    if (!value || listening) return;
    value->text.clear();
    for (const Source& s : mShown) {
        if (!value->text.empty()) value->text += ", ";
        value->text += engine::SourceName(s);
    }
}

}  // namespace game
