#pragma once
// Timed sequences: coroutines owned by a component. A sequence runs at once, inside the call that
// begins it, up to its first wait; `co_await Seconds(s)` then holds it for s seconds of game time.
#include <exception>
#include <utility>

#include "engine/core/Coroutine.h"

namespace engine {

class Sequence {
public:
    struct promise_type {
        double waitSeconds = 0;  // game time still to wait, set by the last co_await
        bool waitFrame = false;  // resume in the next frame whatever the time
        Sequence get_return_object() { return Sequence{co::coroutine_handle<promise_type>::from_promise(*this)}; }
        co::suspend_never initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : mHandle(h) {}
    Sequence(Sequence&& o) noexcept : mHandle(std::exchange(o.mHandle, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            Reset();
            mHandle = std::exchange(o.mHandle, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    bool Done() const { return !mHandle || mHandle.done(); }
    Handle Release() { return std::exchange(mHandle, {}); }

private:
    void Reset() {
        if (mHandle) mHandle.destroy();
        mHandle = {};
    }
    Handle mHandle;
};

// Waits the given seconds of game time (scaled by the time scale; holds while it is 0).
struct Seconds {
    double seconds;
    explicit Seconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        h.promise().waitSeconds = seconds;
        h.promise().waitFrame = false;
    }
    void await_resume() const noexcept {}
};

// Waits until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        h.promise().waitSeconds = 0;
        h.promise().waitFrame = true;
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
