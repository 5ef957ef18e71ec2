/*
 * Runs a hunt from start to time-out in small scenes built from JSON, and checks the score texts,
 * the stored best scores and the menu's way into a hunt. The timer counts down and, at zero, stops
 * the player and the game time and adds the hunt's score to the stored money. Scores, the running
 * flag and the money total are static members, so a test sets a score after building its scene,
 * because the build starts it from zero again. A frame has to run before the texts and the stored
 * best follow such a change.
 */
#include "SceneFixture.h"
#include "engine/ui/Ui.h"
#include "game/flow/GameTimer.h"
#include "game/flow/MoneyManager.h"
#include "game/common/ScoreScript.h"
#include "game/player/FirstPersonController.h"

namespace {

using game::GameTimer;
using game::ScoreScriptDay;
using game::ScoreScriptNight;

// timerFields is pasted straight after the last GameTimer field, so it must be empty or begin with
// a comma, as in the tests that set secondsLeft. The score argument is used both as the component
// type and to choose the field names: exactly ScoreScriptDay gives the day names, any other value
// gives the night names.
std::string Hunt(const std::string& timerFields, const char* score = "ScoreScriptDay") {
    // The string_view makes this a comparison of characters; == between two const char pointers
    // would compare addresses.
    const bool day = std::string_view(score) == "ScoreScriptDay";
    return std::string(R"({"objects": [
  {"name": "Hunt", "components": [{"type": "GameTimer", "textDisplay": "Canvas/Timer", "GameFail": "Canvas/TimeOut",
     "LoseSFX": "LoseSFX", "fpsplayer": "PLAYER")") +
           timerFields + R"(},
     {"type": ")" +
           score + R"(", ")" + (day ? "HighscoreDay" : "HighscoreNight") + R"(": "Canvas/Score", ")" +
           (day ? "HighscoreDaySuccess" : "HighscoreNightSuccess") + R"(": "Canvas/Success", ")" +
           (day ? "HighscoreDayFail" : "HighscoreNightFail") + R"(": "Canvas/Fail"}]},
  {"name": "PLAYER", "tag": "Player", "components": [{"type": "FirstPersonController"}]},
  {"name": "LoseSFX", "shown": false},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Timer", "components": [{"type": "Text"}]}, {"name": "Score", "components": [{"type": "Text"}]},
    {"name": "Success", "components": [{"type": "Text"}]}, {"name": "Fail", "components": [{"type": "Text"}]},
    {"name": "TimeOut", "shown": false}]}
]})";
}

// The path is relative to Canvas. The result refers to the string inside the Text component, so it
// must not be kept after that component is gone.
const std::string& TextOf(SceneFixture& s, const char* path) {
    return s.world.Find("Canvas")->Child(path)->Get<engine::Text>()->text;
}

}  // namespace

TEST(GameTimer, CountsThirtySecondsDownThenEndsTheHunt) {
    SceneFixture s;
    s.prefs->SetInt("Moneys", 40);
    // No secondsLeft is given, so the timer starts from its own default of 30.
    s.Build(Hunt(""));
    auto* timer = s.world.FindComponent<GameTimer>();
    s.Frames(1);
    EXPECT_EQ(TextOf(s, "Timer"), "30");
    EXPECT_TRUE(GameTimer::GameStart);
    // Set after Build, which would have reset it. With the 40 already stored, the time-out has to
    // leave 52.
    ScoreScriptDay::scoreValue = 12;

    // Each shown second lasts a second of game time and at most a frame or two more.
    s.Seconds(1.0);
    EXPECT_EQ(TextOf(s, "Timer"), "29");
    s.Seconds(28.0);
    // The extra frames of each step add up, so the count may lag behind the 29 seconds waited.
    // This only asks that the hunt is still on; the next two seconds leave room for the lag before
    // the count must be 0.
    EXPECT_GE(timer->secondsLeft, 1);
    s.Seconds(2.0);
    EXPECT_EQ(timer->secondsLeft, 0);
    EXPECT_EQ(TextOf(s, "Timer"), "0");
    EXPECT_TRUE(timer->GameFail->Shown());
    EXPECT_TRUE(timer->LoseSFX->Shown());
    EXPECT_FALSE(GameTimer::GameStart);
    EXPECT_FALSE(s.world.FindComponent<game::FirstPersonController>()->Enabled());
    EXPECT_EQ(s.world.TimeScale(), 0);
    // The hunt's score goes to the money total.
    EXPECT_EQ(game::MoneyManager::totalMoneys, 52);
    EXPECT_EQ(s.prefs->GetInt("Moneys", 0), 52);

    // Stopped for good: no further step, no second credit.
    s.world.SetTimeScale(1);
    // The time-out left the time scale at 0. Only with it back at 1 could the timer move again, so
    // the unchanged count and total show that the countdown has really ended.
    s.Seconds(3);
    EXPECT_EQ(timer->secondsLeft, 0);
    EXPECT_EQ(s.prefs->GetInt("Moneys", 0), 52);
}

TEST(GameTimer, NoTimeLeftAtTheStartNeverTimesOut) {
    // The time-out belongs to the step that brings the count down to 0. A count that begins at 0
    // or below takes no step, so it stays on screen as given and the game runs on.
    for (int seconds : {0, -3}) {
        SceneFixture s;
        s.Build(Hunt(R"(, "secondsLeft": )" + std::to_string(seconds)));
        s.Seconds(3);
        EXPECT_EQ(TextOf(s, "Timer"), std::to_string(seconds));
        EXPECT_FALSE(s.world.FindComponent<GameTimer>()->takingAway);
        EXPECT_FALSE(s.world.Find("Canvas")->Child("TimeOut")->ShownSelf());
        EXPECT_EQ(s.world.TimeScale(), 1);
        // The score is 0 here, so the stored amount could not tell a credit of nothing from no
        // credit at all; the missing key can.
        EXPECT_FALSE(s.prefs->HasKey("Moneys"));
    }
}

TEST(GameTimer, APauseInTheMiddleOfAStepDelaysIt) {
    SceneFixture s;
    s.Build(Hunt(R"(, "secondsLeft": 5)"));
    s.Frames(1);
    s.Seconds(0.5);
    s.world.SetTimeScale(0);
    // Paused time does not count towards the step: 0.5 s before the pause and 0.45 s after it make
    // 0.95 s, so 5 still shows. The last 0.1 s passes the full second and gives 4.
    s.Seconds(4);
    EXPECT_EQ(TextOf(s, "Timer"), "5");
    s.world.SetTimeScale(1);
    s.Seconds(0.45);
    EXPECT_EQ(TextOf(s, "Timer"), "5");
    s.Seconds(0.1);
    EXPECT_EQ(TextOf(s, "Timer"), "4");
}

TEST(ScoreScriptDay, ShowsTheScoreAndStoresANewBestInTheSameFrame) {
    SceneFixture s;
    s.prefs->SetInt("HighScoreDayHunt", 5);
    ScoreScriptDay::scoreValue = 9;  // the last hunt's
    s.Build(Hunt(""));
    // The reset and the first text come with the build itself; the Success text is checked only
    // after a frame.
    EXPECT_EQ(ScoreScriptDay::scoreValue, 0);
    EXPECT_EQ(TextOf(s, "Score"), "SCORE : 0");
    s.Frames(1);
    EXPECT_EQ(TextOf(s, "Success"), "SCORE : \n0");

    ScoreScriptDay::scoreValue = 5;  // equal: nothing written
    s.Frames(1);
    // The static best is not loaded from the store: it is still 0 although 5 is stored, and takes
    // a value when a new best is written. Scores of 0 and 5 do not beat 5; the 6 below does, and
    // then the store and the static both hold 6.
    EXPECT_EQ(ScoreScriptDay::HighScoreDayHunt, 0);
    ScoreScriptDay::scoreValue = 6;
    s.Frames(1);
    EXPECT_EQ(s.prefs->GetInt("HighScoreDayHunt", 0), 6);
    EXPECT_EQ(ScoreScriptDay::HighScoreDayHunt, 6);
    EXPECT_EQ(TextOf(s, "Score"), "SCORE : 6");
    EXPECT_EQ(TextOf(s, "Fail"), "SCORE : \n6");
    ScoreScriptDay::scoreValue = -2;
    s.Frames(1);
    EXPECT_EQ(TextOf(s, "Score"), "SCORE : -2");
    EXPECT_EQ(s.prefs->GetInt("HighScoreDayHunt", 0), 6);
}

TEST(ScoreScriptNight, StartsAtABareZeroAndKeepsItsOwnBest) {
    SceneFixture s;
    s.Build(Hunt("", "ScoreScriptNight"));
    // Unlike the day score, the night text has no "SCORE : " in front until the first frame has
    // run.
    EXPECT_EQ(TextOf(s, "Score"), "0");
    ScoreScriptNight::scoreValue = 3;
    s.Frames(1);
    EXPECT_EQ(TextOf(s, "Score"), "SCORE : 3");
    EXPECT_EQ(TextOf(s, "Success"), "SCORE : \n3");
    EXPECT_EQ(s.prefs->GetInt("HighScoreNightHunt", 0), 3);
    EXPECT_FALSE(s.prefs->HasKey("HighScoreDayHunt"));
    // The time-out credits the night score.
    s.world.FindComponent<GameTimer>()->secondsLeft = 1;
    // One second was left, and the extra 0.1 s covers the frames a step may run over. No money was
    // stored before, so the total is the night score alone.
    s.Seconds(1.1);
    EXPECT_EQ(s.prefs->GetInt("Moneys", 0), 3);
}

TEST(AddHuntScore, CreditsTheHuntBeingPlayedAndNothingElse) {
    {
        SceneFixture s;
        s.Build(Hunt("", "ScoreScriptNight"));
        game::AddHuntScore(s.world, game::hunt_points::kDinosaur);
        game::AddHuntScore(s.world, game::hunt_points::kAnimal);
        // The points of both kills together; they go to the night score because the scene holds a
        // ScoreScriptNight.
        EXPECT_EQ(ScoreScriptNight::scoreValue, 35);
        EXPECT_EQ(ScoreScriptDay::scoreValue, 0);
    }
    SceneFixture s;
    game::AddHuntScore(s.world, game::hunt_points::kObjectiveDinosaur);  // a story level
    // No scene has been built, so there is no score component to credit and the points are
    // dropped. The night score reads 0 as well, since the 35 from above does not carry over into a
    // new fixture.
    EXPECT_EQ(ScoreScriptDay::scoreValue, 0);
    EXPECT_EQ(ScoreScriptNight::scoreValue, 0);
    s.Build(Hunt(""));
    game::AddHuntScore(s.world, game::hunt_points::kObjectiveDinosaur);
    EXPECT_EQ(ScoreScriptDay::scoreValue, 50);
}

TEST(ScoreScript, ShowsItsValueEveryFrame) {
    SceneFixture s;
    s.Build(R"({"objects": [{"name": "Score", "components": [{"type": "Text", "text": "?"},
        {"type": "ScoreScript", "score": "Score"}]}]})");
    // This component shows its own static scoreValueDay as a bare number, apart from the
    // ScoreScriptDay score.
    game::ScoreScript::scoreValueDay = 14;
    s.Frames(1);
    EXPECT_EQ(s.world.Find("Score")->Get<engine::Text>()->text, "14");
}

TEST(HighScores, ShowsBothStoredScoresOnce) {
    struct Case {
        std::optional<int> day, night;
        const char* dayText;
        const char* nightText;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, "DayHunt Highscore : 0", "NightHunt Highscore : 0"},
        {17, 4, "DayHunt Highscore : 17", "NightHunt Highscore : 4"},
    };
    for (const Case& c : cases) {
        SceneFixture s;
        // Tests whether a value is present, not whether it is nonzero. A score left out stays
        // without a key, which must show as 0.
        if (c.day) s.prefs->SetInt("HighScoreDayHunt", *c.day);
        if (c.night) s.prefs->SetInt("HighScoreNightHunt", *c.night);
        s.Build(R"({"objects": [{"name": "Scores", "components": [
            {"type": "HighScores", "HighScoreDay": "Day", "HighScoreNight": "Night"}]},
            {"name": "Day", "components": [{"type": "Text"}]}, {"name": "Night", "components": [{"type": "Text"}]}]})");
        s.Frames(1);
        EXPECT_EQ(s.world.Find("Day")->Get<engine::Text>()->text, c.dayText);
        EXPECT_EQ(s.world.Find("Night")->Get<engine::Text>()->text, c.nightText);
        // The texts are filled once, so a score stored later must not appear while this scene
        // lives.
        s.prefs->SetInt("HighScoreDayHunt", 99);
        s.Frames(1);
        EXPECT_EQ(s.world.Find("Day")->Get<engine::Text>()->text, c.dayText);
    }
}

TEST(HuntLauncher, OpensEachHuntByNameAfterItsDelay) {
    struct Case {
        const char* operation;
        const char* scene;
    };
    for (auto [operation, scene] : {Case{"PlayDayHunt", "DayHunt"}, {"PlayNightHunt", "NightHunt"}}) {
        SceneFixture s;
        ASSERT_TRUE(s.world.LoadSceneNow("MainMenu"));
        s.Frames(1);
        ASSERT_TRUE(engine::InvokeOn(*s.world.Find("Menu"), operation, {})) << operation;
        // The two waits bracket a delay of 4 seconds: at 3.95 s the menu is still open, at 4.05 s
        // the hunt has been loaded.
        s.Seconds(3.95);
        EXPECT_EQ(s.world.SceneName(), "MainMenu");
        s.Seconds(0.1);
        EXPECT_EQ(s.world.SceneName(), scene);
        EXPECT_TRUE(s.world.SceneErrors().empty());
    }
}
