/*
 * Plays a state machine on an object: each frame advances the current state's time, fires the
 * events it crossed, takes at most one transition and writes the pose to the keyed parts. OnCreate
 * joins the controller's lists with the animator's own and turns names into indices; OnBegin then
 * binds events and finds parts, which needs those lists. Both the code that fires events and the
 * code that poses parts skip their work until that is done. State changes go through Enter, which
 * also records where a blend starts.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// The same value as a failed state lookup, so OnCreate has to compare the name with "Any" to tell
// the two apart.
constexpr int kAnyState = -1;

// Searches depth first: a child, then everything below it, then the next child. The first match in
// that order wins, and the starting object itself is not considered.
Object* FindBelow(const Object& o, std::string_view name) {
    for (Object* child : o.Children()) {
        if (child->name == name) return child;
        if (Object* found = FindBelow(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace

// A plain name may lie at any depth, but a path is followed one direct child at a time:
// "Body/Head" takes the child Body, then its child Head. A missing step ends the walk with null.
Object* FindPart(const Object& root, std::string_view part) {
    if (part.find('/') == std::string_view::npos) return FindBelow(root, part);
    Object* o = nullptr;
    for (const Object* at = &root; at && !part.empty(); at = o) {
        const std::size_t slash = part.find('/');
        o = at->Child(part.substr(0, slash));
        part = slash == std::string_view::npos ? std::string_view() : part.substr(slash + 1);
    }
    return o;
}

void Animator::Describe(Fields& f) {
    f.Designer("controller", controller);
    f.Designer("parameters", parameters);
    f.Designer("states", states);
    f.Designer("transitions", transitions);
    f.Designer("defaultState", defaultState);
    f.RunTime("state", state);
    f.RunTime("stateTime", stateTime);
    f.Operation<std::string>("Play", &Animator::Play);
}

AnimLists Animator::Lists() const {
    AnimLists lists;
    // The controller's entries go first, so a state index below the controller's state count is a
    // shared state and the rest, less that count, index the animator's own. Validate and
    // BindEvents depend on this order.
    if (controller.desc) lists.Add(controller.desc->parameters, controller.desc->states, controller.desc->transitions);
    lists.Add(parameters, states, transitions);
    return lists;
}

bool Animator::Validate(std::string& field, std::string& error) const {
    const AnimLists lists = Lists();
    const std::size_t shared = controller.desc ? controller.desc->states.size() : 0;
    // The animator's own default state wins over the controller's, here and in OnCreate.
    const std::string& fallback = controller.desc ? controller.desc->defaultState : defaultState;
    std::string where, why;
    if (!CheckLists(lists, defaultState.empty() ? fallback : defaultState, where, why)) {
        error = where + ": " + why;
        return false;
    }
    // What a controller's state lacks here is reported against the controller field.
    auto at = [&](std::size_t i, const std::string& inlineField, const std::string& key) {
        if (i < shared) {
            field = "controller";
            return controller.path + ": state \"" + lists.states[i]->name + "\": " + key + ": ";
        }
        // With 3 controller states, index 4 is the animator's own states[1].
        field = "states[" + std::to_string(i - shared) + "]." + inlineField;
        return "state \"" + lists.states[i]->name + "\": ";
    };
    for (std::size_t i = 0; i < lists.states.size(); ++i) {
        const AnimState& s = *lists.states[i];
        for (std::size_t e = 0; e < s.events.size(); ++e) {
            if (s.events[e].Check(GetObject(), why)) continue;
            const std::string key = "events[" + std::to_string(e) + "]";
            // Called for the animator's own states too, because it also sets the field; only the
            // returned prefix goes unused for them.
            const std::string prefix = at(i, key + ".operation", key);
            error = i < shared ? prefix + why : why;
            return false;
        }
        for (std::size_t t = 0; t < s.tracks.size(); ++t) {
            if (FindPart(GetObject(), s.tracks[t].part)) continue;
            const std::string key = "tracks[" + std::to_string(t) + "]";
            error = at(i, key + ".part", key) + "no part \"" + s.tracks[t].part + "\" below \"" + GetObject().Path() +
                    "\"";
            return false;
        }
    }
    return true;
}

void Animator::OnCreate() {
    // Only the animator's own states are prepared here; the controller's are shared and const.
    PrepareStates(states);
    mLists = Lists();
    mShared = controller.desc ? controller.desc->states.size() : 0;
    // A controller's parameters join the animator's own, which hold the values played with.
    if (controller.desc)
        for (auto& p : controller.desc->parameters)
            if (std::none_of(parameters.begin(), parameters.end(), [&](auto& own) { return own.name == p.name; }))
                parameters.push_back(p);
    // Done after the parameters are joined, so the ids found below index the complete list.
    mLinks.clear();
    mConditionIds.clear();
    for (const AnimTransition* t : mLists.transitions) {
        // The last value is where this link's condition ids will start: with 3 ids stored, a link
        // with two conditions owns ids 3 and 4. A link that is skipped adds none.
        Link link{t, t->from == "Any" ? kAnyState : mLists.State(t->from), mLists.State(t->to), mConditionIds.size()};
        if (link.to < 0 || (t->from != "Any" && link.from < 0)) continue;  // refused at load; set in code, ignored
        for (auto& c : t->conditions) mConditionIds.push_back(ParameterId(c.parameter));
        mLinks.push_back(link);
    }
    // Each state's transitions, any-state ones among them in list order: a frame looks only at
    // those that can leave the current state.
    mStateLinks.clear();
    // One entry more than there are states, so state i owns the range from entry i up to entry i +
    // 1. With Idle -> Walk as link 0 and Any -> Idle as link 1, the state links are 0, 1, 1 and
    // the offsets 0, 2, 3.
    mFirstLink.assign(mLists.states.size() + 1, 0);
    for (std::size_t i = 0; i < mLists.states.size(); ++i) {
        mFirstLink[i] = mStateLinks.size();
        for (std::size_t l = 0; l < mLinks.size(); ++l)
            if (mLinks[l].from == kAnyState || mLinks[l].from == int(i)) mStateLinks.push_back(l);
    }
    mFirstLink[mLists.states.size()] = mStateLinks.size();
    mCurrent = -1;
    if (mLists.states.empty()) return;
    const std::string& fallback = controller.desc ? controller.desc->defaultState : defaultState;
    const int start = mLists.State(defaultState.empty() ? fallback : defaultState);
    // An empty or unknown default falls back to the first state.
    Enter(start < 0 ? 0 : start, 0);
    if (mBegun) OnBegin();  // lists set again after the start
}

// Events are bound before the first pose, and parts are found before it because ApplyPose writes
// only to parts in the list.
void Animator::OnBegin() {
    mBegun = true;
    BindEvents();
    FindParts();
    ApplyPose();
}

void Animator::BindEvents() {
    const std::size_t shared = mShared;
    std::size_t sharedEvents = 0;
    for (std::size_t i = 0; i < shared; ++i) sharedEvents += mLists.states[i]->events.size();
    // Sized in full before pointers to its elements are taken below, since growing it later would
    // move them. The calls of shared events are kept per animator, as they are bound to this
    // object while the events belong to the controller.
    mSharedCalls.assign(sharedEvents, {});
    mEventCalls.clear();
    mFirstEvent.assign(mLists.states.size(), 0);
    std::size_t next = 0;
    for (std::size_t i = 0; i < mLists.states.size(); ++i) {
        mFirstEvent[i] = mEventCalls.size();
        if (i < shared) {
            for (auto& e : mLists.states[i]->events) {
                auto& calls = mSharedCalls[next++];
                BindOn(GetObject(), e.operation, ArgKind::None, true, calls);
                mEventCalls.push_back(&calls);
            }
            continue;
        }
        for (auto& e : states[i - shared].events) {
            e.Bind(GetObject());
            // Points into the animator's own states, so changing that list calls for binding
            // again.
            mEventCalls.push_back(&e.calls);
        }
    }
}

// Lists each keyed object once, however many tracks name it, and gives each track the index of its
// part, or -1 when none is found.
void Animator::FindParts() {
    mParts.clear();
    mTrackParts.clear();
    mFirstTrack.assign(mLists.states.size(), 0);
    for (std::size_t i = 0; i < mLists.states.size(); ++i) {
        mFirstTrack[i] = mTrackParts.size();
        for (auto& track : mLists.states[i]->tracks) {
            Object* o = FindPart(GetObject(), track.part);
            int index = -1;
            for (std::size_t p = 0; o && p < mParts.size() && index < 0; ++p)
                if (mParts[p].object.get() == o) index = static_cast<int>(p);
            if (o && index < 0) {
                Part part;
                part.object = o;
                // The transform the object has now becomes its rest pose, which a state that does
                // not key the part returns it to.
                part.restPosition = part.fromPosition = part.pose = o->localPosition;
                part.restRotation = part.fromRotation = part.poseRotation = o->localRotation;
                index = static_cast<int>(mParts.size());
                mParts.push_back(part);
            }
            mTrackParts.push_back(index);
        }
    }
    // Drops any blend under way, so the next pose applies in full.
    mBlendSeconds = mBlendTime = 0;
}

int Animator::ParameterId(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    // Not joined yet (a component created before this one asks): the index it will have.
    if (!controller.desc) return -1;
    // Counts as OnCreate will append: with own "Aim" and a controller listing Aim, Walk and
    // Attack, Aim is passed over, Walk gets 1 and Attack 2.
    int next = static_cast<int>(parameters.size());
    for (auto& p : controller.desc->parameters) {
        if (std::any_of(parameters.begin(), parameters.end(), [&](auto& own) { return own.name == p.name; })) continue;
        if (p.name == name) return next;
        ++next;
    }
    return -1;
}

// An id out of range is ignored, including the -1 that ParameterId gives for an unknown name, so
// callers need not test it.
void Animator::SetBool(int id, bool value) {
    if (id >= 0 && std::size_t(id) < parameters.size()) parameters[std::size_t(id)].value = value;
}

void Animator::SetTrigger(int id) { SetBool(id, true); }
void Animator::ResetTrigger(int id) { SetBool(id, false); }

bool Animator::GetBool(int id) const {
    return id >= 0 && std::size_t(id) < parameters.size() && parameters[std::size_t(id)].value;
}

// Jumps without a blend and starts the state over even if it is already playing. An unknown name
// changes nothing.
void Animator::Play(std::string_view stateName) {
    const int index = mLists.State(stateName);
    if (index >= 0) Enter(index, 0);
}

const AnimState* Animator::Current() const {
    return mCurrent >= 0 && std::size_t(mCurrent) < mLists.states.size() ? mLists.states[std::size_t(mCurrent)]
                                                                         : nullptr;
}

void Animator::Enter(int index, float blendSeconds) {
    mCurrent = index;
    state = mLists.states[std::size_t(index)]->name;
    stateTime = 0;
    // Lets FireEvents notice a change even when the same state is entered again, which comparing
    // indices would miss.
    ++mEntered;
    // The blend starts from the transforms as they stand, so a transition taken in the middle of
    // another blend does not make the parts jump.
    for (auto& p : mParts) {
        Object* o = p.object.get();
        p.fromPosition = o ? o->localPosition : p.restPosition;
        p.fromRotation = o ? o->localRotation : p.restRotation;
    }
    mBlendSeconds = blendSeconds;
    mBlendTime = 0;
}

bool Animator::Holds(const Link& t, const AnimState& s) const {
    if (t.from != kAnyState && t.from != mCurrent) return false;
    if (t.from == kAnyState && t.to == mCurrent) return false;  // an any-state transition does not re-enter
    if (t.def->hasExitTime) {
        // The state's time is not wrapped for loops, so an exit time of 2 means after two rounds.
        // A clip of length 0 counts as finished.
        float normalised = s.length > 0 ? stateTime / s.length : 1.0f;
        if (normalised < t.def->exitTime) return false;
    }
    for (std::size_t c = 0; c < t.def->conditions.size(); ++c) {
        bool v = GetBool(mConditionIds[t.firstCondition + c]);
        // If fails on false and IfNot fails on true.
        if ((t.def->conditions[c].mode == ConditionMode::If) != v) return false;
    }
    // A transition with neither an exit time nor a condition never fires.
    return t.def->hasExitTime || !t.def->conditions.empty();
}

// Fires the events after from and up to to, and returns false as soon as one has changed the
// state, so the caller stops working with the old one.
bool Animator::FireEvents(const AnimState& s, float from, float to) {
    if (s.events.empty() || s.length <= 0) return true;
    if (mFirstEvent.size() != mLists.states.size()) return true;  // not begun yet
    const std::size_t firstCall = mFirstEvent[std::size_t(mCurrent)];
    const int entered = mEntered;
    // A frame can span several rounds of a loop. With length 0.8, going from 0.7 to 0.9 covers
    // rounds 0 and 1, and an event at 0.05 fires in round 1, at 0.85.
    const int first = s.loop ? int(std::floor(from / s.length)) : 0;
    const int last = s.loop ? int(std::floor(to / s.length)) : 0;
    for (int round = first; round <= last; ++round) {
        for (std::size_t e = 0; e < s.events.size(); ++e) {
            float at = float(round) * s.length + s.events[e].time;
            // The start is excluded so that an event on a frame's end does not fire again in the
            // next frame; the exception lets an event at 0 fire when the state begins.
            bool crossed = (at > from || (from == 0 && at == 0)) && at <= to;
            if (!crossed) continue;
            for (auto& call : *mEventCalls[firstCall + e]) call();
            if (mEntered != entered) return false;  // an event moved the state on
        }
    }
    return true;
}

void Animator::OnFrame() {
    const AnimState* s = Current();
    if (!s) return;
    const float frameSeconds = static_cast<float>(GetWorld().FrameTime());
    // Blending runs on frame time and is not scaled by the state's speed.
    mBlendTime += frameSeconds;
    float before = stateTime;
    stateTime += frameSeconds * s->speed;
    // A clip that does not loop stays at its end, where before and after are equal and no event is
    // crossed again.
    if (!s->loop && stateTime > s->length) stateTime = s->length;
    if (FireEvents(*s, before, stateTime)) {
        // The first transition whose conditions hold; triggers it used are taken.
        const std::size_t current = std::size_t(mCurrent);
        // List order is priority: the first transition that holds is taken and the search ends. If
        // an event has already changed the state, none is tried this frame.
        for (std::size_t l = mFirstLink[current]; l < mFirstLink[current + 1]; ++l) {
            const Link& t = mLinks[mStateLinks[l]];
            if (!Holds(t, *s)) continue;
            for (std::size_t c = 0; c < t.def->conditions.size(); ++c) {
                const int id = mConditionIds[t.firstCondition + c];
                // Triggers the taken transition does not name stay set, ready for a later one.
                if (id >= 0 && parameters[std::size_t(id)].kind == ParameterKind::Trigger)
                    parameters[std::size_t(id)].value = false;
            }
            Enter(t.to, t.def->duration);
            break;
        }
    }
    ApplyPose();
}

void Animator::ApplyPose() {
    if (mParts.empty() || mFirstTrack.size() != mLists.states.size()) return;
    // Starting each time from the rest pose brings back parts that the current state does not key.
    for (auto& p : mParts) {
        p.pose = p.restPosition;
        p.poseRotation = p.restRotation;
    }
    if (const AnimState* s = Current()) {
        // Time 2.0 in a loop of length 0.8 samples at 0.4.
        const float t = s->loop && s->length > 0 ? std::fmod(stateTime, s->length) : std::fmin(stateTime, s->length);
        const std::size_t first = mFirstTrack[std::size_t(mCurrent)];
        for (std::size_t k = 0; k < s->tracks.size(); ++k) {
            const int index = mTrackParts[first + k];
            if (index < 0) continue;
            const AnimTrack& track = s->tracks[k];
            Part& p = mParts[std::size_t(index)];
            if (!track.position.empty()) p.pose = SampleKeys(track.position, t, p.restPosition);
            if (!track.rotation.empty()) p.poseRotation = SampleRotation(track, t);
        }
    }
    // With a blend of 0.2 s, 0.05 s after entering gives 0.25; no blend time gives 1, the full
    // pose at once.
    const float blend = mBlendSeconds > 0 ? Clamp01(mBlendTime / mBlendSeconds) : 1.0f;
    for (auto& p : mParts) {
        Object* o = p.object.get();
        if (!o) continue;
        // Blends from the transform stored on entry, not from last frame's result, so progress
        // follows the blend time whatever the frame rate.
        o->localPosition = Lerp(p.fromPosition, p.pose, blend);
        o->localRotation = blend >= 1 ? p.poseRotation : Slerp(p.fromRotation, p.poseRotation, blend);
    }
}

}  // namespace engine
