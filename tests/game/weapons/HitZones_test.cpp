#include <cmath>
#include <string>

#include "HuntScenes.h"
#include "engine/physics/Collider.h"
#include "game/creatures/HitZone.h"
#include "game/creatures/Spoor.h"
#include "game/weapons/BulletFlight.h"
#include "game/weapons/HitMarker.h"

using engine::Vec3;
using game::AnimalsController;
using game::PlayerAttack;
using namespace hunt_test;

namespace {

constexpr float kDeerZ = 30;  // 10 m ahead of the player's eye

AnimalsController& DeerOf(Hunt& h) { return *h.s.world.FindComponent<AnimalsController>(true); }

}  // namespace

// The rifle's 45 times the zone's multiplier: the vitals (2.5) kill a deer of 100 at once, the
// legs (0.5) wound it and it runs; with the rule off a hit is the weapon's damage wherever it lands.
TEST(HitZones, TheRiflesVitalsShotKillsADeerWhereALegShotWoundsIt) {
    struct Case {
        std::string rules;
        const char* zone;
        float health;  // left after the shot
        const char* line;
    };
    const Case cases[] = {
        {Rules(), "ZoneVitals", -12.5f, "VITALS - KILLED"},
        {Rules(), "ZoneLegs", 77.5f, "LEGS - RUNS"},
        {Rules(), "ZoneBody", 55, "BODY - RUNS"},
        {Rules(), "ZoneHead", -35, "HEAD - KILLED"},
        {Rules(R"(, "hitZones": false)"), "ZoneVitals", 55, ""},
        {Rules(R"(, "hitZones": false)"), "ZoneLegs", 55, ""},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.zone) + c.rules;
        Hunt h(Guns(c.rules + Creature("Deer", kPlayerAt.x, kDeerZ)));
        AnimalsController& deer = DeerOf(h);
        h.LookAtZone(c.zone);
        h.Fire();
        ASSERT_TRUE(PlayerAttack::hit.hitSomething) << what;
        EXPECT_EQ(PlayerAttack::hit.object->name, c.zone) << what;
        EXPECT_FLOAT_EQ(deer.health, c.health) << what;
        EXPECT_EQ(deer.is_Dead, c.health <= 0) << what;
        EXPECT_EQ(game::HitMarker::hits, 1) << what;
        auto* line = h.s.world.Find("HitReaction");
        EXPECT_EQ(line ? line->Get<engine::Text>()->text : std::string(), c.line) << what;
        if (deer.is_Dead) {  // the trophy names the zone of the killing shot
            const auto& kept = h.s.world.Module<game::TrophyRoom>().All();
            ASSERT_EQ(kept.size(), 1u) << what;
            EXPECT_EQ(kept[0].zone, c.line[0] == 'V' ? "vitals" : "head") << what;
        }
        if (c.health > 50) {
            const Vec3 before = deer.GetObject().Position();
            h.s.Seconds(2);
            EXPECT_GT(deer.GetObject().Position().z - before.z, 4) << what << ": a wounded deer runs from the shot";
        }
    }
}

TEST(HitZones, ADeerOfTheStoryLevelsTakesTheWeaponsDamageUnderTheRulesToo) {
    Hunt h(Guns(Rules() + R"(, {"template": "templates/creatures/Deer.json", "position": [40, 0, 30]})"));
    h.Hold();
    h.LookAt(DeerOf(h).GetObject().Position() + Vec3{0, 1, 0});
    h.Fire();
    EXPECT_FLOAT_EQ(DeerOf(h).health, 55);
}

// The sniper's bullet at 500 m/s: 250 m away it lands about 1.2 m lower than it was aimed and half
// a second after the shot, where at 10 m it lands at once and as aimed.
TEST(Ballistics, TheSnipersBulletAt250mLandsLowerAndLaterThanAt10m) {
    struct Landing {
        float y = 0;
        int frames = 0;
    };
    auto shoot = [](float range, const std::string& rules) {
        Hunt h(Guns(rules + R"(, {"name": "Wall", "position": [40, 1, )" + std::to_string(kPlayerAt.z + range) +
                        R"(], "components": [{"type": "BoxCollider", "size": [20, 20, 1]}]})",
                    true));
        weapon_test::Armed a(h.s);
        Landing l;
        a.fire.Pressed = true;
        for (; l.frames < 120 && !PlayerAttack::hit.hitSomething; ++l.frames) h.s.Frames(1);
        l.y = PlayerAttack::hit.point.y;
        EXPECT_TRUE(PlayerAttack::hit.hitSomething) << range;
        EXPECT_NEAR(PlayerAttack::hit.distance, range - 0.5f, 0.1f) << range;
        return l;
    };
    const Landing near = shoot(10, Rules()), far = shoot(250, Rules());
    EXPECT_NEAR(near.y, 1, 0.01f);
    EXPECT_LE(near.frames, 3);
    EXPECT_NEAR(far.y, 1 - 0.5f * 9.81f * 0.5f * 0.5f, 0.1f);
    EXPECT_NEAR(far.frames, 30, 2) << "half a second at 60 frames a second";

    const Landing flat = shoot(250, Rules(R"(, "ballistics": false)"));
    EXPECT_NEAR(flat.y, 1, 0.01f) << "without the rule a shot lands at once, where it was aimed";
    EXPECT_EQ(flat.frames, 1);
}

// Each hunt creature is its story twin with the solid box cut into the four zones, beside the
// wounds and the spoor; the story templates carry no zone.
TEST(HitZones, TheHuntCreaturesCarryTheFourZones) {
    for (const char* name : {"Deer", "Hare", "Raptor", "Triceratops", "Stegosaurus", "Trex"}) {
        Hunt h(Guns(Creature(name, 40, 40) + R"(, {"template": "templates/creatures/)" + std::string(name) +
                    R"(.json", "position": [20, 0, 60]})"));
        int zones[4] = {}, storyZones = 0;
        h.s.world.EachComponent([&](engine::Component& c) {
            auto* z = c.As<game::HitZone>();
            if (!z) return;
            if (engine::Distance(z->GetObject().Root().Position(), {20, 0, 60}) < 5) ++storyZones;
            else ++zones[int(z->zone)];
        });
        for (int z = 0; z < 4; ++z) EXPECT_EQ(zones[z], 1) << name << " zone " << game::kZoneNames[z];
        EXPECT_EQ(storyZones, 0) << name;
        EXPECT_TRUE(h.s.world.FindComponent<game::Wounds>(true)) << name;
        EXPECT_TRUE(h.s.world.FindComponent<game::Spoor>(true)) << name;
    }
}

// The scope's marks sit under the cross where the sniper's bullet falls: farther, lower.
TEST(Ballistics, TheScopeMarksWhereTheBulletFallsAt100To300m) {
    Hunt h(Guns(Rules(), true));
    weapon_test::Armed a(h.s);
    a.aim.Pressed = true;
    h.s.Seconds(0.5);
    float y[3] = {};
    int i = 0;
    for (const char* mark : {"Mark100", "Mark200", "Mark300"})
        y[i++] = a.Object(std::string("Canvas/Scope/RangeMarks/") + mark).Get<engine::UiRect>()->position.y;
    // 300 m at 500 m/s: 1.77 m low, 0.34 degrees, of the 5 degrees from the middle to the top.
    EXPECT_NEAR(y[2], std::atan(1.77f / 300) / std::tan(5 * engine::kDegToRad) * 360, 1);
    // The drop grows with the square of the range, its angle with the range.
    EXPECT_NEAR(y[1] / y[2], 2.0f / 3, 0.01f);
    EXPECT_NEAR(y[0] / y[2], 1.0f / 3, 0.01f);
}
