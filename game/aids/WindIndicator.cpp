/*
 * Turns the wind's direction into an angle from the player's heading each frame, spreads the dots
 * along it and rewrites the speed text when the rounded figure changes.
 */
#include "game/aids/WindIndicator.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Ui.h"
#include "game/aids/Compass.h"
#include "game/common/Names.h"
#include "game/common/NumberText.h"
#include "game/common/Wind.h"

namespace game {

void WindIndicator::Describe(engine::Fields& f) {
    f.Designer("dots", dots);
    f.Designer("speedText", speedText);
    f.Designer("Player", Player);
    f.Designer("radius", radius).Min(0);
    f.RunTime("relative", relative);
}

void WindIndicator::OnBegin() {
    if (!Player) Player = GetWorld().FindWithTag(Tags::PLAYER_TAG);
    if (!ActiveWind(GetWorld())) GetObject().SetShown(false);
}

void WindIndicator::OnFrame() {
    const Wind* wind = ActiveWind(GetWorld());
    if (!wind || !Player) return;
    // fmod keeps its dividend's sign, so 720 is added first: wind 10, heading 350 gives 380, then
    // 20.
    relative = std::fmod(wind->direction - Compass::FlatHeading(Player->Forward()) + 720.0f, 360.0f);
    const float r = relative * engine::kDegToRad;
    const float x = engine::Sin(r), y = -engine::Cos(r);  // UI y grows downward
    const std::size_t n = dots.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!dots[i]) continue;
        // Five dots get t = -1, -0.5, 0, 0.5, 1; a lone dot sits at the centre.
        const float t = n > 1 ? -1.0f + 2.0f * float(i) / float(n - 1) : 0.0f;
        dots[i]->position = {x * t * radius, y * t * radius};
    }
    const int shown = int(std::lround(wind->speed));
    // The initial -1 lets a speed of 0 be written too.
    if (shown == mShownSpeed) return;
    mShownSpeed = shown;
    SetNumberText(speedText.get(), "", shown, " m/s");
}

}  // namespace game
