#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

namespace {
constexpr const char* kParameterKinds[] = {"Bool", "Trigger"};
constexpr const char* kConditionModes[] = {"If", "IfNot"};
}  // namespace

void AnimParameter::Describe(Fields& f) {
    f.Designer("name", name);
    f.Designer("kind", kind, kParameterKinds);
    f.Designer("value", value);
}

void AnimState::Describe(Fields& f) {
    f.Designer("name", name);
    f.Designer("length", length);
    f.Designer("speed", speed);
    f.Designer("loop", loop);
    f.Designer("events", events);
}

void AnimCondition::Describe(Fields& f) {
    f.Designer("parameter", parameter);
    f.Designer("mode", mode, kConditionModes);
}

void AnimTransition::Describe(Fields& f) {
    f.Designer("from", from);
    f.Designer("to", to);
    f.Designer("conditions", conditions);
    f.Designer("hasExitTime", hasExitTime);
    f.Designer("exitTime", exitTime);
    f.Designer("duration", duration);
}

void Animator::Describe(Fields& f) {
    f.Designer("parameters", parameters);
    f.Designer("states", states);
    f.Designer("transitions", transitions);
    f.Designer("defaultState", defaultState);
    f.RunTime("state", state);
    f.RunTime("stateTime", stateTime);
    f.Operation<std::string>("Play", &Animator::Play);
}

void Animator::OnCreate() {
    if (states.empty()) return;
    Enter(defaultState.empty() ? std::string_view(states.front().name) : std::string_view(defaultState));
}

bool Animator::Validate(std::string& field, std::string& error) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        for (std::size_t e = 0; e < states[i].events.size(); ++e)
            if (!states[i].events[e].Check(GetObject(), error)) {
                field = "states[" + std::to_string(i) + "].events[" + std::to_string(e) + "].operation";
                return false;
            }
    return true;
}

void Animator::OnBegin() {
    for (auto& s : states)
        for (auto& e : s.events) e.Bind(GetObject());
}

int Animator::ParameterId(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

void Animator::SetBool(int id, bool value) {
    if (id >= 0 && std::size_t(id) < parameters.size()) parameters[id].value = value;
}

void Animator::SetTrigger(int id) { SetBool(id, true); }
void Animator::ResetTrigger(int id) { SetBool(id, false); }

bool Animator::GetBool(int id) const {
    return id >= 0 && std::size_t(id) < parameters.size() && parameters[id].value;
}

void Animator::Play(std::string_view stateName) { Enter(stateName); }

const AnimState* Animator::Current() const {
    return mCurrent >= 0 && std::size_t(mCurrent) < states.size() ? &states[mCurrent] : nullptr;
}

void Animator::Enter(std::string_view name) {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name != name) continue;
        mCurrent = static_cast<int>(i);
        state = states[i].name;
        stateTime = 0;
        return;
    }
}

bool Animator::Holds(const AnimTransition& t, const AnimState& s) const {
    if (t.from != "Any" && t.from != s.name) return false;
    if (t.from == "Any" && t.to == s.name) return false;  // an any-state transition does not re-enter
    if (t.hasExitTime) {
        float normalised = s.length > 0 ? stateTime / s.length : 1.0f;
        if (normalised < t.exitTime) return false;
    }
    for (auto& c : t.conditions) {
        bool v = GetBool(ParameterId(c.parameter));
        if ((c.mode == ConditionMode::If) != v) return false;
    }
    return t.hasExitTime || !t.conditions.empty();
}

bool Animator::FireEvents(const AnimState& s, float from, float to) {
    if (s.events.empty() || s.length <= 0) return true;
    const int first = s.loop ? int(std::floor(from / s.length)) : 0;
    const int last = s.loop ? int(std::floor(to / s.length)) : 0;
    for (int round = first; round <= last; ++round) {
        for (auto& e : s.events) {
            float at = float(round) * s.length + e.time;
            bool crossed = (at > from || (from == 0 && at == 0)) && at <= to;
            if (!crossed) continue;
            e.Fire();
            if (Current() != &s) return false;  // an event moved the state on
        }
    }
    return true;
}

void Animator::OnFrame() {
    const AnimState* s = Current();
    if (!s) return;
    float before = stateTime;
    stateTime += static_cast<float>(GetWorld().FrameTime()) * s->speed;
    if (!s->loop && stateTime > s->length) stateTime = s->length;
    if (!FireEvents(*s, before, stateTime)) return;
    // The first transition whose conditions hold; triggers it used are taken.
    for (auto& t : transitions) {
        if (!Holds(t, *s)) continue;
        for (auto& c : t.conditions) {
            int id = ParameterId(c.parameter);
            if (id >= 0 && parameters[id].kind == ParameterKind::Trigger) parameters[id].value = false;
        }
        Enter(t.to);
        return;
    }
}

}  // namespace engine
