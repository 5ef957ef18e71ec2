#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Ui.h"

namespace game {

class PlayerAttack;

// The first run's lessons: one short prompt at a time (move, look, shoot, then the objective
// marker), each shown until the player has done it and never again once done. The preferences
// store keeps each lesson done ("Tutorial.Move", "Tutorial.Look", "Tutorial.Shoot",
// "Tutorial.Marker" = 1), across runs. The prompt sits on the HUD, so it hides with it.
class FirstRunPrompts : public engine::Component {
public:
    static constexpr const char* kType = "FirstRunPrompts";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnBegin() override;
    void OnFrame() override;

    enum Lesson { kMove, kLook, kShoot, kMarker, kDone };
    static const char* PrefKey(int lesson);

    engine::Ref<engine::Text> prompt;    // its object is hidden when no lesson is left
    engine::Ref<engine::Object> player;  // walks for the move lesson
    engine::Ref<engine::Object> view;    // turns for the look lesson
    engine::Ref<PlayerAttack> attack;    // fires for the shoot lesson
    std::string moveText = "Move: the stick at the bottom left, W A S D or the left stick";
    std::string lookText = "Look: drag over the right side, move the mouse or the right stick";
    std::string shootText = "Shoot: FIRE, the left mouse button or the right trigger";
    std::string markerText = "The red marks on the compass and the map show your quarry";
    float moveDistance = 3;   // metres walked from where the lesson began
    float lookAngle = 25;     // degrees turned from where the lesson began
    float markerSeconds = 6;  // game seconds the marker prompt is read for
    float firstDelay = 3;     // game seconds before the first prompt: the mission banner goes first
    int lesson = kDone;       // run time: the lesson on show

private:
    bool Learned() const;
    // The next lesson not yet done from `from` on, its prompt shown, its start noted.
    void StartLesson(int from);

    engine::Vec3 mStartPosition;
    engine::Quat mStartRotation;
    double mStartTime = 0;
    bool mWaiting = true;  // the first prompt has not shown yet
};

}  // namespace game
