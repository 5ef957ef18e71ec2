#include "game/bot/Autoplay.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace {

std::vector<std::string> Scenes(const std::vector<game::bot::LevelRun>& plan) {
    std::vector<std::string> names;
    for (const auto& run : plan) names.push_back(run.scene + (run.hunt ? " hunt" : ""));
    return names;
}

TEST(AutoplayPlan, WhatEachArgumentPlays) {
    engine::World world;
    world.SetBuildList({"Splash", "Level01", "Level02", "Level03", "MainMenu", "LevelSelect", "DayHunt", "NightHunt"});
    using Names = std::vector<std::string>;
    struct Case {
        const char* arg;
        Names plays;
    };
    const Case cases[] = {
        {"", {"Level01", "Level02", "Level03", "DayHunt hunt", "NightHunt hunt"}},
        {"2", {"Level02"}},
        {"Level03", {"Level03"}},
        {"NightHunt", {"NightHunt hunt"}},
    };
    for (const Case& c : cases) {
        std::vector<game::bot::LevelRun> plan;
        std::string error;
        ASSERT_TRUE(game::bot::PlanAutoplay(world, c.arg, plan, error)) << c.arg << ": " << error;
        EXPECT_EQ(Scenes(plan), c.plays) << c.arg;
    }
    // Every story level has a limit; one not in the table gets the default.
    EXPECT_GT(game::bot::StoryLevelLimit("Level01"), 0);
    EXPECT_GT(game::bot::StoryLevelLimit("Level13"), 0);

    // The splash, the menus, an index past the levels and an unknown name are refused, saying so.
    for (const char* bad : {"0", "4", "-1", "12", "MainMenu", "Level99", "2x"}) {
        std::vector<game::bot::LevelRun> plan;
        std::string error;
        EXPECT_FALSE(game::bot::PlanAutoplay(world, bad, plan, error)) << bad;
        EXPECT_NE(error.find("autoplay: "), std::string::npos) << bad << ": " << error;
        EXPECT_TRUE(plan.empty()) << bad;
    }
}

}  // namespace
