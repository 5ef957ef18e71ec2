#include "engine/core/Component.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

std::uint32_t typeindex::Next() {
    static std::atomic<std::uint32_t> last{0};
    return ++last;
}

Component::Component() : mSlot(HandleTable::Acquire(this)) {}

Component::~Component() {
    DestroySequences();
    HandleTable::Release(mSlot);
}

World& Component::GetWorld() const { return mObject->GetWorld(); }

void Component::SetEnabled(bool on) {
    if (mEnabled == on) return;
    mEnabled = on;
    if (!mObject || !mObject->Shown() || mRemoved) return;
    if (on && !mLive) {
        mLive = true;
        OnEnabled();
    } else if (!on && mLive) {
        mLive = false;
        OnDisabled();
    }
}

void Component::Begin(Sequence sequence, std::string name) {
    if (sequence.Done()) return;  // finished before its first wait
    Adopt(sequence.Release(), std::move(name));
}

void Component::Adopt(Sequence::Handle h, std::string name) {
    // A sequence cannot run on a hidden object: it ends at once.
    if (!mObject || !mObject->Shown() || mRemoved) {
        h.destroy();
        return;
    }
    Running r{h, std::move(name)};
    Schedule(r, GetWorld().WaitBase());
    // Begun while the frame's sequences are being advanced: it waits for the next frame's turn.
    if (GetWorld().TickingSequences()) r.notBeforeFrame = GetWorld().FrameCount() + 1;
    mSequences.push_back(std::move(r));
    GetWorld().ListSequences(*this);
}

void Component::Schedule(Running& r, double base) {
    World& w = GetWorld();
    auto& p = r.handle.promise();
    r.resumeAt = base + p.waitSeconds;
    r.waitFrame = p.waitFrame;
    r.notBeforeFrame = w.FrameCount() + (p.waitFrame ? 1 : 0);
}

void Component::Stop(std::string_view name) {
    for (auto& r : mSequences)
        if (r.name == name) r.stopped = true;
}

void Component::StopAll() {
    for (auto& r : mSequences) r.stopped = true;
}

bool Component::IsRunning(std::string_view name) const {
    return std::any_of(mSequences.begin(), mSequences.end(),
                       [&](const Running& r) { return r.name == name && !r.stopped; });
}

namespace {
Sequence DelayedCall(double seconds, std::function<void()> fn) {
    co_await Seconds(seconds);
    fn();
}
}  // namespace

void Component::CallLater(std::string name, double seconds, std::function<void()> fn) {
    Begin(DelayedCall(seconds, std::move(fn)), std::move(name));
}

void Component::TickSequences(double now, long frame) {
    constexpr double kEpsilon = 1e-6;
    // Index loop: a resumed sequence may begin others, which are appended.
    const std::size_t count = mSequences.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (mSequences[i].stopped || mRemoved) continue;
        Running& r = mSequences[i];
        if (r.notBeforeFrame > frame) continue;
        if (!r.waitFrame && r.resumeAt > now + kEpsilon) continue;
        Sequence::Handle h = r.handle;
        h.resume();
        // The vector may have grown during resume: take the entry again.
        Running& after = mSequences[i];
        if (h.done()) {
            after.stopped = true;
        } else if (!after.stopped) {
            // Waits in a row add up exactly: the next one counts from when the last was due.
            Schedule(after, after.waitFrame ? GetWorld().WaitBase() : after.resumeAt);
        }
    }
    std::erase_if(mSequences, [](Running& r) {
        if (!r.stopped) return false;
        r.handle.destroy();
        return true;
    });
}

void Component::DestroySequences() {
    for (auto& r : mSequences) r.handle.destroy();
    mSequences.clear();
}

}  // namespace engine
