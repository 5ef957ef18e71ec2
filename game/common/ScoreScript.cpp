/*
 * Turns the running hunt scores into on-screen text and keeps the best one in the preferences.
 * AddHuntScore raises a static score, and the matching display's OnFrame then writes it to its
 * texts and compares it with the stored best. The scores are static, so they outlive the
 * components; each hunt display sets its own back to 0 in OnCreate. ScoreScript only shows a
 * number and stores nothing.
 */
#include "game/common/ScoreScript.h"

#include "engine/core/World.h"
#include "engine/storage/Preferences.h"
#include "game/common/Names.h"
#include "game/common/NumberText.h"

namespace game {

int ScoreScriptDay::scoreValue = 0;
int ScoreScriptDay::HighScoreDayHunt = 0;
int ScoreScriptNight::scoreValue = 0;
int ScoreScriptNight::HighScoreNightHunt = 0;
int ScoreScript::scoreValueDay = 0;

namespace {

constexpr const char* kScorePrefix = "SCORE : ";
// The line break puts the number on a line of its own below the label.
constexpr const char* kEndScreenPrefix = "SCORE : \n";

// Any of the three texts may be null, as SetNumberText skips those.
void ShowScore(engine::Text* inPlay, engine::Text* success, engine::Text* fail, int value) {
    SetNumberText(inPlay, kScorePrefix, value);
    SetNumberText(success, kEndScreenPrefix, value);
    SetNumberText(fail, kEndScreenPrefix, value);
}

// Stores the score when it beats the stored best; an equal score writes nothing.
void StoreIfBest(engine::World& w, const char* key, int score, int& lastWritten) {
    // The stored best is read again on each call, so once a score is written the same score no
    // longer passes. With 50 stored, a score of 50 returns here and 60 is written. The 0 given for
    // a key without a value means that a first score must be above 0 to be kept.
    if (score <= w.Module<engine::Preferences>().GetInt(key, 0)) return;
    lastWritten = score;
    w.Module<engine::Preferences>().SetInt(key, score);
}

}  // namespace

void ScoreScriptDay::Describe(engine::Fields& f) {
    f.Designer("HighscoreDay", HighscoreDay);
    f.Designer("HighscoreDaySuccess", HighscoreDaySuccess);
    f.Designer("HighscoreDayFail", HighscoreDayFail);
    f.Operation("UpdateScore", &ScoreScriptDay::UpdateScore);
}

void ScoreScriptDay::OnCreate() {
    // The static still holds the previous hunt's score at this point, and OnFrame would compare
    // that with the best.
    scoreValue = 0;
    SetNumberText(HighscoreDay, kScorePrefix, 0);
}

void ScoreScriptDay::OnFrame() {
    UpdateScore();
    StoreIfBest(GetWorld(), pref::kHighScoreDayHunt, scoreValue, HighScoreDayHunt);
}

void ScoreScriptDay::UpdateScore() { ShowScore(HighscoreDay, HighscoreDaySuccess, HighscoreDayFail, scoreValue); }

void ScoreScriptNight::Describe(engine::Fields& f) {
    f.Designer("HighscoreNight", HighscoreNight);
    f.Designer("HighscoreNightSuccess", HighscoreNightSuccess);
    f.Designer("HighscoreNightFail", HighscoreNightFail);
    f.Operation("UpdateScore", &ScoreScriptNight::UpdateScore);
}

void ScoreScriptNight::OnCreate() {
    scoreValue = 0;
    // Shows a bare 0; the first OnFrame replaces it with the prefixed text.
    SetNumberText(HighscoreNight, "", 0);
}

void ScoreScriptNight::OnFrame() {
    UpdateScore();
    StoreIfBest(GetWorld(), pref::kHighScoreNightHunt, scoreValue, HighScoreNightHunt);
}

void ScoreScriptNight::UpdateScore() {
    ShowScore(HighscoreNight, HighscoreNightSuccess, HighscoreNightFail, scoreValue);
}

void AddHuntScore(engine::World& world, int points) {
    // The day display is looked for first, so in a scene that holds both only the day score grows.
    if (world.FindComponent<ScoreScriptDay>()) ScoreScriptDay::scoreValue += points;
    else if (world.FindComponent<ScoreScriptNight>()) ScoreScriptNight::scoreValue += points;
}

void ScoreScript::Describe(engine::Fields& f) { f.Designer("score", score); }

void ScoreScript::OnBegin() { SetNumberText(score, "", 0); }

void ScoreScript::OnFrame() { SetNumberText(score, "", scoreValueDay); }

}  // namespace game
