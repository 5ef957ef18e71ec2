#include "game/bot/BotDecisions.h"

#include <gtest/gtest.h>

namespace {

using game::bot::Creature;
using game::bot::Kind;
using game::bot::Mode;
using engine::Vec3;

Creature At(std::uint64_t id, Kind kind, Vec3 position, bool dead = false, Vec3 velocity = {}) {
    Creature c;
    c.id = id;
    c.kind = kind;
    c.position = position;
    c.aimPoint = position + Vec3{0, 1, 0};
    c.velocity = velocity;
    c.dead = dead;
    return c;
}

TEST(BotTarget, PicksWhatCountsInTheMode) {
    const std::vector<Creature> seen = {
        At(1, Kind::Tyrant, {5, 0, 0}),     At(2, Kind::Animal, {10, 0, 0}), At(3, Kind::Objective, {40, 0, 0}, true),
        At(4, Kind::Objective, {60, 0, 0}), At(5, Kind::Brute, {3, 0, 0}),   At(6, Kind::Herbivore, {20, 0, 0}),
    };
    // A story level goes for the living objective, however far; a hunt for the nearest game,
    // never the tyrant or a brute that bullets do not hurt.
    EXPECT_EQ(game::bot::ChooseTarget(seen, {}, Mode::Story, 0), 3);
    EXPECT_EQ(game::bot::ChooseTarget(seen, {}, Mode::Hunt, 0), 1);
    // Nothing that counts: no target.
    EXPECT_EQ(game::bot::ChooseTarget({At(1, Kind::Tyrant, {}), At(2, Kind::Objective, {}, true)}, {}, Mode::Story, 0),
              -1);
}

TEST(BotTarget, KeepsItsTargetUntilARaptorComesNear) {
    std::vector<Creature> seen = {At(1, Kind::Animal, {5, 0, 0}), At(2, Kind::Animal, {30, 0, 0}),
                                  At(3, Kind::Raptor, {50, 0, 0})};
    // The far animal it was shooting at stays the target though a nearer one shows up.
    EXPECT_EQ(game::bot::ChooseTarget(seen, {}, Mode::Hunt, 2), 1);
    // A dead one is let go for the nearest.
    seen[1].dead = true;
    EXPECT_EQ(game::bot::ChooseTarget(seen, {}, Mode::Hunt, 2), 0);
    // A raptor within reach comes first, in a story level too.
    seen[2].position = {15, 0, 0};
    EXPECT_EQ(game::bot::ChooseTarget(seen, {}, Mode::Hunt, 1), 2);
    seen.push_back(At(4, Kind::Objective, {60, 0, 0}));
    EXPECT_EQ(game::bot::ChooseTarget(seen, {}, Mode::Story, 4), 2);
    // Height does not count toward the distance: a raptor on a ledge is still near.
    seen[2].position = {15, 30, 0};
    EXPECT_EQ(game::bot::ChooseTarget(seen, {}, Mode::Story, 4), 2);
}

TEST(BotReload, OnlyAnEmptyMagazineWithBulletsLeft) {
    struct Case {
        int magazine, reserve;
        bool reload;
    };
    for (auto [magazine, reserve, reload] :
         {Case{0, 21, true}, {0, 1, true}, {1, 21, false}, {0, 0, false}, {-1, 5, false}, {0, -1, false}}) {
        EXPECT_EQ(game::bot::ShouldReload(magazine, reserve), reload) << magazine << " / " << reserve;
    }
}

TEST(BotBackAway, FromTheTyrantAndFromWhatComesAtIt) {
    const Vec3 player{0, 0, 0};
    struct Case {
        const char* what;
        Creature c;
        Vec3 away;
    };
    const Case cases[] = {
        {"tyrant within reach", At(1, Kind::Tyrant, {0, 0, 30}), {0, 0, -1}},
        {"tyrant far off", At(1, Kind::Tyrant, {0, 0, 60}), {}},
        {"dead tyrant", At(1, Kind::Tyrant, {0, 0, 10}, true), {}},
        {"raptor charging", At(2, Kind::Raptor, {5, 0, 0}, false, {-6, 0, 0}), {-1, 0, 0}},
        {"raptor close but walking off", At(2, Kind::Raptor, {5, 0, 0}, false, {6, 0, 0}), {}},
        {"raptor charging from afar", At(2, Kind::Raptor, {20, 0, 0}, false, {-6, 0, 0}), {}},
        {"boar charging", At(3, Kind::Brute, {0, 0, -4}, false, {0, 0, 5}), {0, 0, 1}},
        {"objective close by", At(4, Kind::Objective, {2, 0, 0}, false, {-5, 0, 0}), {}},
    };
    for (const Case& c : cases) {
        const Vec3 got = game::bot::BackAwayDirection({c.c}, player);
        EXPECT_NEAR(got.x, c.away.x, 1e-4f) << c.what;
        EXPECT_NEAR(got.y, 0, 1e-4f) << c.what;
        EXPECT_NEAR(got.z, c.away.z, 1e-4f) << c.what;
    }
    // The tyrant as an objective is gone for, but backed from while it charges.
    Creature charging = At(5, Kind::Objective, {0, 0, 30}, false, {0, 0, -6.5f});
    charging.killer = true;
    Creature strolling = At(5, Kind::Objective, {0, 0, 30}, false, {0, 0, -1.5f});
    strolling.killer = true;
    EXPECT_NEAR(game::bot::BackAwayDirection({charging}, player).z, -1, 1e-4f);
    EXPECT_FLOAT_EQ(game::bot::BackAwayDirection({strolling}, player).SqrLength(), 0);

    // With no bullet left a raptor is kept at a distance even while it walks off; the tyrant's
    // distance stays what it was.
    const Creature walkingOff = At(2, Kind::Raptor, {0, 0, 15}, false, {0, 0, 6});
    EXPECT_NEAR(game::bot::BackAwayDirection({walkingOff}, player, false).z, -1, 1e-4f);
    EXPECT_FLOAT_EQ(game::bot::BackAwayDirection({walkingOff}, player, true).SqrLength(), 0);
    EXPECT_FLOAT_EQ(game::bot::BackAwayDirection({At(1, Kind::Tyrant, {0, 0, 60})}, player, false).SqrLength(), 0);

    // Two threats: the nearer one weighs more, and the way out is on the ground.
    const Vec3 both = game::bot::BackAwayDirection(
        {At(1, Kind::Tyrant, {0, 5, 40}), At(2, Kind::Raptor, {4, 0, 0}, false, {-6, 0, 0})}, player);
    EXPECT_LT(both.x, -0.5f);
    EXPECT_LT(both.z, 0);
    EXPECT_FLOAT_EQ(both.y, 0);
    EXPECT_NEAR(both.Length(), 1, 1e-4f);
}

}  // namespace
