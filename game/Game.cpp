#include "game/Game.h"

#include "engine/core/Registry.h"
#include "engine/core/Statics.h"
#include "game/flow/LevelManager.h"
#include "game/flow/MainMenu.h"
#include "game/flow/MenuController.h"
#include "game/flow/Splash.h"
#include "game/player/DisableRenderer.h"
#include "game/player/FirstPersonController.h"
#include "game/player/FixedButton.h"
#include "game/player/FixedTouchField.h"
#include "game/player/MobileScript.h"
#include "game/player/PlayerFootsteps.h"
#include "game/player/PlayerLook.h"
#include "game/player/PlayerMovementMobile.h"
#include "game/player/PlayerSprint.h"
#include "game/player/PlayerSprintAndCrouch.h"
#include "game/player/PlayerStats.h"
#include "game/player/StaminaColor.h"
#include "game/player/WaterFloat.h"
#include "game/player/scr_camera.h"

namespace game {

void RegisterGame() {
    engine::Registry& r = engine::Registry::Get();
    r.Add<Splash>();
    r.Add<LevelScript>();
    r.Add<MainMenu>();
    r.Add<LevelManager>();
    r.Add<MenuController>();
    r.Add<FirstPersonController>();
    r.Add<FixedButton>();
    r.Add<FixedTouchField>();
    r.Add<MobileScript>();
    r.Add<scr_camera>();
    r.Add<PlayerMovement>();
    r.Add<PlayerMovementMobile>();
    r.Add<PlayerSprintAndCrouch>();
    r.Add<PlayerSprint>();
    r.Add<PlayerStats>();
    r.Add<StaminaColor>();
    r.Add<PlayerFootsteps>();
    r.Add<WaterFloat>();
    r.Add<DisableRenderer>();
    r.Add<PlayerLook>();

    engine::Statics& s = engine::Statics::Get();
    s.Add("MenuController.GameIsPaused", MenuController::GameIsPaused, false);
    s.Add("PlayerSprint.stamina_Value", PlayerSprint::stamina_Value, 100.0f);
}

}  // namespace game
