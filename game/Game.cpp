#include "game/Game.h"

#include "engine/core/Registry.h"
#include "engine/core/Statics.h"
#include "game/flow/LevelManager.h"
#include "game/flow/MainMenu.h"
#include "game/flow/MenuController.h"
#include "game/flow/Splash.h"
#include "game/player/FirstPersonController.h"

namespace game {

void RegisterGame() {
    engine::Registry& r = engine::Registry::Get();
    r.Add<Splash>();
    r.Add<LevelScript>();
    r.Add<MainMenu>();
    r.Add<LevelManager>();
    r.Add<MenuController>();
    r.Add<FirstPersonController>();

    engine::Statics& s = engine::Statics::Get();
    s.Add("MenuController.GameIsPaused", MenuController::GameIsPaused, false);
}

}  // namespace game
