#pragma once
// Plays named clips on a UI element: a clip has a length, an optional fade of the element's
// Group alpha and slide of its UiRect, and events that call named operations on the components
// of the clip's object at set times.
#include <string>
#include <vector>

#include "engine/core/Calls.h"
#include "engine/core/Component.h"

namespace engine {

struct ClipEvent {
    float time = 0;                  // seconds from the clip's start
    std::string operation;           // called on the components of the clip's object
    std::vector<BoundCall> calls{};  // run time: bound before the player's first frame
    void Describe(Fields& f) {
        f.Designer("time", time);
        f.Designer("operation", operation);
    }
    // Binds the operation on every component of `object` that has it.
    void Bind(Object& object) {
        calls.clear();
        BindOn(object, operation, ArgKind::None, true, calls);
    }
    void Fire() const {
        for (auto& call : calls) call();
    }
    // False, and why, when no component of `object` has the operation.
    bool Check(const Object& object, std::string& error) const {
        if (HasOperation(object, operation, ArgKind::None)) return true;
        error = "no component here has an operation \"" + operation + "\" taking no argument";
        return false;
    }
};

struct ClipDef {
    std::string name;
    float length = 1;   // seconds
    bool fade = false;  // animate the Group alpha from `alphaFrom` to `alphaTo`
    float alphaFrom = 0, alphaTo = 1;
    bool slide = false;  // animate the UiRect position from `offsetFrom` to `offsetTo`
    Vec2 offsetFrom, offsetTo;
    std::vector<ClipEvent> events;
    void Describe(Fields& f);
};

class ClipPlayer : public Component {
public:
    static constexpr const char* kType = "ClipPlayer";
    std::string_view TypeName() const override { return kType; }
    void Describe(Fields& f) override;
    bool Validate(std::string& field, std::string& error) const override;
    void OnBegin() override;
    void OnFrame() override;
    void OnEnabled() override {
        if (!autoPlay.empty()) Play(autoPlay);
    }

    // Starts the named clip from its beginning; false when the player has no such clip.
    bool Play(std::string_view clipName);
    bool IsPlaying() const { return !playing.empty(); }

    std::vector<ClipDef> clips;
    std::string autoPlay;  // clip played each time the element is shown; empty: none
    std::string playing;   // run time: the clip under way, empty when none
    float clipTime = 0;    // run time: seconds into it
    int timesPlayed = 0;   // run time: clips started so far

private:
    void Apply(const ClipDef& c, float t);
    std::size_t mNextEvent = 0;
};

}  // namespace engine
