#include <cmath>
#include <string>
#include <vector>

#include "../weapons/HuntScenes.h"
#include "game/creatures/Spoor.h"
#include "game/creatures/TrailMarks.h"

using engine::Vec3;
using game::TrailMarks;
using game::Wounds;
using namespace hunt_test;

namespace {

// Blood drops laid in order of laying (the pool is not full in these hunts).
std::vector<Vec3> Drops(SceneFixture& s) {
    std::vector<Vec3> at;
    auto* in = s.world.FindModule<game::TrailMarksInScene>();
    if (!in || !in->marks) return at;
    for (const TrailMarks::Mark& m : in->marks->Blood()) at.push_back(m.object->Position());
    return at;
}

void ShootDeer(Hunt& h, const char* zone) {
    h.LookAtZone(zone);
    h.Fire();
}

}  // namespace

// A deer hit in the legs runs from the shot, slows and beds down; its blood drops lie along the
// way, none farther than a few strides from the next, from the place of the hit to its bed.
TEST(Tracking, AWoundedDeerLeavesBloodDropsThatLeadToWhereItBedsDown) {
    Hunt h(Guns(Rules() + Creature("Deer", 40, 30)));
    ShootDeer(h, "ZoneLegs");
    const Vec3 hitAt = h.s.world.FindComponent<Wounds>(true)->GetObject().Position();
    Wounds& wounds = *h.s.world.FindComponent<Wounds>(true);
    ASSERT_TRUE(wounds.wounded);
    h.s.Seconds(30);
    ASSERT_TRUE(wounds.bedded);
    const Vec3 bed = wounds.GetObject().Position();
    EXPECT_GT(engine::Distance(bed, hitAt), 20) << "it ran before bedding down";
    EXPECT_LT(engine::Distance(bed, wounds.bedPosition), 0.5f) << "and stays there";

    const std::vector<Vec3> drops = Drops(h.s);
    ASSERT_GE(drops.size(), 8u);
    EXPECT_LT(engine::Distance(drops.front(), hitAt), 1) << "the first drop where it was hit";
    EXPECT_LT(engine::Distance(drops.back(), bed), 1) << "the last where it lies";
    for (std::size_t i = 1; i < drops.size(); ++i)
        EXPECT_LT(engine::Distance(drops[i - 1], drops[i]), 8) << "a gap in the trail after drop " << i;
    for (const Vec3& d : drops) EXPECT_NEAR(d.y, 0.02f, 0.05f) << "on the ground";
}

// Along the same way a body wound bleeds more than a leg wound; an unhurt deer leaves tracks
// alone, and with the rule off it leaves nothing.
TEST(Tracking, BloodByTheWoundAndTracksOfEveryCreature) {
    struct Case {
        const char* what;
        std::string rules;
        const char* zone;  // of the shot; empty: none
        bool tracks;
    };
    const Case cases[] = {
        {"legs", Rules(), "ZoneLegs", true},
        {"body", Rules(), "ZoneBody", true},
        {"unhurt", Rules(), "", true},
        {"rule off", Rules(R"(, "tracking": false)"), "ZoneLegs", false},
    };
    float dropsPerMetre[2] = {};
    for (const Case& c : cases) {
        const std::string what = c.what;
        Hunt h(Guns(c.rules + Creature("Deer", 40, 30)));
        engine::Object& deer = h.s.world.FindComponent<Wounds>(true)->GetObject();
        if (*c.zone) ShootDeer(h, c.zone);
        else {
            // Walked off by hand, at the pace of a flight.
            deer.Get<game::AnimalsController>()->SetEnabled(false);
            deer.Get<engine::NavAgent>()->speed = 4;
            deer.Get<engine::NavAgent>()->SetDestination({40, 0, 60});
        }
        const Vec3 from = deer.Position();
        h.s.Seconds(5);
        const float way = engine::Distance(from, deer.Position());
        ASSERT_GT(way, 5) << c.what;
        auto* in = h.s.world.FindModule<game::TrailMarksInScene>();
        const TrailMarks* marks = in ? in->marks.get() : nullptr;
        EXPECT_EQ(marks != nullptr, c.tracks) << c.what;
        if (!marks) continue;
        EXPECT_GE(marks->tracksLaid, int(way / 1.2f) - 1) << c.what;
        if (what == "unhurt") { EXPECT_EQ(marks->bloodLaid, 0); }
        if (what == "legs" || what == "body") dropsPerMetre[what == "body"] = float(marks->bloodLaid) / way;
    }
    EXPECT_GT(dropsPerMetre[1], 1.5f * dropsPerMetre[0])
        << "body " << dropsPerMetre[1] << ", legs " << dropsPerMetre[0];
}
