/*
 * Collects device events into a raw state and turns it, once per frame, into a snapshot that the
 * queries read. The setters for keys, mouse, touches, pads and virtual buttons write only the raw
 * side, so nothing they report shows in actions or touches until BeginFrame runs. BeginFrame moves
 * the current snapshot to the previous one before taking the new, and a press is the difference
 * between the two. Action queries go through the bindings to the snapshot, and the Consume methods
 * edit the previous snapshot so that a press stops looking new.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace engine {


namespace {
// The position in the table is the numeric value of the Key, so the order must follow the enum.
// The assert below catches a missing or extra name but not two swapped ones.
constexpr std::string_view kNames[] = {
    "",    "A",         "B",          "C",           "D",         "E",          "F",        "G",
    "H",   "I",         "J",          "K",           "L",         "M",          "N",        "O",
    "P",   "Q",         "R",          "S",           "T",         "U",          "V",        "W",
    "X",   "Y",         "Z",          "0",           "1",         "2",          "3",        "4",
    "5",   "6",         "7",          "8",           "9",         "Space",      "Escape",   "Return",
    "Tab", "Backspace", "Left Shift", "Right Shift", "Left Ctrl", "Right Ctrl", "Left Alt", "Right Alt",
    "Up",  "Down",      "Left",       "Right",       "F1",        "F2",         "F3",       "F4",
    "F5",  "F6",        "F7",         "F8",          "F9",        "F10",        "F11",      "F12",
};
static_assert(std::size(kNames) == static_cast<std::size_t>(Key::Count));
}  // namespace

Key KeyFromName(std::string_view name) {
    for (std::size_t i = 1; i < std::size(kNames); ++i)
        if (kNames[i] == name) return static_cast<Key>(i);
    return Key::Unknown;
}

std::string_view KeyName(Key key) {
    auto i = static_cast<std::size_t>(key);
    return i < std::size(kNames) ? kNames[i] : "";
}

void Input::SetKey(Key key, bool down) {
    if (key != Key::Unknown && key != Key::Count) mRaw.keys[Index(key)] = down;
}

void Input::SetMouseButton(int button, bool down) {
    if (button < 0 || button >= 3) return;
    // Recorded only on the change from up to down, so repeated down reports do not move it. It
    // takes the last position set, so the position has to be reported before the button.
    if (button == 0 && down && !mRaw.mouseButtons[0]) mRaw.mouseDownPosition = mRaw.mousePosition;
    mRaw.mouseButtons[std::size_t(button)] = down;
}

// Drops held keys and buttons so that none stays stuck if its release is never reported here.
// Pads, fingers and virtual buttons keep their state.
void Input::LoseFocus() {
    mRaw.keys = {};
    mRaw.mouseButtons = {};
    mRaw.focused = false;
}

void Input::SetMousePosition(Vec2 position) { mRaw.mousePosition = position; }
void Input::AddMouseMotion(Vec2 pixels) { mRaw.mouseMotion += pixels; }

void Input::TouchDown(int fingerId, Vec2 position) {
    for (auto& t : mRaw.fingers)
        if (t.fingerId == fingerId) {
            t = {fingerId, position, position, true, false};
            return;
        }
    mRaw.fingers.push_back({fingerId, position, position, true, false});
}

void Input::TouchMove(int fingerId, Vec2 position) {
    for (auto& t : mRaw.fingers)
        if (t.fingerId == fingerId && t.down) t.position = position;
}

void Input::TouchUp(int fingerId) {
    // The entry stays in the list until BeginFrame has shown it; erasing it here would lose a tap
    // that fits between two frames.
    for (auto& t : mRaw.fingers)
        if (t.fingerId == fingerId) t.down = false;
}

void Input::SetVirtualButton(std::string_view name, bool down) {
    for (auto& v : mVirtual)
        if (v.name == name) {
            v.raw = down;
            return;
        }
    mVirtual.push_back({std::string(name), false, false, down});
}

void Input::SetPad(int slot, const GamepadState& state) {
    if (slot < 0 || slot >= kMaxPads) return;
    mRaw.pads[std::size_t(slot)] = state;
    if (!state.connected) mRaw.pads[std::size_t(slot)] = {};
}

const GamepadState& Input::RawPad(int slot) const {
    static const GamepadState kNone{};
    return slot >= 0 && slot < kMaxPads ? mRaw.pads[std::size_t(slot)] : kNone;
}

bool Input::AnyPadConnected() const {
    return std::any_of(mRaw.pads.begin(), mRaw.pads.end(), [](const GamepadState& p) { return p.connected; });
}

// World and bindings survive because they are copied out before the whole object is replaced.
// Virtual buttons, touches and a rumble not yet taken are dropped.
void Input::Clear() {
    World* world = mWorld;
    Bindings bindings = mBindings;
    *this = Input{};
    mWorld = world;
    mBindings = bindings;
}

// Holds a single request: a newer one replaces one not yet taken, and TakeRumble hands each out
// once.
void Input::Rumble(float low, float high, double seconds) {
    mRumble = {std::clamp(low, 0.0f, 1.0f), std::clamp(high, 0.0f, 1.0f), std::max(seconds, 0.0)};
    mRumblePending = true;
}

bool Input::TakeRumble(RumbleRequest& out) {
    if (!mRumblePending) return false;
    mRumblePending = false;
    out = mRumble;
    return true;
}

// Meant to run once per frame, after the events and before the queries. A second run would make
// fresh presses look old and leave the mouse motion at zero.
void Input::BeginFrame() {
    // A claim counts in the frame after it was made and lapses unless it is made again.
    mPlaying = mClaim;
    mClaim = false;
    mPadPrev = mPad;
    mPad = {};
    // Connected pads merge into one: a button is held if any pad holds it, and an axis takes the
    // value furthest from zero, so -0.8 and 0.5 give -0.8.
    for (const GamepadState& raw : mRaw.pads) {
        if (!raw.connected) continue;
        mPad.connected = true;
        for (std::size_t b = 0; b < GamepadState::kButtons; ++b) mPad.buttons[b] = mPad.buttons[b] || raw.buttons[b];
        for (std::size_t a = 0; a < GamepadState::kAxes; ++a)
            if (std::abs(raw.axes[a]) > std::abs(mPad.axes[a])) mPad.axes[a] = raw.axes[a];
    }
    mFocusBefore = mFocusNow;
    mFocusNow = mRaw.focused;
    mPrevHeld = mHeld;
    mHeld = mRaw.keys;
    mMousePrev = mMouseHeld;
    mMouseHeld = mRaw.mouseButtons;
    if (mMouseHeld[0] && !mMousePrev[0]) mMouseDownPosition = mRaw.mouseDownPosition;
    mMotion = mRaw.mouseMotion;
    // Motion adds up over the events between frames, so it restarts here or it would be counted
    // again.
    mRaw.mouseMotion = {};
    for (auto& v : mVirtual) {
        v.prev = v.held;
        v.held = v.raw;
    }

    // Touches that ended last frame are gone; the rest move on a phase.
    std::erase_if(mTouches, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    // A touch whose raw state is gone (it went down and up between two frames) ends now.
    for (auto& t : mTouches) {
        bool known = std::any_of(mRaw.fingers.begin(), mRaw.fingers.end(),
                                 [&](const RawInput::Finger& r) { return r.fingerId == t.fingerId; });
        if (!known) {
            t.phase = TouchPhase::Ended;
            t.delta = {};
        }
    }
    for (auto& raw : mRaw.fingers) {
        auto it = std::find_if(mTouches.begin(), mTouches.end(),
                               [&](const Touch& t) { return t.fingerId == raw.fingerId; });
        if (it == mTouches.end()) {
            // A touch that went down and up between two frames still shows as begun once.
            mTouches.push_back(
                {raw.fingerId, raw.position, raw.position - raw.downPosition, raw.downPosition, TouchPhase::Began});
            // Lets the raw finger be erased at the end of this frame. Such a tap reads Began now,
            // Ended next frame when its raw entry is not found, and is removed the frame after.
            if (!raw.down) raw.seen = true;
            mTouchSeen = true;
            continue;
        }
        // Must come before the position is overwritten, or the delta would be zero.
        it->delta = raw.position - it->position;
        it->position = raw.position;
        if (!raw.down) {
            it->phase = TouchPhase::Ended;
            raw.seen = true;
        } else {
            it->phase = it->delta.SqrLength() > 0 ? TouchPhase::Moved : TouchPhase::Stationary;
        }
    }
    std::erase_if(mRaw.fingers, [](const RawInput::Finger& t) { return !t.down && t.seen; });
}

namespace {

constexpr float kHalfWay = 0.5f;

// A stick with its dead zone taken out (the rest rescaled to 0..1), y up.
Vec2 Stick(const GamepadState& pad, int side) {
    const PadAxis x = side == 0 ? PadAxis::LeftX : PadAxis::RightX;
    const PadAxis y = side == 0 ? PadAxis::LeftY : PadAxis::RightY;
    Vec2 v{pad.Axis(x), -pad.Axis(y)};
    const float length = v.Length();
    // The dead zone is measured on the stick's length, not per axis, which keeps the direction.
    // Returning here also avoids dividing by zero for a centred stick.
    if (length <= Input::kStickDeadZone) return {};
    // The cap matters in the corners: a raw (1, 1) has length 1.41 and comes out as about (0.71,
    // 0.71).
    const float scaled = std::min((length - Input::kStickDeadZone) / (1 - Input::kStickDeadZone), 1.0f);
    return v * (scaled / length);
}

}  // namespace

bool Input::SourceHeld(const Source& s, bool before) const {
    const auto& keys = before ? mPrevHeld : mHeld;
    const auto& mouse = before ? mMousePrev : mMouseHeld;
    const GamepadState& pad = before ? mPadPrev : mPad;
    switch (s.kind) {
        case Source::Kind::Key: return s.code[0] < kKeys && keys[s.code[0]];
        case Source::Kind::MouseButton: return s.code[0] < 3 && mouse[s.code[0]];
        case Source::Kind::PadButton: return s.code[0] < GamepadState::kButtons && pad.buttons[s.code[0]];
        case Source::Kind::PadTrigger:
            return pad.Axis(s.code[0] == 0 ? PadAxis::LeftTrigger : PadAxis::RightTrigger) > kHalfWay;
        case Source::Kind::PadStickDirection: {
            const PadAxis x = s.code[0] == 0 ? PadAxis::LeftX : PadAxis::RightX;
            const PadAxis y = s.code[0] == 0 ? PadAxis::LeftY : PadAxis::RightY;
            switch (s.code[1]) {
                // The snapshot keeps y down, so up is the negative side. The dead zone is not
                // applied here, as half way is the threshold.
                case 0: return pad.Axis(y) < -kHalfWay;
                case 1: return pad.Axis(y) > kHalfWay;
                case 2: return pad.Axis(x) < -kHalfWay;
                default: return pad.Axis(x) > kHalfWay;
            }
        }
        // Four-key, mouse motion and whole-stick sources give a direction and never count as held.
        default: return false;
    }
}

bool Input::GetAction(Action a) const {
    // ActionFromName gives Count for an unknown name, which would index past the bindings table.
    if (a >= Action::Count) return false;
    for (const Source& s : mBindings.Of(a))
        if (SourceHeld(s, false)) return true;
    return false;
}

// An action was held if any of its sources was, so pressing a second source while the first is
// down is no new press.
bool Input::HeldBefore(Action a) const {
    if (a >= Action::Count) return false;
    for (const Source& s : mBindings.Of(a))
        if (SourceHeld(s, true)) return true;
    return false;
}

Vec2 Input::SourceVector(const Source& s, Action a) const {
    switch (s.kind) {
        case Source::Kind::Keys4: {
            // The codes run up, left, down, right. Opposite keys cancel out, and up with right
            // gives (1, 1).
            auto held = [&](int i) { return s.code[std::size_t(i)] < kKeys && mHeld[s.code[std::size_t(i)]]; };
            return {float(held(3)) - float(held(1)), float(held(0)) - float(held(2))};
        }
        case Source::Kind::MouseMotion: return {mMotion.x * mouseLookScale.x, -mMotion.y * mouseLookScale.y};
        case Source::Kind::PadStick: {
            Vec2 v = Stick(mPad, s.code[0]);
            if (a != Action::Look) return v;
            // A stick gives a speed and the mouse a distance, so the stick is multiplied by the
            // frame time to add up with mouse pixels. Without a world a 60 Hz frame is assumed.
            const double dt = mWorld ? mWorld->RealFrameTime() : 1.0 / 60.0;
            v = v * (kStickLookPixels * float(dt));
            return {v.x * stickLookScale.x, v.y * stickLookScale.y};
        }
        default: return {};
    }
}

Vec2 Input::ActionVector(Action a) const {
    if (a >= Action::Count) return {};
    Vec2 v;
    for (const Source& s : mBindings.Of(a)) v += SourceVector(s, a);
    // Keys and stick both pushed right would add up to 2. The limit is per axis, so a diagonal
    // from keys stays (1, 1), longer than 1. Look is a distance and has no limit.
    if (a == Action::Move) v = {std::clamp(v.x, -1.0f, 1.0f), std::clamp(v.y, -1.0f, 1.0f)};
    return v;
}

// Makes the previous state equal the current one: the sources still read as held but not as newly
// pressed, until released and pressed again. Other actions on the same source are affected too,
// and a pad source copies the whole pad.
void Input::Consume(Action a) {
    if (a >= Action::Count) return;
    for (const Source& s : mBindings.Of(a)) {
        switch (s.kind) {
            case Source::Kind::Key:
                if (s.code[0] < kKeys) mPrevHeld[s.code[0]] = mHeld[s.code[0]];
                break;
            case Source::Kind::MouseButton:
                if (s.code[0] < 3) mMousePrev[s.code[0]] = mMouseHeld[s.code[0]];
                break;
            case Source::Kind::PadButton:
            case Source::Kind::PadTrigger:
            case Source::Kind::PadStickDirection: mPadPrev = mPad; break;
            default: break;
        }
    }
}

// Covers the left button whatever it is bound to, and drops the frame's motion so that it does not
// turn the view.
void Input::ConsumeMousePress() {
    mMousePrev[0] = mMouseHeld[0];
    mMotion = {};
}

// The pointer is good only until SetVirtualButton adds a name, which may move the list. A name
// never set gives null, which the callers read as not held.
const Input::Virtual* Input::FindVirtual(std::string_view name) const {
    for (auto& v : mVirtual)
        if (v.name == name) return &v;
    return nullptr;
}

bool Input::GetButton(std::string_view name) const {
    const Virtual* v = FindVirtual(name);
    return v && v->held;
}

bool Input::GetButtonDown(std::string_view name) const {
    const Virtual* v = FindVirtual(name);
    return v && v->held && !v->prev;
}

}  // namespace engine
