/*
 * Polls the room's points for the scene each frame and rewrites the text when the number differs
 * from the one last written.
 */
#include "game/flow/TrophyPoints.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/common/NumberText.h"
#include "game/common/Trophies.h"

namespace game {

void TrophyPoints::Describe(engine::Fields& f) { f.Designer("text", text); }

void TrophyPoints::OnEnabled() {
    if (!text) text = GetObject().Get<engine::Text>();
    // Makes Show write again after a disable, as points from 0 up differ from -1.
    mShown = -1;
    Show();
}

void TrophyPoints::OnFrame() { Show(); }

void TrophyPoints::Show() {
    const int points = GetWorld().Module<TrophyRoom>().scenePoints;
    if (points == mShown) return;
    mShown = points;
    SetNumberText(text, "TROPHY POINTS : ", points);
}

}  // namespace game
