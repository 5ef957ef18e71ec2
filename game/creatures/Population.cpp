/*
 * Numbers the creatures of the scene's herds at the start, then each frame keeps every herd in one
 * of two forms, individuals near the player or one walking point far from him. OnFrame syncs a
 * herd's record first, then gathers or scatters it by distance, and adds up the run-time totals.
 */
#include "game/creatures/Population.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/nav/NavWorld.h"
#include "game/common/DayHour.h"
#include "game/common/Names.h"
#include "game/creatures/Herd.h"

namespace game {

namespace {
float FlatDistance(engine::Vec3 a, engine::Vec3 b) {
    a.y = b.y = 0;
    return engine::Distance(a, b);
}
}  // namespace

void Population::Describe(engine::Fields& f) {
    f.Designer("nearDistance", nearDistance).Min(0);
    f.Designer("leaveDistance", leaveDistance).Min(0);
    f.RunTime("creatures", creatures);
    f.RunTime("alive", alive);
    f.RunTime("kills", kills);
    f.RunTime("individuals", individuals);
    f.RunTime("nearHerds", nearHerds);
}

void Population::OnBegin() {
    engine::World& world = GetWorld();
    // Keeps the two distances from crossing: with 250 and 100, a herd at 200 m would be gathered
    // and scattered by turns.
    leaveDistance = std::max(leaveDistance, nearDistance);
    mPlayer = world.FindWithTag(Tags::PLAYER_TAG);
    mHerds.clear();
    world.EachComponent([&](engine::Component& c) {
        if (auto* h = c.As<Herd>()) mHerds.push_back(h);
    });
    // Ids run on from herd to herd so they stay unique: herds of 20 and 5 get 1 to 20 and 21 to
    // 25.
    int next = 1;
    creatures = 0;
    for (const engine::Ref<Herd>& ref : mHerds) {
        Herd& h = *ref;
        h.Populate(world, next);
        next += int(h.Creatures().size());
        creatures += int(h.Creatures().size());
    }
    alive = creatures;
    kills = 0;
}

void Population::OnFrame() {
    engine::World& world = GetWorld();
    const engine::NavWorld* nav = world.FindModule<engine::NavWorld>();
    const float seconds = float(world.FrameTime());
    const float hour = DayHour::hour;
    const engine::Object* player = mPlayer.get();
    individuals = 0;
    nearHerds = 0;
    for (const engine::Ref<Herd>& ref : mHerds) {
        Herd* h = ref.get();
        if (!h) continue;
        kills += h->Sync();
        // -1 stands for no player: near herds are scattered and far ones stay far. Between the two
        // distances, as at 300 m with the defaults, a herd keeps the form it has.
        const float d = player ? FlatDistance(player->Position(), h->centre) : -1;
        if (h->near && (d < 0 || d > leaveDistance)) h->Scatter(world);
        else if (!h->near && d >= 0 && d <= nearDistance) h->Gather(world, nav);
        if (!h->near) h->WalkFar(seconds, hour, nav);
        else h->need = NeedAt(hour), ++nearHerds;
        for (const HerdCreature& c : h->Creatures()) individuals += c.body ? 1 : 0;
    }
    alive = creatures - kills;
}

}  // namespace game
