#pragma once
// Animation controllers: parameters (booleans and triggers), states that play clips with a length,
// events and tracks, and transitions between states on conditions and exit times, all set in
// content: inline, or in a controller file that the animator names (its lists come first).
// Clip events call the named operation on the components of the animator's object; tracks key
// the local position and rotation of parts below it, blending into each new state's pose.
#include <string>
#include <vector>

#include "engine/anim/AnimController.h"
#include "engine/core/Component.h"

namespace engine {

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
    // Moves to a state now, from its start, with no blend.
    void Play(std::string_view stateName);
    bool IsInState(std::string_view stateName) const { return state == stateName; }

    ControllerRef controller;  // a controller file, relative to the content folder; none: inline lists only
    // The values played with: a controller's parameters join these when the animator is created.
    std::vector<AnimParameter> parameters;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    std::string defaultState;  // empty: the controller's, else the first state
    std::string state;         // run time: the current state
    float stateTime = 0;       // run time: seconds in it (scaled by its speed)

private:
    // A transition with its states and parameters found once.
    struct Link {
        const AnimTransition* def = nullptr;
        int from = -1;  // -1: any state
        int to = -1;
        std::size_t firstCondition = 0;
    };
    // A part that tracks key: where it rests and where the blend into the current state starts.
    struct Part {
        Ref<Object> object;
        Vec3 restPosition, fromPosition, pose;
        Quat restRotation, fromRotation, poseRotation;
    };

    AnimLists Lists() const;
    const AnimState* Current() const;
    bool Holds(const Link& t, const AnimState& s) const;
    void Enter(int index, float blendSeconds);
    // Runs the events passed between two state times; false when one of them changed the state.
    bool FireEvents(const AnimState& s, float from, float to);
    void BindEvents();
    void FindParts();
    // Poses the parts for the current state's time and the blend under way.
    void ApplyPose();

    AnimLists mLists;
    std::size_t mShared = 0;  // states of mLists that come from the controller
    std::vector<Link> mLinks;
    std::vector<int> mConditionIds;        // parameters of the links' conditions, in order
    std::vector<std::size_t> mStateLinks;  // per state, in mFirstLink's ranges: its links
    std::vector<std::size_t> mFirstLink;   // per state (and one past the last): its first entry
    std::vector<std::size_t> mFirstEvent;  // per state: its first entry in mEventCalls
    std::vector<std::vector<BoundCall>*> mEventCalls;
    std::vector<std::vector<BoundCall>> mSharedCalls;  // bindings for a controller's events
    std::vector<std::size_t> mFirstTrack;              // per state: its first entry in mTrackParts
    std::vector<int> mTrackParts;                      // index in mParts per track, -1 when missing
    std::vector<Part> mParts;
    int mCurrent = -1;
    int mEntered = 0;  // states entered so far
    float mBlendSeconds = 0, mBlendTime = 0;
    bool mBegun = false;
};

// The object below `root` that a track's part names: a path of child names ("Body/Head"), or a
// single name found anywhere below, depth first. nullptr when there is none.
Object* FindPart(const Object& root, std::string_view part);

}  // namespace engine
