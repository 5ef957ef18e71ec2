#pragma once
// What an animation controller is made of: parameters, states with their clips (a length,
// events and tracks that key named parts) and transitions. An Animator holds them inline, or
// names a controller file (`AnimController`) read once and shared by every animator naming it.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Fields.h"

namespace engine {

enum class ParameterKind { Bool, Trigger };

struct AnimParameter {
    std::string name;
    ParameterKind kind = ParameterKind::Bool;
    bool value = false;  // start value; a trigger is set until a transition takes it
    void Describe(Fields& f);
};

// One key of a track: a value at a time of the clip.
struct AnimKey {
    float time = 0;  // seconds from the clip's start, at speed 1
    Vec3 value;      // a local position, or Euler degrees (pitch, heading, roll)
    void Describe(Fields& f);
};

// A rotation key made ready for playing: its quaternion, and for the span to the next key
// whether a slerp gives the same turn as the angles' interpolation (one angle changes, by less
// than 180 degrees), with that span's angle worked out once.
struct AnimRotationSpan {
    Vec3 euler;  // the key's value when made ready: a changed key is noticed
    Quat rotation;
    float theta = 0;        // half the turn to the next key, radians
    float invSinTheta = 0;  // 0: interpolate linearly (nearly no turn)
    bool exact = false;
};

// Keys of one part's local position and rotation, interpolated linearly between keys and held
// before the first and after the last. A part not keyed by a list keeps its rest value there.
struct AnimTrack {
    std::string part;  // a name below the animator's object, or a path ("Body/Head")
    std::vector<AnimKey> position;
    std::vector<AnimKey> rotation;        // Euler degrees, interpolated as angles (a key may turn past 180)
    std::vector<AnimRotationSpan> spans;  // not stored: made by Prepare, one per rotation key
    void Describe(Fields& f);
    // Works out the rotation keys' quaternions once, so that playing needs no angle conversion.
    void Prepare();
};

struct AnimState {
    std::string name;
    float length = 1;  // seconds of the clip at speed 1
    float speed = 1;
    bool loop = false;
    std::vector<ClipEvent> events;
    std::vector<AnimTrack> tracks{};
    void Describe(Fields& f);
};

enum class ConditionMode { If, IfNot };

struct AnimCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;  // If: true (or a set trigger); IfNot: false
    void Describe(Fields& f);
};

struct AnimTransition {
    std::string from;  // a state name, or "Any" for every state
    std::string to;
    std::vector<AnimCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // of the clip's length, 0..1 (and more for loops)
    float duration = 0;  // seconds over which the parts blend into the new clip's pose
    void Describe(Fields& f);
};

// A controller file's contents: shared, never changed once read.
struct AnimController {
    std::vector<AnimParameter> parameters;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    std::string defaultState;  // empty: the first state
    void Describe(Fields& f);
};

// An animation controller file: read once, shared by every animator that names it.
struct ControllerRef {
    std::string path;
    std::shared_ptr<const AnimController> desc;
    explicit operator bool() const { return desc != nullptr; }
};

template <>
struct ModuleFieldKind<ControllerRef> {
    static constexpr bool known = true;
    static constexpr FieldKind kind = FieldKind::Controller;
};

// The lists an animator plays: a controller's followed by its own.
struct AnimLists {
    std::vector<const AnimParameter*> parameters;
    std::vector<const AnimState*> states;
    std::vector<const AnimTransition*> transitions;
    void Add(const std::vector<AnimParameter>& p, const std::vector<AnimState>& s,
             const std::vector<AnimTransition>& t);
    int State(std::string_view name) const;      // -1 when there is none
    int Parameter(std::string_view name) const;  // -1 when there is none
};

// False, where (`state "Walk": tracks[0].rotation[2].time`, `transition "Idle" -> "Walk": to`)
// and why, when the lists do not hold together: unnamed or repeated states and parameters,
// transitions or conditions naming nothing, a default state that is not there, a length or speed
// below zero, keys out of time order, tracks naming no part.
bool CheckLists(const AnimLists& lists, const std::string& defaultState, std::string& where, std::string& error);

// The value of a track's keys at `time` seconds; `rest` when there are no keys.
Vec3 SampleKeys(const std::vector<AnimKey>& keys, float time, Vec3 rest);

// The rotation of a track's rotation keys at `time` seconds (identity when there are none): the
// same as Quat::Euler(SampleKeys(...)), from the prepared spans where they are still current.
Quat SampleRotation(const AnimTrack& track, float time);

// Prepares every track of the states (AnimTrack::Prepare).
void PrepareStates(std::vector<AnimState>& states);

}  // namespace engine
