/*
 * Turns the Run button's held state into a walking or running speed and a stamina figure. Each
 * frame compares the button with the frame before, switches speed on the press and the release,
 * then either drains or refills stamina and passes the figure to the stats display. Speed is
 * written only at those switches and when stamina runs out.
 */
#include "game/player/PlayerSprintMobile.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/player/FixedButton.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerStats.h"

namespace game {

void PlayerSprintMobile::Describe(engine::Fields& f) {
    f.Designer("toggleOnRunBtn", toggleOnRunBtn);
    f.Designer("sprint_Speed", sprint_Speed).Min(0);
    f.Designer("move_Speed", move_Speed).Min(0);
    f.Designer("sprint_Treshold", sprint_Treshold).Min(0);
    f.RunTime("sprint_Value", sprint_Value);
    f.RunTime("is_sprinting", is_sprinting);
    f.RunTime("playerMovement", playerMovement);
    f.RunTime("player_Stats", player_Stats);
}

void PlayerSprintMobile::OnCreate() {
    playerMovement = GetObject().Get<PlayerMovement>();
    player_Stats = GetObject().Get<PlayerStats>();
}

void PlayerSprintMobile::SetSprinting(bool sprinting) {
    is_sprinting = sprinting;
    if (playerMovement) playerMovement->speed = sprinting ? sprint_Speed : move_Speed;
}

void PlayerSprintMobile::Show() {
    if (player_Stats) player_Stats->Display_StaminaStats(sprint_Value);
}

void PlayerSprintMobile::OnFrame() {
    const float dt = float(GetWorld().FrameTime());
    const bool held = toggleOnRunBtn && toggleOnRunBtn->Pressed;
    // A missing button counts as not held, so losing it in mid-run gives a release and the walking
    // speed returns.
    const bool pressed = held && !mRunHeld, released = !held && mRunHeld;
    mRunHeld = held;
    if (pressed && sprint_Value > 0) SetSprinting(true);
    if (released) SetSprinting(false);
    // With 10 per second, a full 100 lasts 10 seconds and takes 20 to return. Holding on at zero
    // keeps it at zero: recovery needs the release.
    if (held) {
        sprint_Value -= sprint_Treshold * dt;
        if (sprint_Value <= 0) {
            sprint_Value = 0;
            if (is_sprinting) SetSprinting(false);
        }
        Show();
        return;
    }
    // The exact comparison holds because the cap below stores exactly 100; a full bar is then no
    // longer redrawn.
    if (sprint_Value == 100) return;
    sprint_Value += sprint_Treshold * 0.5f * dt;
    Show();
    if (sprint_Value > 100) sprint_Value = 100;
}

}  // namespace game
