/*
 * Spends and recovers stamina around the Run button and tells the controller whether to walk.
 * ToggleOnSprint does the work each frame: it drains while Run and movement are both held,
 * recovers through SprintCooldown while Run is up, and sends the value to the stats display.
 * Holding Run without moving neither drains nor recovers.
 */
#include "game/player/PlayerSprint.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/common/Names.h"
#include "game/player/FirstPersonController.h"
#include "game/player/MoveInput.h"
#include "game/player/PlayerStats.h"

namespace game {

float PlayerSprint::stamina_Value = 100;

void PlayerSprint::Describe(engine::Fields& f) {
    f.Designer("toggleOnRunBtnObj", toggleOnRunBtnObj);
    f.Designer("MoveJoystickObj", MoveJoystickObj);
    f.Designer("toggleOnRunBtn", toggleOnRunBtn);
    f.Designer("MoveJoystick", MoveJoystick);
    f.Designer("is_sprinting", is_sprinting);
    f.Designer("firstPersonController", firstPersonController);
    f.RunTime("stamina_Value", stamina_Value);
    f.Designer("stamina_Treshold", stamina_Treshold).Min(0);
    f.Designer("recovery_value", recovery_value).Min(0);
}

void PlayerSprint::OnCreate() { player_Stats = GetObject().Get<PlayerStats>(); }

void PlayerSprint::OnBegin() {
    engine::World& w = GetWorld();
    // These lookups by name replace whatever the designer set in the four fields, with null when
    // nothing is found.
    toggleOnRunBtnObj = w.Find(objectName::kRun);
    MoveJoystickObj = w.Find(objectName::kFixedJoystick);
    toggleOnRunBtn = toggleOnRunBtnObj ? toggleOnRunBtnObj->Get<FixedButton>() : nullptr;
    MoveJoystick = MoveJoystickObj ? MoveJoystickObj->Get<engine::FixedJoystick>() : nullptr;
    SetWalking(true);
    is_sprinting = false;
}

void PlayerSprint::SetWalking(bool walking) {
    if (firstPersonController) firstPersonController->m_IsWalking = walking;
}

void PlayerSprint::ToggleOnSprint() {
    const float dt = float(GetWorld().FrameTime());
    const bool run = toggleOnRunBtn && toggleOnRunBtn->Pressed;
    const bool moving = MoveJoystick && MoveHeld(GetWorld().Module<engine::Input>(), *MoveJoystick);
    // At the default 10 a second and a 0.02 s frame, a value of 0.35 falls to 0.15 here, so the
    // second test passes too, takes it to -0.05 and sets walking; the floor below then makes it 0.
    if (run && moving && stamina_Value >= 0.3f) {
        stamina_Value -= stamina_Treshold * dt;
        is_sprinting = true;
        SetWalking(false);
    }
    // Read after the drain above: the frame that empties the budget drains twice and walks.
    if (run && moving && stamina_Value <= 0.29f) {
        stamina_Value -= stamina_Treshold * dt;
        is_sprinting = false;
        SetWalking(true);
    }
    if (stamina_Value <= 0) stamina_Value = 0;
    if (!run) {
        SprintCooldown();
        is_sprinting = false;
        SetWalking(true);
    }
    if (player_Stats) player_Stats->Display_StaminaStats(stamina_Value);
}

void PlayerSprint::SprintCooldown() {
    // The exact comparison works because the cut below stores exactly 100.
    if (stamina_Value == 100) return;
    // With the defaults this is 10 / 5 = 2 a second, so recovering from empty takes 50 s.
    stamina_Value += stamina_Treshold / recovery_value * float(GetWorld().FrameTime());
    // The display may get slightly more than 100 here; ToggleOnSprint sends it the cut value
    // afterwards.
    if (player_Stats) player_Stats->Display_StaminaStats(stamina_Value);
    if (stamina_Value > 100) stamina_Value = 100;
}

}  // namespace game
