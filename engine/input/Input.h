#pragma once
// Per-frame input state. Devices (the platform, a script) write the raw state between frames;
// BeginFrame() turns it into this frame's view: keys that went down, are held or went up, the
// mouse, the touches, the gamepads, the actions that the bindings (Bindings.h) make of them all,
// and the virtual buttons that something (an on-screen button, a script) holds by name.
#include <array>
#include <tuple>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/WorldModule.h"
#include "engine/input/Bindings.h"
#include "engine/input/GamepadState.h"
#include "engine/math/Math.h"

namespace engine {

class World;

enum class Key : std::uint8_t {
    Unknown,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Space,
    Escape,
    Return,
    Tab,
    Backspace,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    LeftAlt,
    RightAlt,
    Up,
    Down,
    Left,
    Right,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

// Keys by the names SDL gives them ("Escape", "Space", "E", "Left Shift"); Unknown otherwise.
Key KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

enum class TouchPhase { Began, Moved, Stationary, Ended };

// What the devices have set since the last frame, as BeginFrame() will take it: the keys, mouse
// buttons and pointer, this frame's raw motion, the fingers, the gamepads (plugged in or not,
// their buttons and axes) and the window's focus. A replay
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
    std::array<GamepadState, 4> pads{};  // slot by slot; `connected` false: nothing plugged in
    bool focused = true;                 // the window has the keyboard's focus
};

struct Touch {
    int fingerId = 0;
    Vec2 position;      // reference-resolution pixels, y down
    Vec2 delta;         // movement since the last frame (since it went down, when it began), same units
    Vec2 downPosition;  // where the finger went down, same units: a press goes there even when
                        // the finger moved on before the frame that saw it begin
    TouchPhase phase = TouchPhase::Began;
};

// A request to shake the gamepads: motor strengths 0..1 for `seconds`.
struct RumbleRequest {
    float low = 0, high = 0;
    double seconds = 0;
};

class Input : public WorldModule {
public:
    static constexpr int kMaxPads = int(std::tuple_size_v<decltype(RawInput::pads)>);
    // Frame time for the sticks' look speed comes from the world when there is one.
    Input() = default;
    explicit Input(World& world) : mWorld(&world) {}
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
    // The window lost the keyboard's focus: what was held will never see its release, so it is
    // let go now.
    void LoseFocus();
    bool Focused() const { return mRaw.focused; }
    // The window lost its focus between the last frame and this one.
    bool FocusLost() const { return mFocusBefore && !mFocusNow; }
    // The raw state the next BeginFrame() takes; a replay reads it, or sets it whole.
    const RawInput& Raw() const { return mRaw; }
    void SetRaw(const RawInput& raw) { mRaw = raw; }
    // An on-screen or scripted virtual button of that name, held while `down`.
    void SetVirtualButton(std::string_view name, bool down);
    // Gamepad `slot` (0..kMaxPads-1) as it is now; a state with `connected` false unplugs it.
    void SetPad(int slot, const GamepadState& state);
    const GamepadState& RawPad(int slot) const;
    // Forgets everything held (a scene-independent reset for tests); the bindings stay.
    void Clear();

    Bindings& GetBindings() { return mBindings; }
    const Bindings& GetBindings() const { return mBindings; }
    void SetBindings(const Bindings& b) { mBindings = b; }

    // Start of a frame: edges against the previous frame, this frame's touches and motion.
    void BeginFrame() override;

    bool GetKeyDown(Key k) const { return mHeld[Index(k)] && !mPrevHeld[Index(k)]; }
    bool GetKey(Key k) const { return mHeld[Index(k)]; }
    bool GetKeyUp(Key k) const { return !mHeld[Index(k)] && mPrevHeld[Index(k)]; }
    // Actions through the bindings: held now, went down or up this frame.
    bool GetAction(Action a) const;
    bool GetActionDown(Action a) const { return GetAction(a) && !HeldBefore(a); }
    bool GetActionUp(Action a) const { return !GetAction(a) && HeldBefore(a); }
    // Move: -1..1 per axis, y forward. Look: this frame's turn in pixels, y up (the mouse's motion
    // plus the right stick at kStickLookPixels a second at full tilt).
    Vec2 ActionVector(Action a) const;
    static constexpr float kStickLookPixels = 600;
    // The look action's turn from the mouse and from a stick, each multiplied by these (the
    // player's look settings): x turns, y tilts; a negative y turns the tilt over.
    Vec2 mouseLookScale{1, 1}, stickLookScale{1, 1};
    static constexpr float kStickDeadZone = 0.2f;
    // Takes this frame's press of the action's sources away from every other reader (a menu
    // that used Escape to go back must not also pause the game with it).
    void Consume(Action a);
    // Takes this frame's press of mouse button 0 and the mouse's motion away from the actions
    // (fire, look): the press went to an on-screen button.
    void ConsumeMousePress();
    // A virtual button that SetVirtualButton named: held now, went down this frame. A name
    // nothing set is never held. The actions' devices are not among them.
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    Vec2 MousePosition() const { return mRaw.mousePosition; }
    // The mouse's movement this frame, window pixels.
    Vec2 MouseMotion() const { return mMotion; }
    // Where mouse button 0 last went down, reference pixels: the pointer may have moved on since.
    Vec2 MouseDownPosition() const { return mMouseDownPosition; }
    bool GetMouseButton(int b) const { return b >= 0 && b < 3 && mMouseHeld[std::size_t(b)]; }
    bool GetMouseButtonDown(int b) const {
        return b >= 0 && b < 3 && mMouseHeld[std::size_t(b)] && !mMousePrev[std::size_t(b)];
    }
    bool GetMouseButtonUp(int b) const {
        return b >= 0 && b < 3 && !mMouseHeld[std::size_t(b)] && mMousePrev[std::size_t(b)];
    }
    const std::vector<Touch>& Touches() const { return mTouches; }
    int TouchCount() const { return static_cast<int>(mTouches.size()); }
    // A finger has touched the screen since the game started (the on-screen controls show fully).
    bool TouchSeen() const { return mTouchSeen; }
    // The gamepads merged: any pad's button, each axis from the pad that pushes it furthest.
    const GamepadState& Pad() const { return mPad; }
    bool AnyPadConnected() const;

    // Play has the devices: the player's controls call this every frame they steer. The cursor
    // is hidden and held in the window while play claims it, and shown everywhere else (menus,
    // pause, the end screens); the mouse's presses do not steer on-screen controls then.
    void ClaimPlay() { mClaim = true; }
    // Claimed in this frame so far (what the platform shows after the frame).
    bool PlayClaimed() const { return mClaim; }
    // Claimed in the last frame (what this frame's menus and pointer routing go by).
    bool Playing() const { return mPlaying; }
    bool CursorVisible() const { return !mClaim; }

    // Shakes the pads (a shot, a hit); the platform takes the request.
    void Rumble(float low, float high, double seconds);
    bool TakeRumble(RumbleRequest& out);

private:
    bool HeldBefore(Action a) const;
    bool SourceHeld(const Source& s, bool before) const;
    Vec2 SourceVector(const Source& s, Action a) const;
    static std::size_t Index(Key k) { return static_cast<std::size_t>(k); }
    struct Virtual {
        std::string name;
        bool held = false, prev = false, raw = false;
    };
    const Virtual* FindVirtual(std::string_view name) const;

    static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
    RawInput mRaw;
    std::array<bool, kKeys> mHeld{}, mPrevHeld{};
    std::array<bool, 3> mMouseHeld{}, mMousePrev{};
    Vec2 mMotion, mMouseDownPosition;
    std::vector<Touch> mTouches;
    std::vector<Virtual> mVirtual;
    World* mWorld = nullptr;
    Bindings mBindings;
    GamepadState mPad, mPadPrev;
    bool mTouchSeen = false;
    bool mFocusNow = true, mFocusBefore = true;
    bool mClaim = false, mPlaying = false;
    RumbleRequest mRumble;
    bool mRumblePending = false;
};

}  // namespace engine
