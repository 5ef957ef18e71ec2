#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Ui.h"

namespace game {

class LevelClearCondition;

// The countdown of a timed hunt. Each second of game time takes one off `secondsLeft`; at 0
// the time-out screen shows, the player stops, game time stops and the hunt's score is
// credited to the money total. In a story level the clock stops once the level is clear.
class GameTimer : public engine::Component {
public:
    static constexpr const char* kType = "GameTimer";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnBegin() override;
    void OnFrame() override;

    // True from the timer's first frame until the time-out.
    static bool GameStart;

    engine::Ref<engine::Text> textDisplay;
    engine::Ref<engine::Object> GameFail;
    engine::Ref<engine::Object> LoseSFX;
    engine::Ref<engine::Object> GameMenu;
    engine::Ref<engine::Object> fpsplayer;
    int secondsLeft = 30;
    bool takingAway = false;  // a one-second step is running

private:
    engine::Sequence TimerTake();
    void TimeOut();
    const int* mHuntScore = nullptr;          // the running hunt's process-wide score, if any
    engine::Ref<LevelClearCondition> mClear;  // the story level's objective, if any
};

}  // namespace game
