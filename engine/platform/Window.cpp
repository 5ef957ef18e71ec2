/*
 * Owns the SDL window and its OpenGL context and turns SDL events into the engine's input. Open
 * has to succeed before the calls that use the window; PollEvents then drains the event queue,
 * translating keys, buttons and positions, and reads the pads last. Pointer and finger positions
 * arrive in window points and leave in the UI's reference pixels. Screenshot and replay keys only
 * raise flags, which the Take calls read and clear.
 */
#include "engine/platform/Window.h"

#include <SDL.h>

#include <array>

#include "engine/input/Input.h"
#include "engine/platform/Gamepad.h"
#include "engine/platform/Platform.h"
#include "engine/render/ScreenFit.h"

namespace engine {

namespace {

// Letters, 1 to 9 and F1 to F12 are mapped by their distance from the first of the run, so Key
// must list them in the same unbroken order. Scancodes name positions on the keyboard, so the
// layout the user has chosen does not matter.
Key KeyOf(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return Key(int(Key::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return Key(int(Key::Num1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12) return Key(int(Key::F1) + (s - SDL_SCANCODE_F1));
    switch (s) {
        // SDL places 0 after 9, so it cannot be part of the run from 1.
        case SDL_SCANCODE_0: return Key::Num0;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_RETURN: return Key::Return;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT: return Key::RightShift;
        case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
        case SDL_SCANCODE_RCTRL: return Key::RightCtrl;
        case SDL_SCANCODE_LALT: return Key::LeftAlt;
        case SDL_SCANCODE_RALT: return Key::RightAlt;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        default: return Key::Unknown;
    }
}

// Right is 1 and middle is 2, unlike SDL's own order; other buttons give -1.
int ButtonOf(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

}  // namespace

// Window's state. A non-null window is what counts as open, and the cursor flags start at SDL's
// defaults so that the setters can skip requests that change nothing.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool fullscreen = false;
    bool vsync = true;
    bool cursorVisible = true;
    bool cursorCaptured = false;
    Gamepads pads;
    // Performance counter reading taken when Open succeeds; Seconds counts from it.
    Uint64 start = 0;
    // SDL's finger ids are large numbers; the game sees small ones, reused once a finger lifts.
    struct Finger {
        SDL_FingerID sdl = 0;
        bool down = false;
    };
    std::array<Finger, 16> fingers{};

    // Gives a finger the lowest free number, or the one it already holds if it is reported down
    // twice. With 0 and 1 down, lifting 0 makes the next finger 0 again. Returns -1 when all 16
    // are taken.
    int FingerDown(SDL_FingerID f) {
        for (std::size_t i = 0; i < fingers.size(); ++i)
            if (fingers[i].down && fingers[i].sdl == f) return int(i);
        for (std::size_t i = 0; i < fingers.size(); ++i)
            if (!fingers[i].down) {
                fingers[i] = {f, true};
                return int(i);
            }
        return -1;
    }
    // -1 for a finger that holds no number, such as one that went down while all were taken or
    // while input was not fed.
    int FingerOf(SDL_FingerID f) const {
        for (std::size_t i = 0; i < fingers.size(); ++i)
            if (fingers[i].down && fingers[i].sdl == f) return int(i);
        return -1;
    }
    // Window points to the UI's reference pixels.
    Vec2 ToReference(float x, float y) const {
        int w, h, dw, dh;
        SDL_GetWindowSize(window, &w, &h);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        // On a high-density display the drawable has more pixels than the window has points: 800
        // points over 1600 pixels give a factor of 2, so x 100 becomes pixel 200 before the fit. A
        // window of size 0 uses 1 to avoid dividing by zero.
        float sx = w > 0 ? float(dw) / float(w) : 1, sy = h > 0 ? float(dh) / float(h) : 1;
        return ScreenFit::For(float(dw), float(dh)).ToReference({x * sx, y * sy});
    }
    // Where the pointer is, in reference pixels. Held for the look, it is unseen and SDL lets it
    // drift to wherever the motion took it; it counts as the window's middle (the crosshair)
    // then, so that a shot never lands on an on-screen button the player cannot see it over.
    Vec2 Pointer(float x, float y) const {
        if (!cursorCaptured) return ToReference(x, y);
        int w, h;
        SDL_GetWindowSize(window, &w, &h);
        return ToReference(float(w) * 0.5f, float(h) * 0.5f);
    }
};

namespace {

// The current context's OpenGL version as major * 10 + minor; 0 before 3.0, which cannot say.
int ContextVersion() {
    using GetIntegerv = void (*)(unsigned, int*);
    // Looked up through SDL, so the context must be current; creating one makes it so.
    auto get = reinterpret_cast<GetIntegerv>(SDL_GL_GetProcAddress("glGetIntegerv"));
    if (!get) return 0;
    constexpr unsigned kMajor = 0x821B, kMinor = 0x821C;  // GL_MAJOR_VERSION, GL_MINOR_VERSION
    // Contexts older than 3.0 do not know these two names and write nothing, so the zeros stay.
    int major = 0, minor = 0;
    get(kMajor, &major);
    get(kMinor, &minor);
    // 3.3 becomes 33 and 3.0 becomes 30.
    return major * 10 + minor;
}

}  // namespace

Window::Window() : mImpl(std::make_unique<Impl>()) {}

// Torn down in reverse order of creation. A failed Open has already shut video down and left the
// window null, so it is not shut down twice.
Window::~Window() {
    if (mImpl->context) SDL_GL_DeleteContext(mImpl->context);
    if (mImpl->window) {
        SDL_DestroyWindow(mImpl->window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

// Starts video, then the window, then the context, and undoes the earlier steps when one fails.
bool Window::Open(const WindowSettings& s, std::string& error) {
    // A touch is a touch: SDL must not also report it as a mouse press.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return false;
    }
    // A browser's WebGL 2 is OpenGL ES 3.0, which takes the same calls and, rewritten, the shaders.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    // These attributes apply to windows and contexts created afterwards, so they are set before
    // either exists.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, platform::kBrowser ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        platform::kBrowser ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // With high DPI allowed, the drawable can be larger than the window, which is why sizes in
    // pixels are asked for separately.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // This kind of fullscreen keeps the desktop's resolution instead of switching the display
    // mode.
    if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    mImpl->window = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width, s.height,
                                     flags);
    if (!mImpl->window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    mImpl->context = SDL_GL_CreateContext(mImpl->window);
    // A context can be created and still be older than asked for, so its real version is checked.
    // The version is only read when there is a context.
    if (!mImpl->context || ContextVersion() < (platform::kBrowser ? 30 : 33)) {
        // The message is built before the cleanup, whose SDL calls could replace the error text.
        error = mImpl->context ? "OpenGL 3.3 is not available"
                               : std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        if (mImpl->context) SDL_GL_DeleteContext(mImpl->context);
        SDL_DestroyWindow(mImpl->window);
        // Cleared so that IsOpen says false and the destructor does not free them again.
        mImpl->context = nullptr;
        mImpl->window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // A page draws in the browser's animation frames, paced by the display already.
    if (!platform::kBrowser) SDL_GL_SetSwapInterval(s.vsync ? 1 : 0);
    // In a browser Vsync reports false whatever was asked.
    mImpl->vsync = s.vsync && !platform::kBrowser;
    mImpl->fullscreen = s.fullscreen;
    mImpl->start = SDL_GetPerformanceCounter();
    return true;
}

bool Window::IsOpen() const { return mImpl->window != nullptr; }

std::string Window::Driver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

// Handles all waiting events. With feedInput false the input is left untouched, but quitting, the
// function keys and pads coming and going still work.
void Window::PollEvents(Input& input, bool feedInput) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Pads look first and consume only their own plug and unplug events.
        if (mImpl->pads.HandleEvent(e)) continue;
        switch (e.type) {
            case SDL_QUIT: mQuit = true; break;
            case SDL_WINDOWEVENT:
                // Keys held when the window loses focus would never see their release.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && feedInput) input.LoseFocus();
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && feedInput) input.SetFocused(true);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // A held key sends repeats; dropping them makes F11 toggle once per press and the
                // input see only real changes.
                if (e.key.repeat) break;
                bool down = e.type == SDL_KEYDOWN;
                // These keys act even when input is not fed, and otherwise still reach the game as
                // ordinary keys.
                if (down && e.key.keysym.scancode == SDL_SCANCODE_F11) ToggleFullscreen();
                if (down && e.key.keysym.scancode == SDL_SCANCODE_F12) mScreenshot = true;
                if (down && e.key.keysym.scancode == SDL_SCANCODE_F9) mReplaySave = true;
                if (feedInput) input.SetKey(KeyOf(e.key.keysym.scancode), down);
                break;
            }
            case SDL_MOUSEMOTION:
                // Mouse events that SDL makes up from touches are dropped here as well, or one
                // touch would count twice.
                if (!feedInput || e.motion.which == SDL_TOUCH_MOUSEID) break;
                input.SetMousePosition(mImpl->Pointer(float(e.motion.x), float(e.motion.y)));
                // The raw motion is passed on even while the cursor is captured and its position
                // stays pinned to the middle, so looking around still works.
                input.AddMouseMotion({float(e.motion.xrel), float(e.motion.yrel)});
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (!feedInput || e.button.which == SDL_TOUCH_MOUSEID) break;
                // The position goes in before the button, so the press lands where it happened
                // even if no motion event came first.
                input.SetMousePosition(mImpl->Pointer(float(e.button.x), float(e.button.y)));
                input.SetMouseButton(ButtonOf(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (!feedInput) break;
                int w, h;
                SDL_GetWindowSize(mImpl->window, &w, &h);
                // SDL gives finger positions as fractions of the window: 0.5 across 1280 points is
                // 640.
                Vec2 p = mImpl->ToReference(e.tfinger.x * float(w), e.tfinger.y * float(h));
                if (e.type == SDL_FINGERDOWN) {
                    int id = mImpl->FingerDown(e.tfinger.fingerId);
                    if (id >= 0) input.TouchDown(id, p);
                    break;
                }
                int id = mImpl->FingerOf(e.tfinger.fingerId);
                if (id < 0) break;
                if (e.type == SDL_FINGERMOTION) {
                    input.TouchMove(id, p);
                } else {
                    // A finger may lift away from its last reported place, so the touch is moved
                    // there before it ends.
                    input.TouchMove(id, p);
                    input.TouchUp(id);
                    // Only now may another finger take the number.
                    mImpl->fingers[std::size_t(id)].down = false;
                }
                break;
            }
            default: break;
        }
    }
    // Read after the queue is drained, so pads plugged in or out during this call are already
    // counted.
    if (feedInput && mImpl->pads.IsOpen()) mImpl->pads.Feed(input);
}

bool Window::OpenGamepads(const std::filesystem::path& mappingFile, std::string& error) {
    return mImpl->pads.Open(mappingFile, error);
}

Gamepads& Window::Pads() { return mImpl->pads; }

// SDL's relative mode hides the cursor and keeps motion coming past the window's edge. The flag
// also makes Pointer report the middle.
void Window::SetCursorCaptured(bool captured) {
    if (captured == mImpl->cursorCaptured) return;
    mImpl->cursorCaptured = captured;
    SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
}

// Reading clears the request, so one press gives one screenshot; several presses between two calls
// merge into one.
bool Window::TakeScreenshotRequest() {
    bool asked = mScreenshot;
    mScreenshot = false;
    return asked;
}

bool Window::TakeReplaySaveRequest() {
    bool asked = mReplaySave;
    mReplaySave = false;
    return asked;
}

void Window::ToggleFullscreen() { SetFullscreen(!mImpl->fullscreen); }

void Window::SetFullscreen(bool fullscreen) {
    if (fullscreen == mImpl->fullscreen) return;
    mImpl->fullscreen = fullscreen;
    SDL_SetWindowFullscreen(mImpl->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Window::Fullscreen() const { return mImpl->fullscreen; }

// Does nothing in a browser, which paces frames itself. Elsewhere the interval applies to the
// current OpenGL context.
void Window::SetVsync(bool vsync) {
    if (platform::kBrowser) return;
    mImpl->vsync = vsync;
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);
}

bool Window::Vsync() const { return mImpl->vsync; }

void Window::SetSize(int width, int height) {
    SDL_SetWindowSize(mImpl->window, width, height);
    // Growing or shrinking would leave the window off centre; in fullscreen there is nothing to
    // centre.
    if (!mImpl->fullscreen) SDL_SetWindowPosition(mImpl->window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void Window::SetCursorVisible(bool visible) {
    if (visible == mImpl->cursorVisible) return;
    mImpl->cursorVisible = visible;
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void Window::Present() { SDL_GL_SwapWindow(mImpl->window); }

void Window::MakeCurrent() {
    if (mImpl->window && mImpl->context) SDL_GL_MakeCurrent(mImpl->window, mImpl->context);
}

// In pixels, not window points, so it can exceed the width the window was given.
int Window::DrawableWidth() const {
    int w, h;
    SDL_GL_GetDrawableSize(mImpl->window, &w, &h);
    return w;
}

int Window::DrawableHeight() const {
    int w, h;
    SDL_GL_GetDrawableSize(mImpl->window, &w, &h);
    return h;
}

double Window::Seconds() const {
    // The ticks are subtracted as integers before the conversion, which keeps short spans exact
    // however large the counter is.
    return double(SDL_GetPerformanceCounter() - mImpl->start) / double(SDL_GetPerformanceFrequency());
}

int Window::RefreshRate() const {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(mImpl->window);
    // Falls back to 60 when the display cannot be found or does not state its rate, so callers
    // never get 0.
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return 60;
    return mode.refresh_rate;
}

void Window::Sleep(double seconds) {
    // Waits of a millisecond or less return at once. Longer ones drop the fraction, 0.0169 giving
    // 16 ms, though the system may still wake the thread later than asked.
    if (seconds > 0.001) SDL_Delay(Uint32(seconds * 1000));
}

}  // namespace engine
