/*
 * Merges two holds, a touch and a bound key, into the one flag Pressed. OnCreate resolves the
 * key's name once, and OnInput then polls whichever source it matched: a button action first, then
 * a mouse button, then a keyboard key. Touch and key keep separate hold flags, and a release
 * clears Pressed only when the other source no longer holds.
 */
#include "game/player/FixedButton.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

namespace {

constexpr std::string_view kMouseNames[] = {"Mouse0", "Mouse1", "Mouse2"};

int MouseButtonFromName(std::string_view name) {
    for (int b = 0; b < 3; ++b)
        if (kMouseNames[b] == name) return b;
    return -1;
}

// Direction actions are refused because they give a vector, with no press or release to poll.
bool IsButtonAction(std::string_view name) {
    const engine::Action a = engine::ActionFromName(name);
    return a != engine::Action::Count && !engine::IsVectorAction(a);
}

bool KnownKey(std::string_view name) {
    return name.empty() || IsButtonAction(name) || MouseButtonFromName(name) >= 0 ||
           engine::KeyFromName(name) != engine::Key::Unknown;
}

}  // namespace

void FixedButton::Describe(engine::Fields& f) {
    f.RunTime("Pressed", Pressed);
    f.Designer("key", key);
}

bool FixedButton::Validate(std::string& field, std::string& error) const {
    if (KnownKey(key)) return true;
    field = "key";
    error = "\"" + key +
            "\" is neither a button action (fire, aim, reload, melee, switch, run, jump...), a key name nor Mouse0, "
            "Mouse1 or Mouse2";
    return false;
}

void FixedButton::OnCreate() {
    // Count, -1 and Unknown mark a source that is not in use. "Mouse1" sets mMouseButton to 1 and
    // skips the keyboard lookup.
    mAction = IsButtonAction(key) ? engine::ActionFromName(key) : engine::Action::Count;
    mMouseButton = MouseButtonFromName(key);
    mKey = mMouseButton >= 0 ? engine::Key::Unknown : engine::KeyFromName(key);
    if (!KnownKey(key)) engine::Log("FixedButton on " + GetObject().Path() + ": \"" + key + "\" is no key; touch only");
}

bool FixedButton::KeyWentDown(const engine::Input& input) const {
    if (mAction != engine::Action::Count) return input.GetActionDown(mAction);
    if (mMouseButton >= 0) return input.GetMouseButtonDown(mMouseButton);
    return mKey != engine::Key::Unknown && input.GetKeyDown(mKey);
}

bool FixedButton::KeyWentUp(const engine::Input& input) const {
    // Tests that the action is not held rather than its release edge, so a key found up at a later
    // poll still ends the hold.
    if (mAction != engine::Action::Count) return !input.GetAction(mAction);
    if (mMouseButton >= 0) return !input.GetMouseButton(mMouseButton);
    return !input.GetKey(mKey);
}

void FixedButton::OnInput() {
    if (mAction == engine::Action::Count && mMouseButton < 0 && mKey == engine::Key::Unknown) return;
    const engine::Input& input = GetWorld().Module<engine::Input>();
    if (KeyWentDown(input)) {
        Pressed = true;
        mKeyHolds = true;
    } else if (mKeyHolds && KeyWentUp(input)) {
        ReleaseKey();
    }
}

// A hidden button lets go of its key; a touch on it still ends only with that touch.
void FixedButton::OnDisabled() {
    if (mKeyHolds) ReleaseKey();
}

void FixedButton::ReleaseKey() {
    mKeyHolds = false;
    // With key and touch both down, letting go of the key leaves Pressed as it is, and OnPointerUp
    // clears it later.
    if (!mTouchHolds) Pressed = false;
}

void FixedButton::OnPointerDown(int, engine::Vec2) {
    Pressed = true;
    mTouchHolds = true;
}

// The UI sends the release to the element that had the press, wherever the finger is lifted.
void FixedButton::OnPointerUp(int, engine::Vec2) {
    mTouchHolds = false;
    if (!mKeyHolds) Pressed = false;
}

}  // namespace game
