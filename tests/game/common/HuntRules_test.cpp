/*
 * Checks that the active rules lookup follows the rules object: null in a scene without one, the
 * component while it is shown, null while hidden, and null again once it is removed and a frame
 * has run.
 */
#include "game/common/HuntRules.h"

#include <gtest/gtest.h>

#include "SceneFixture.h"

// The scene's rules are found while their object is shown, and only then.
TEST(HuntRules, TheSceneHoldsThemWhileTheirObjectIsShown) {
    SceneFixture s;
    EXPECT_EQ(game::ActiveHuntRules(s.world), nullptr) << "a scene without them plays by the story's rules";
    auto& rules = s.Make<game::HuntRules>("Rules");
    EXPECT_EQ(game::ActiveHuntRules(s.world), &rules);
    rules.GetObject().SetShown(false);
    EXPECT_EQ(game::ActiveHuntRules(s.world), nullptr);
    rules.GetObject().SetShown(true);
    EXPECT_EQ(game::ActiveHuntRules(s.world), &rules);
    s.world.Remove(rules.GetObject());
    s.Frames(1);
    EXPECT_EQ(game::ActiveHuntRules(s.world), nullptr);
}
