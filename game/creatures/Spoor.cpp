/*
 * Turns a creature's movement into marks on the ground. Each frame the distance moved since the
 * last one is added to two running sums, one for tracks and one for blood, and TrailMarks lays a
 * mark when a sum is full.
 */
#include "game/creatures/Spoor.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/common/HuntRules.h"
#include "game/creatures/TrailMarks.h"
#include "game/creatures/Wounds.h"

namespace game {

namespace {
constexpr float kTeleport = 5;  // metres in a frame: placed, not walked
}

void Spoor::Describe(engine::Fields& f) {
    f.Designer("trackSpacing", trackSpacing).Above(0);
    f.RunTime("trackWay", trackWay);
    f.RunTime("bloodWay", bloodWay);
}

void Spoor::OnCreate() {
    mWounds = GetObject().Get<Wounds>();
    mLast = GetObject().Position();
}

void Spoor::OnBegin() { mLast = GetObject().Position(); }

void Spoor::OnFrame() {
    const HuntRules* rules = ActiveHuntRules(GetWorld());
    if (!rules || !rules->tracking) return;
    engine::Object& o = GetObject();
    const engine::Vec3 at = o.Position();
    const float step = engine::Distance(at, mLast);
    // Updated before the teleport test, so a jump is dropped once and not measured again next
    // frame.
    mLast = at;
    if (step > kTeleport) return;
    trackWay += step;
    if (trackWay >= trackSpacing) {
        // Keeps the remainder, so spacing stays even: 1.0 m plus a step of 0.5 lays a print at 1.2
        // and carries 0.3.
        trackWay -= trackSpacing;
        TrailMarks::Of(GetWorld()).AddTrack(at, o.Rotation().EulerAngles().y);
    }
    const float bleeding = mWounds ? mWounds->Bleeding() : 0;
    if (bleeding <= 0) return;
    // Counts drops, not metres: 2 m at 1.5 drops a metre makes 3.
    bloodWay += step * bleeding;
    for (; bloodWay >= 1; bloodWay -= 1) TrailMarks::Of(GetWorld()).AddBlood(at);
}

}  // namespace game
