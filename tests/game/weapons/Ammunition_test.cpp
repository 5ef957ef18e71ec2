#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "game/common/Gear.h"
#include "game/weapons/WeaponHandler.h"

using game::WeaponHandler;

// Under the ammunition rule a hunt starts with a full magazine and the rounds bought in reserve;
// the timed hunts keep their weapons' own counts.
TEST(Ammunition, TheStalkHuntStartsWithWhatTheShopSold) {
    SceneFixture s;
    game::GearLocker& gear = s.world.Module<game::GearLocker>();
    gear.SetRounds(0, 333);  // the pistol's
    ASSERT_TRUE(gear.Save().ok);

    std::string error;
    ASSERT_TRUE(s.world.LoadSceneNow("DayHunt", &error)) << error;
    s.Frames(5);
    EXPECT_NE(WeaponHandler::static_bulletRemaining, 333) << "the day hunt's weapons carry their own rounds";

    ASSERT_TRUE(s.world.LoadSceneNow("StalkHunt", &error)) << error;
    s.Frames(5);
    ASSERT_GT(WeaponHandler::static_bulletPerMag, 0);
    EXPECT_EQ(WeaponHandler::static_currentBullet, WeaponHandler::static_bulletPerMag) << "a full magazine";
    EXPECT_EQ(WeaponHandler::static_bulletRemaining, 333);
}
