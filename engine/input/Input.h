#pragma once
// Per-frame input state. Devices (the platform, a script) write the raw state between frames;
// BeginFrame() turns it into this frame's view: keys that went down, are held or went up, the
// named axes, the mouse, the touches and the virtual buttons.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/WorldModule.h"
#include "engine/math/Math.h"

namespace engine {

enum class Key : std::uint8_t {
    Unknown,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Space, Escape, Return, Tab, Backspace,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    Up, Down, Left, Right,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

// Keys by the names SDL gives them ("Escape", "Space", "E", "Left Shift"); Unknown otherwise.
Key KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

enum class TouchPhase { Began, Moved, Stationary, Ended };

// What the devices have set since the last frame, as BeginFrame() will take it: the keys, mouse
// buttons and pointer, this frame's raw motion, the fingers and the window's focus. A replay
// records it each frame and feeds it back; on-screen buttons are not in it (the game sets them).
struct RawInput {
    struct Finger {
        int fingerId = 0;
        Vec2 position;      // reference pixels, y down
        Vec2 downPosition;  // where it went down, same units
        bool down = false;
        bool seen = false;  // a frame has seen it lifted
    };
    std::array<bool, static_cast<std::size_t>(Key::Count)> keys{};
    std::array<bool, 3> mouseButtons{};
    Vec2 mousePosition;      // reference pixels
    Vec2 mouseMotion;        // raw pointer movement since the last frame, pixels
    Vec2 mouseDownPosition;  // where mouse button 0 went down, reference pixels
    std::vector<Finger> fingers;
    bool focused = true;     // the window has the keyboard's focus
};

struct Touch {
    int fingerId = 0;
    Vec2 position;      // reference-resolution pixels, y down
    Vec2 delta;         // movement since the last frame (since it went down, when it began), same units
    Vec2 downPosition;  // where the finger went down, same units: a press goes there even when
                        // the finger moved on before the frame that saw it begin
    TouchPhase phase = TouchPhase::Began;
};

class Input : public WorldModule {
public:
    // Read before every other module: the UI routes what it holds.
    int FrameOrder() const override { return -100; }
    // Raw device state, set between frames.
    void SetKey(Key key, bool down);
    void SetMouseButton(int button, bool down);
    void SetMousePosition(Vec2 position);
    void AddMouseMotion(Vec2 pixels);
    void TouchDown(int fingerId, Vec2 position);
    void TouchMove(int fingerId, Vec2 position);
    void TouchUp(int fingerId);
    void SetFocused(bool focused) { mRaw.focused = focused; }
    bool Focused() const { return mRaw.focused; }
    // The raw state the next BeginFrame() takes; a replay reads it, or sets it whole.
    const RawInput& Raw() const { return mRaw; }
    void SetRaw(const RawInput& raw) { mRaw = raw; }
    // On-screen or scripted virtual button ("Jump"), held while `down`.
    void SetVirtualButton(std::string_view name, bool down);
    // Forgets everything held (a scene-independent reset for tests).
    void Clear();

    // Start of a frame: edges against the previous frame, this frame's touches and motion.
    void BeginFrame() override;

    bool GetKeyDown(Key k) const { return mHeld[Index(k)] && !mPrevHeld[Index(k)]; }
    bool GetKey(Key k) const { return mHeld[Index(k)]; }
    bool GetKeyUp(Key k) const { return !mHeld[Index(k)] && mPrevHeld[Index(k)]; }
    // "Horizontal", "Vertical" from WASD and the arrows (-1 to 1); "Mouse X", "Mouse Y" from raw
    // pointer movement this frame (0.1 a pixel, y up). 0 for an unknown name.
    float GetAxis(std::string_view name) const;
    // A virtual button: "Jump" is Space or a held on-screen button of that name.
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    Vec2 MousePosition() const { return mRaw.mousePosition; }
    // Where mouse button 0 last went down, reference pixels: the pointer may have moved on since.
    Vec2 MouseDownPosition() const { return mMouseDownPosition; }
    bool GetMouseButton(int b) const { return b >= 0 && b < 3 && mMouseHeld[b]; }
    bool GetMouseButtonDown(int b) const { return b >= 0 && b < 3 && mMouseHeld[b] && !mMousePrev[b]; }
    bool GetMouseButtonUp(int b) const { return b >= 0 && b < 3 && !mMouseHeld[b] && mMousePrev[b]; }
    const std::vector<Touch>& Touches() const { return mTouches; }
    int TouchCount() const { return static_cast<int>(mTouches.size()); }

    bool cursorVisible = true;

private:
    static std::size_t Index(Key k) { return static_cast<std::size_t>(k); }
    struct Virtual { std::string name; bool held = false, prev = false, raw = false; };
    const Virtual* FindVirtual(std::string_view name) const;

    static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
    RawInput mRaw;
    std::array<bool, kKeys> mHeld{}, mPrevHeld{};
    std::array<bool, 3> mMouseHeld{}, mMousePrev{};
    Vec2 mMotion, mMouseDownPosition;
    std::vector<Touch> mTouches;
    std::vector<Virtual> mVirtual;
};

}  // namespace engine
