#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

Input& World::GetInput() { return Module<Input>(); }

namespace {
constexpr std::string_view kNames[] = {
    "",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S",
    "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Space", "Escape", "Return", "Tab", "Backspace",
    "Left Shift", "Right Shift", "Left Ctrl", "Right Ctrl", "Left Alt", "Right Alt",
    "Up", "Down", "Left", "Right",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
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
    if (button == 0 && down && !mRaw.mouseButtons[0]) mRaw.mouseDownPosition = mRaw.mousePosition;
    mRaw.mouseButtons[button] = down;
}

void Input::SetMousePosition(Vec2 position) { mRaw.mousePosition = position; }
void Input::AddMouseMotion(Vec2 pixels) { mRaw.mouseMotion += pixels; }

void Input::TouchDown(int fingerId, Vec2 position) {
    for (auto& t : mRaw.fingers)
        if (t.fingerId == fingerId) { t = {fingerId, position, position, true, false}; return; }
    mRaw.fingers.push_back({fingerId, position, position, true, false});
}

void Input::TouchMove(int fingerId, Vec2 position) {
    for (auto& t : mRaw.fingers)
        if (t.fingerId == fingerId && t.down) t.position = position;
}

void Input::TouchUp(int fingerId) {
    for (auto& t : mRaw.fingers)
        if (t.fingerId == fingerId) t.down = false;
}

void Input::SetVirtualButton(std::string_view name, bool down) {
    for (auto& v : mVirtual)
        if (v.name == name) { v.raw = down; return; }
    mVirtual.push_back({std::string(name), false, false, down});
}

void Input::Clear() { *this = Input{}; }

void Input::BeginFrame() {
    mPrevHeld = mHeld;
    mHeld = mRaw.keys;
    mMousePrev = mMouseHeld;
    mMouseHeld = mRaw.mouseButtons;
    if (mMouseHeld[0] && !mMousePrev[0]) mMouseDownPosition = mRaw.mouseDownPosition;
    mMotion = mRaw.mouseMotion;
    mRaw.mouseMotion = {};
    for (auto& v : mVirtual) { v.prev = v.held; v.held = v.raw; }

    // Touches that ended last frame are gone; the rest move on a phase.
    std::erase_if(mTouches, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    // A touch whose raw state is gone (it went down and up between two frames) ends now.
    for (auto& t : mTouches) {
        bool known = std::any_of(mRaw.fingers.begin(), mRaw.fingers.end(),
                                 [&](const RawInput::Finger& r) { return r.fingerId == t.fingerId; });
        if (!known) { t.phase = TouchPhase::Ended; t.delta = {}; }
    }
    for (auto& raw : mRaw.fingers) {
        auto it = std::find_if(mTouches.begin(), mTouches.end(),
                               [&](const Touch& t) { return t.fingerId == raw.fingerId; });
        if (it == mTouches.end()) {
            // A touch that went down and up between two frames still shows as begun once.
            mTouches.push_back({raw.fingerId, raw.position, raw.position - raw.downPosition, raw.downPosition,
                                TouchPhase::Began});
            if (!raw.down) raw.seen = true;
            continue;
        }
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

float Input::GetAxis(std::string_view name) const {
    auto pair = [&](Key neg1, Key neg2, Key pos1, Key pos2) {
        float v = 0;
        if (GetKey(pos1) || GetKey(pos2)) v += 1;
        if (GetKey(neg1) || GetKey(neg2)) v -= 1;
        return v;
    };
    if (name == "Horizontal") return pair(Key::A, Key::Left, Key::D, Key::Right);
    if (name == "Vertical") return pair(Key::S, Key::Down, Key::W, Key::Up);
    if (name == "Mouse X") return mMotion.x * 0.1f;
    if (name == "Mouse Y") return -mMotion.y * 0.1f;
    return 0;
}

const Input::Virtual* Input::FindVirtual(std::string_view name) const {
    for (auto& v : mVirtual)
        if (v.name == name) return &v;
    return nullptr;
}

bool Input::GetButton(std::string_view name) const {
    if (name == "Jump" && GetKey(Key::Space)) return true;
    const Virtual* v = FindVirtual(name);
    return v && v->held;
}

bool Input::GetButtonDown(std::string_view name) const {
    if (name == "Jump" && GetKeyDown(Key::Space)) return true;
    const Virtual* v = FindVirtual(name);
    return v && v->held && !v->prev;
}

}  // namespace engine
