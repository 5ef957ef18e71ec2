#pragma once
// Animation controllers: parameters (booleans and triggers), states that play clips with a length
// and events, and transitions between states on conditions and exit times, all set in content.
// Clip events call the named operation on the components of the animator's object.
#include <string>
#include <vector>

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Component.h"

namespace engine {

enum class ParameterKind { Bool, Trigger };

struct AnimParameter {
    std::string name;
    ParameterKind kind = ParameterKind::Bool;
    bool value = false;          // start value; a trigger is set until a transition takes it
    void Describe(Fields& f);
};

struct AnimState {
    std::string name;
    float length = 1;            // seconds of the clip at speed 1
    float speed = 1;
    bool loop = false;
    std::vector<ClipEvent> events;
    void Describe(Fields& f);
};

enum class ConditionMode { If, IfNot };

struct AnimCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;  // If: true (or a set trigger); IfNot: false
    void Describe(Fields& f);
};

struct AnimTransition {
    std::string from;            // a state name, or "Any" for every state
    std::string to;
    std::vector<AnimCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;          // of the clip's length, 0..1 (and more for loops)
    float duration = 0;          // seconds of blending, for the renderer
    void Describe(Fields& f);
};

class Animator : public Component {
public:
    static constexpr const char* kType = "Animator";
    std::string_view TypeName() const override { return kType; }
    void Describe(Fields& f) override;
    bool Validate(std::string& field, std::string& error) const override;
    void OnCreate() override;
    void OnBegin() override;
    void OnFrame() override;

    // Index of a parameter for the calls below (look it up once); -1 when there is none.
    int ParameterId(std::string_view name) const;
    void SetBool(int id, bool value);
    void SetTrigger(int id);
    void ResetTrigger(int id);
    bool GetBool(int id) const;
    void SetBool(std::string_view name, bool value) { SetBool(ParameterId(name), value); }
    void SetTrigger(std::string_view name) { SetTrigger(ParameterId(name)); }
    void ResetTrigger(std::string_view name) { ResetTrigger(ParameterId(name)); }
    bool GetBool(std::string_view name) const { return GetBool(ParameterId(name)); }
    // Moves to a state now, from its start.
    void Play(std::string_view stateName);
    bool IsInState(std::string_view stateName) const { return state == stateName; }

    std::vector<AnimParameter> parameters;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    std::string defaultState;    // empty: the first state
    std::string state;           // run time: the current state
    float stateTime = 0;         // run time: seconds in it (scaled by its speed)

private:
    const AnimState* Current() const;
    bool Holds(const AnimTransition& t, const AnimState& s) const;
    void Enter(std::string_view name);
    // Runs the events passed between two state times; false when one of them changed the state.
    bool FireEvents(const AnimState& s, float from, float to);
    int mCurrent = -1;
};

}  // namespace engine
