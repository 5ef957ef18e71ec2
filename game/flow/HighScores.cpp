/*
 * Copies two stored integers from the preferences into two texts; a score stored later shows only
 * when OnBegin runs again.
 */
#include "game/flow/HighScores.h"

#include "engine/core/World.h"
#include "engine/storage/Preferences.h"
#include "game/common/Names.h"
#include "game/common/NumberText.h"

namespace game {

void HighScores::Describe(engine::Fields& f) {
    f.Designer("HighScoreDay", HighScoreDay);
    f.Designer("HighScoreNight", HighScoreNight);
}

void HighScores::OnBegin() {
    const engine::Preferences& prefs = GetWorld().Module<engine::Preferences>();
    // The second argument is the fallback: a score never stored shows as 0.
    SetNumberText(HighScoreDay, "DayHunt Highscore : ", prefs.GetInt(pref::kHighScoreDayHunt, 0));
    SetNumberText(HighScoreNight, "NightHunt Highscore : ", prefs.GetInt(pref::kHighScoreNightHunt, 0));
}

}  // namespace game
