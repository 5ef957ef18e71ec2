#pragma once
// The score displays of the timed hunts. Each hunt keeps its running score in a process-wide
// value and stores a new high score in the first frame in which the score beats it.
#include "engine/core/Component.h"
#include "engine/ui/Ui.h"

namespace game {

class ScoreScriptDay : public engine::Component {
public:
    static constexpr const char* kType = "ScoreScriptDay";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnCreate() override;
    void OnFrame() override;

    // Refreshes the in-play score and the score lines of the two end screens.
    void UpdateScore();

    static int scoreValue;
    static int HighScoreDayHunt;  // the day high score last written to the store

    engine::Ref<engine::Text> HighscoreDay;
    engine::Ref<engine::Text> HighscoreDaySuccess;
    engine::Ref<engine::Text> HighscoreDayFail;
};

class ScoreScriptNight : public engine::Component {
public:
    static constexpr const char* kType = "ScoreScriptNight";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnCreate() override;
    void OnFrame() override;

    void UpdateScore();

    static int scoreValue;
    static int HighScoreNightHunt;

    engine::Ref<engine::Text> HighscoreNight;
    engine::Ref<engine::Text> HighscoreNightSuccess;
    engine::Ref<engine::Text> HighscoreNightFail;
};

// Points for a creature brought down (its health reaching 0) during a timed hunt.
namespace hunt_points {
constexpr int kAnimal = 10;
constexpr int kDinosaur = 25;
constexpr int kObjectiveDinosaur = 50;
}  // namespace hunt_points

// Adds `points` to the score of the hunt being played: the day hunt's or the night hunt's,
// whichever score display the scene holds. Outside a hunt it does nothing.
void AddHuntScore(engine::World& world, int points);

// A plain display of `scoreValueDay`.
class ScoreScript : public engine::Component {
public:
    static constexpr const char* kType = "ScoreScript";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnBegin() override;
    void OnFrame() override;

    static int scoreValueDay;

    engine::Ref<engine::Text> score;
};

}  // namespace game
