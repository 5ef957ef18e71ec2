/*
 * Names the fields of the animation data for loading and saving, checks that a set of parameters,
 * states and transitions holds together, and samples keyed tracks at a given time. The check works
 * on pointer lists that can join several sources, so its errors name things by state, transition
 * and key. Rotation tracks can be prepared once into quaternions; sampling uses these where they
 * still match the keys and otherwise converts the angles anew, so preparing affects speed, not
 * whether a track can be played.
 */
#include "engine/anim/AnimController.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Both name tables follow the order of their enumerators, so a name's position equals the enum's
// value.
constexpr const char* kParameterKinds[] = {"Bool", "Trigger"};
constexpr const char* kConditionModes[] = {"If", "IfNot"};

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Equal times pass and make a jump: with keys at 0, 1, 1 and 2 s, SampleKeys gives the second key
// at 1 s and starts from the third just after.
bool CheckKeys(const std::vector<AnimKey>& keys, const std::string& where, std::string& at, std::string& error) {
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (keys[k].time < 0 || (k > 0 && keys[k].time < keys[k - 1].time)) {
            at = where + "[" + std::to_string(k) + "].time";
            error = "keys must go forward in time from 0";
            return false;
        }
    }
    return true;
}

// Reports the first fault found, with its key path relative to the state; CheckLists puts the
// state's name in front.
bool CheckState(const AnimState& s, std::string& at, std::string& error) {
    if (s.length < 0 || s.speed < 0) {
        at = s.length < 0 ? "length" : "speed";
        error = "must not be below 0";
        return false;
    }
    for (std::size_t t = 0; t < s.tracks.size(); ++t) {
        const AnimTrack& track = s.tracks[t];
        const std::string where = "tracks[" + std::to_string(t) + "]";
        if (track.part.empty()) {
            at = where + ".part";
            error = "a track needs the name of a part";
            return false;
        }
        if (!CheckKeys(track.position, where + ".position", at, error)) return false;
        if (!CheckKeys(track.rotation, where + ".rotation", at, error)) return false;
    }
    return true;
}

}  // namespace

void AnimParameter::Describe(Fields& f) {
    f.Designer("name", name);
    f.Designer("kind", kind, kParameterKinds);
    f.Designer("value", value);
}

void AnimKey::Describe(Fields& f) {
    f.Designer("time", time);
    f.Designer("value", value);
}

void AnimTrack::Describe(Fields& f) {
    f.Designer("part", part);
    f.Designer("position", position);
    f.Designer("rotation", rotation);
}

void AnimState::Describe(Fields& f) {
    f.Designer("name", name);
    f.Designer("length", length);
    f.Designer("speed", speed);
    f.Designer("loop", loop);
    f.Designer("events", events);
    f.Designer("tracks", tracks);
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

void AnimController::Describe(Fields& f) {
    f.Designer("parameters", parameters);
    f.Designer("states", states);
    f.Designer("transitions", transitions);
    f.Designer("defaultState", defaultState);
}

// Appends pointers, not copies, so an entry is valid only while its source vector lives and keeps
// its storage. Calls add up, and the order of the calls decides the indices.
void AnimLists::Add(const std::vector<AnimParameter>& p, const std::vector<AnimState>& s,
                    const std::vector<AnimTransition>& t) {
    for (auto& x : p) parameters.push_back(&x);
    for (auto& x : s) states.push_back(&x);
    for (auto& x : t) transitions.push_back(&x);
}

// Gives the first match, which CheckLists relies on to find repeated names.
int AnimLists::State(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i]->name == name) return static_cast<int>(i);
    return -1;
}

int AnimLists::Parameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i]->name == name) return static_cast<int>(i);
    return -1;
}

bool CheckLists(const AnimLists& lists, const std::string& defaultState, std::string& where, std::string& error) {
    for (std::size_t i = 0; i < lists.parameters.size(); ++i) {
        const std::string& name = lists.parameters[i]->name;
        // A repeated name finds its first place instead of its own: with "Aim" at 0 and 2, the
        // lookup at 2 gives 0, which differs. As the lists are joined, this also catches a name
        // used by both sources.
        if (!name.empty() && lists.Parameter(name) == int(i)) continue;
        where = "parameter " + Quoted(name);
        error = name.empty() ? "a parameter needs a name" : "named twice";
        return false;
    }
    for (std::size_t i = 0; i < lists.states.size(); ++i) {
        const AnimState& s = *lists.states[i];
        // "Any" is refused as a state's name because a transition's from field uses it for all
        // states.
        if (s.name.empty() || s.name == "Any" || lists.State(s.name) != int(i)) {
            where = "state " + Quoted(s.name);
            error = s.name.empty()    ? "a state needs a name"
                    : s.name == "Any" ? "\"Any\" stands for every state"
                                      : "named twice";
            return false;
        }
        std::string at;
        if (!CheckState(s, at, error)) {
            where = "state " + Quoted(s.name) + ": key " + Quoted(at);
            return false;
        }
    }
    // An empty default is accepted here; the animator then starts in its first state.
    if (!defaultState.empty() && lists.State(defaultState) < 0) {
        where = "key \"defaultState\"";
        error = "no state named " + Quoted(defaultState);
        return false;
    }
    for (const AnimTransition* t : lists.transitions) {
        const std::string name = "transition " + Quoted(t->from) + " -> " + Quoted(t->to);
        if (t->from != "Any" && lists.State(t->from) < 0) {
            where = name + ": key \"from\"";
            error = "no state named " + Quoted(t->from);
            return false;
        }
        // "Any" gets no exception as a target: no state may carry that name, so the lookup fails.
        if (lists.State(t->to) < 0) {
            where = name + ": key \"to\"";
            error = "no state named " + Quoted(t->to);
            return false;
        }
        for (std::size_t c = 0; c < t->conditions.size(); ++c) {
            if (lists.Parameter(t->conditions[c].parameter) >= 0) continue;
            where = name + ": key \"conditions[" + std::to_string(c) + "].parameter\"";
            error = "no parameter named " + Quoted(t->conditions[c].parameter);
            return false;
        }
        if (t->duration < 0) {
            where = name + ": key \"duration\"";
            error = "must not be below 0";
            return false;
        }
    }
    return true;
}

// Looks for the first key at or after the time and interpolates from the key before it. With keys
// at 1 s and 3 s, time 1.5 lies (1.5 - 1) / 2 = 0.25 of the way.
Vec3 SampleKeys(const std::vector<AnimKey>& keys, float time, Vec3 rest) {
    if (keys.empty()) return rest;
    if (time <= keys.front().time) return keys.front().value;
    for (std::size_t k = 1; k < keys.size(); ++k) {
        const AnimKey& b = keys[k];
        if (time > b.time) continue;
        const AnimKey& a = keys[k - 1];
        const float span = b.time - a.time;
        return span > 0 ? Lerp(a.value, b.value, (time - a.time) / span) : b.value;
    }
    return keys.back().value;
}

void AnimTrack::Prepare() {
    // Starts from blank spans, one per key. The last key has no span after it but still needs its
    // quaternion, as the end of the span before and for times past it.
    spans.assign(rotation.size(), {});
    for (std::size_t k = 0; k < rotation.size(); ++k) {
        spans[k].euler = rotation[k].value;
        spans[k].rotation = Quat::Euler(rotation[k].value);
    }
    for (std::size_t k = 0; k + 1 < rotation.size(); ++k) {
        const Vec3 d = rotation[k + 1].value - rotation[k].value;
        // Counts the angles that differ. From (0, 10, 0) to (0, 100, 0) one changes by 90 degrees,
        // so a slerp will do; from (0, 0, 0) to (0, 350, 0) the turn is too large and the angles
        // are interpolated instead.
        const int changed = (d.x != 0) + (d.y != 0) + (d.z != 0);
        const float turn = std::max({std::abs(d.x), std::abs(d.y), std::abs(d.z)});
        // About one axis the two keys differ by a turn about a fixed axis, which a slerp
        // spreads evenly, as the angles do; past 180 degrees a slerp would take the short way.
        AnimRotationSpan& s = spans[k];
        s.exact = changed <= 1 && turn < 179.0f;
        if (!s.exact) continue;
        float dot = Dot(s.rotation, spans[k + 1].rotation);
        if (dot < 0) {  // same turn, other sign: keep the next key's sign as the slerp's
            // The next pass starts from this turned key, so the sign carries on along the track.
            spans[k + 1].rotation = {-spans[k + 1].rotation.x, -spans[k + 1].rotation.y, -spans[k + 1].rotation.z,
                                     -spans[k + 1].rotation.w};
            dot = -dot;
        }
        // The dot product is the cosine of half the turn: 90 degrees give about 0.707 and a theta
        // of about 0.785. Rounding can push it just over 1, where an arc cosine has no value,
        // hence the min.
        s.theta = engine::Acos(std::min(dot, 1.0f));
        const float sine = engine::Sin(s.theta);
        // A tiny sine would blow up the division; 0 tells SampleRotation to use linear weights.
        s.invSinTheta = sine > 1e-4f ? 1.0f / sine : 0.0f;
    }
}

void PrepareStates(std::vector<AnimState>& states) {
    for (auto& s : states)
        for (auto& t : s.tracks) t.Prepare();
}

// Follows the same key search as SampleKeys, so both agree on which span a time belongs to.
Quat SampleRotation(const AnimTrack& track, float time) {
    const std::vector<AnimKey>& keys = track.rotation;
    if (keys.empty()) return {};
    // The counts differ when the track was never prepared or keys were added or removed since.
    const bool ready = track.spans.size() == keys.size();
    // Compares the angles stored by Prepare with the key's present ones, so an edited key is
    // converted anew instead of playing its old rotation.
    auto fresh = [&](std::size_t k) { return ready && track.spans[k].euler == keys[k].value; };
    if (time <= keys.front().time) return fresh(0) ? track.spans[0].rotation : Quat::Euler(keys.front().value);
    for (std::size_t k = 1; k < keys.size(); ++k) {
        const AnimKey& b = keys[k];
        if (time > b.time) continue;
        const AnimKey& a = keys[k - 1];
        const float span = b.time - a.time;
        if (!(span > 0)) return fresh(k) ? track.spans[k].rotation : Quat::Euler(b.value);
        const float t = (time - a.time) / span;
        const AnimRotationSpan& s = track.spans[ready ? k - 1 : 0];
        // The general way: interpolate the angles, then convert. Halfway from heading 0 to 350
        // this gives 175, where a slerp would go 5 degrees the other way.
        if (!fresh(k - 1) || !fresh(k) || !s.exact) return Quat::Euler(Lerp(a.value, b.value, t));
        const Quat& qa = s.rotation;
        const Quat& qb = track.spans[k].rotation;
        // A key made ready before may have had its sign turned: the same rotation either way.
        const float sign = Dot(qa, qb) < 0 ? -1.0f : 1.0f;
        float wa = 1 - t, wb = t * sign;
        // Slerp weights, with the division by the sine done in Prepare. For a 90 degree turn at t
        // = 0.5 both weights are about 0.383 * 1.414 = 0.541.
        if (s.invSinTheta > 0) {
            wa = engine::Sin((1 - t) * s.theta) * s.invSinTheta;
            wb = engine::Sin(t * s.theta) * s.invSinTheta * sign;
        }
        // Linear weights shorten the quaternion slightly, so the result is brought back to unit
        // length.
        return Quat{qa.x * wa + qb.x * wb, qa.y * wa + qb.y * wb, qa.z * wa + qb.z * wb, qa.w * wa + qb.w * wb}
            .Normalized();
    }
    return fresh(keys.size() - 1) ? track.spans.back().rotation : Quat::Euler(keys.back().value);
}

}  // namespace engine
