#include "game/common/Refs.h"
#include "game/flow/GameTimer.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/flow/LevelClearCondition.h"
#include "game/flow/MoneyManager.h"
#include "game/common/NumberText.h"
#include "game/common/ScoreScript.h"
#include "game/player/PlayerFreeze.h"

namespace game {

bool GameTimer::GameStart = false;

void GameTimer::Describe(engine::Fields& f) {
    f.Designer("textDisplay", textDisplay);
    f.Designer("GameFail", GameFail);
    f.Designer("LoseSFX", LoseSFX);
    f.Designer("GameMenu", GameMenu);
    f.Designer("fpsplayer", fpsplayer);
    f.Designer("secondsLeft", secondsLeft);
    f.Designer("takingAway", takingAway);
}

void GameTimer::OnBegin() {
    SetNumberText(textDisplay, "", secondsLeft);
    GameStart = true;
    if (GetWorld().FindComponent<ScoreScriptDay>(true)) mHuntScore = &ScoreScriptDay::scoreValue;
    else if (GetWorld().FindComponent<ScoreScriptNight>(true)) mHuntScore = &ScoreScriptNight::scoreValue;
    mClear = GetWorld().FindComponent<LevelClearCondition>(true);
}

void GameTimer::OnFrame() {
    // The step ends after this frame's calls, so the next one begins a frame later at the soonest.
    if (takingAway || secondsLeft <= 0) return;
    // A cleared level has no time left to lose.
    if (mClear && mClear->levelIsClear) return;
    Begin(TimerTake(), "TimerTake");
}

engine::Sequence GameTimer::TimerTake() {
    takingAway = true;
    co_await engine::Seconds(1);
    // Cleared during this second: the clock stands where it was.
    if (mClear && mClear->levelIsClear) {
        takingAway = false;
        co_return;
    }
    --secondsLeft;
    SetNumberText(textDisplay, "", secondsLeft);
    if (secondsLeft == 0) TimeOut();
    takingAway = false;
}

void GameTimer::TimeOut() {
    ShowIfSet(GameFail, true);
    ShowIfSet(LoseSFX, true);
    GameStart = false;
    if (fpsplayer) FreezePlayer(*fpsplayer, true);
    GetWorld().SetTimeScale(0);
    MoneyManager::Credit(GetWorld(), mHuntScore ? *mHuntScore : 0);
}

}  // namespace game
