/*
 * Keeps the blood drops and tracks of a scene as two pools of reusable objects. Callers reach the
 * single component through Of, and AddBlood and AddTrack both go through Lay, which makes or
 * reuses an object and stamps it with the game time. OnFrame compares those stamps with the
 * allowed ages and hides what is too old; a hidden mark stays in its pool until its turn to be
 * reused.
 */
#include "game/creatures/TrailMarks.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/terrain/Terrain.h"

namespace game {

namespace {
constexpr double kAgeEvery = 0.5;      // seconds of game time between fading passes
constexpr float kAboveGround = 0.02f;  // metres: drawn over the ground, not in it
const engine::Color kBloodColor{0.55f, 0.02f, 0.02f, 1};
const engine::Color kTrackColor{0.22f, 0.16f, 0.10f, 0.85f};
}  // namespace

void TrailMarks::Describe(engine::Fields& f) {
    f.Designer("maxBlood", maxBlood).Range(1, 4096);
    f.Designer("maxTracks", maxTracks).Range(1, 8192);
    f.Designer("bloodSeconds", bloodSeconds).Above(0);
    f.Designer("trackSeconds", trackSeconds).Above(0);
    f.RunTime("bloodLaid", bloodLaid);
    f.RunTime("tracksLaid", tracksLaid);
}

void TrailMarks::OnCreate() {
    mBlood.reserve(std::size_t(maxBlood));
    mTracks.reserve(std::size_t(maxTracks));
}

// The world module only holds a reference, so the pool is made again if its object is gone.
TrailMarks& TrailMarks::Of(engine::World& world) {
    auto& in = world.Module<TrailMarksInScene>();
    if (TrailMarks* marks = in.marks.get()) return *marks;
    TrailMarks& made = world.Create("TrailMarks").Add<TrailMarks>();
    in.marks = &made;
    return made;
}

void TrailMarks::AddBlood(engine::Vec3 at) {
    // Each drop is turned 47 degrees further than the last (0, 47, 94...), so neighbouring drops
    // do not look alike; the angles repeat only after 360 drops.
    Lay(mBlood, mNextBlood, maxBlood, "Blood", "blood_drop", kBloodColor, at, float(bloodLaid * 47 % 360));
    ++bloodLaid;
}

void TrailMarks::AddTrack(engine::Vec3 at, float heading) {
    Lay(mTracks, mNextTrack, maxTracks, "Track", "track", kTrackColor, at, heading);
    ++tracksLaid;
}

// `next` is the index of the mark laid last, not of the free one. Once the pool is full it steps
// on and wraps: with 400 marks, 399 is followed by 0. Lowering `max` later does not shrink a pool.
engine::Object& TrailMarks::Lay(std::vector<Mark>& marks, std::size_t& next, int max, const char* name,
                                const char* mesh, engine::Color color, engine::Vec3 at, float heading) {
    engine::World& world = GetWorld();
    // The pool grows to its size, then the oldest mark moves.
    if (marks.size() < std::size_t(max)) {
        engine::Object& o = world.Create(name, &GetObject());
        auto& renderer = o.Add<engine::MeshRenderer>();
        renderer.mesh = mesh;
        marks.push_back({&o, 0});
        next = marks.size() - 1;
    } else {
        next = (next + 1) % marks.size();
    }
    Mark& m = marks[next];
    m.laidAt = world.Time();
    engine::Object& o = *m.object;
    // On the ground itself: a creature stands on its navigation mesh, a little above it.
    if (const auto* terrains = world.FindModule<engine::TerrainSet>(); terrains && !terrains->On().empty())
        at.y = terrains->On().front()->GroundHeight(at);
    o.SetPosition(at + engine::Vec3{0, kAboveGround, 0});
    o.SetRotation(engine::Quat::Euler(0, heading, 0));
    // A reused mark may have been hidden by Age and its colour faded, so both are set afresh here.
    o.SetShown(true);
    if (auto* renderer = o.Get<engine::MeshRenderer>()) renderer->color = color;
    return o;
}

void TrailMarks::OnFrame() {
    const double now = GetWorld().Time();
    // Ageing runs twice a second at most, so a mark can outlast its time by a little.
    if (now - mAgedAt < kAgeEvery) return;
    mAgedAt = now;
    Age(mBlood, bloodSeconds, false);
    Age(mTracks, trackSeconds, true);
}

void TrailMarks::Age(std::vector<Mark>& marks, float seconds, bool fade) {
    const double now = GetWorld().Time();
    for (Mark& m : marks) {
        engine::Object* o = m.object.get();
        if (!o || !o->Shown()) continue;
        const float age = float(now - m.laidAt);
        if (age >= seconds) {
            o->SetShown(false);
            continue;
        }
        if (!fade) continue;
        // Worked out from the full colour, not the current one, so passes do not add up: a print
        // 60 s old out of 240 has alpha 0.85 * 0.75, about 0.64.
        if (auto* renderer = o->Get<engine::MeshRenderer>()) renderer->color.a = kTrackColor.a * (1 - age / seconds);
    }
}

}  // namespace game
