#include "game/bot/FrontEnd.h"

#include <cstdio>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Ui.h"
#include "game/bot/BotPilot.h"
#include "game/common/Names.h"

namespace game::bot {

namespace {

// A button pressed once is given this long (game seconds) to lead on before it is pressed
// again: the menus wait a few seconds behind a fade before they change the scene.
constexpr double kRetap = 8;
// Between presses of different buttons (a page turn, then a level).
constexpr double kBetweenTaps = 0.3;

// The button to press next on the way to `scene` from the running scene, or null to wait.
const char* NextButton(engine::World& world, const std::string& scene, std::string& levelButton) {
    const std::string& here = world.SceneName();
    const bool hunt = scene == scene::kDayHunt || scene == scene::kNightHunt || scene == scene::kStalkHunt;
    if (here == scene::kMainMenu) {
        if (scene == scene::kDayHunt) return "DayHuntButton";
        if (scene == scene::kNightHunt) return "NightHuntButton";
        if (scene == scene::kStalkHunt) return "StalkHuntButton";
        return "PlayButton";
    }
    if (here == scene::kLevelSelect) {
        if (hunt || scene == scene::kMainMenu) return "MenuButton";
        const int index = world.BuildIndexOf(scene);
        char name[32];
        std::snprintf(name, sizeof name, "Level%02dButton", index);
        levelButton = name;
        // Its page shown, the level's own button; else the next page.
        return world.Find(levelButton) ? levelButton.c_str() : "NextButton";
    }
    return nullptr;  // the splash: it moves on by itself
}

}  // namespace

bool WalkTo(engine::World& world, BotPilot& pilot, const std::function<bool()>& frame, const std::string& scene,
            double limitSeconds) {
    const double start = world.Time();
    std::string attachedTo, lastButton, levelButton;
    double lastTap = -1e9;
    while (world.SceneName() != scene) {
        if (world.Time() - start > limitSeconds) return false;
        if (attachedTo != world.SceneName()) {
            pilot.Begin(world, Mode::Story);
            attachedTo = world.SceneName();
            lastButton.clear();
        }
        const double now = world.Time();
        const char* name = NextButton(world, scene, levelButton);
        engine::Object* button = name ? world.Find(name) : nullptr;
        auto* rect = button ? button->Get<engine::UiRect>() : nullptr;
        const bool again = name && lastButton == name;
        if (rect && now - lastTap > (again ? kRetap : kBetweenTaps)) {
            pilot.Tap(world, rect->ScreenRect().Center());
            lastButton = name;
            lastTap = now;
        } else {
            pilot.Idle(world);
        }
        if (!frame()) return false;
    }
    return true;
}

}  // namespace game::bot
