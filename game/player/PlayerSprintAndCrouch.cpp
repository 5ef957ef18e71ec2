/*
 * Switches the movement speed, footstep volume and step interval between walking, sprinting and
 * crouching, and keeps the stamina that limits sprinting. OnCreate finds the components, OnBegin
 * gives the footsteps their walking values, and each frame Sprint runs before Crouch. Both change
 * mode through Apply, which writes into PlayerMovement and PlayerFootsteps. Only is_Crouching is
 * remembered here, and Sprint reads it to leave the crouched speed alone.
 */
#include "game/player/PlayerSprintAndCrouch.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/common/Names.h"
#include "game/player/PlayerFootsteps.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerStats.h"

namespace game {

void PlayerSprintAndCrouch::Describe(engine::Fields& f) {
    f.RunTime("playerMovement", playerMovement);
    f.Designer("sprint_Speed", sprint_Speed).Min(0);
    f.Designer("move_Speed", move_Speed).Min(0);
    f.Designer("crouch_Speed", crouch_Speed).Min(0);
    f.RunTime("look_Root", look_Root);
    f.RunTime("stand_Height", stand_Height);
    f.RunTime("crouch_Height", crouch_Height);
    f.RunTime("is_Crouching", is_Crouching);
    f.RunTime("player_Footsteps", player_Footsteps);
    f.RunTime("sprint_Volume", sprint_Volume);
    f.RunTime("crouch_Volume", crouch_Volume);
    f.RunTime("walk_Volume_Min", walk_Volume_Min);
    f.RunTime("walk_Volume_Max", walk_Volume_Max);
    f.RunTime("walk_Step_Distance", walk_Step_Distance);
    f.RunTime("sprint_Step_Distance", sprint_Step_Distance);
    f.RunTime("crouch_Step_Distance", crouch_Step_Distance);
    f.RunTime("player_Stats", player_Stats);
    f.RunTime("sprint_Value", sprint_Value);
    f.Designer("sprint_Treshold", sprint_Treshold).Min(0);
}

void PlayerSprintAndCrouch::OnCreate() {
    engine::Object& self = GetObject();
    playerMovement = self.Get<PlayerMovement>();
    // The first child is taken as the root to lower, so the order of the player's children
    // matters. Without children, crouching still changes speed and sound.
    look_Root = self.Children().empty() ? nullptr : self.Children().front();
    // The children are not activated yet while their parent is created: look at their own
    // shown flags.
    auto find = [](auto& next, engine::Object& o) -> PlayerFootsteps* {
        // The search goes depth first: a hidden object rules out its whole branch, and the first
        // footsteps found win.
        if (!o.ShownSelf()) return nullptr;
        if (auto* f = o.Get<PlayerFootsteps>()) return f;
        for (engine::Object* child : o.Children())
            if (auto* f = next(next, *child)) return f;
        return nullptr;
    };
    player_Footsteps = find(find, self);
    player_Stats = self.Get<PlayerStats>();
}

void PlayerSprintAndCrouch::OnBegin() {
    // The speed keeps its own value until the first change of mode.
    if (!player_Footsteps) return;
    player_Footsteps->volume_Min = walk_Volume_Min;
    player_Footsteps->volume_Max = walk_Volume_Max;
    player_Footsteps->step_Distance = walk_Step_Distance;
}

void PlayerSprintAndCrouch::OnFrame() {
    Sprint();
    Crouch();
}

void PlayerSprintAndCrouch::Apply(Mode mode) {
    // Walking values are the starting point, and the other modes overwrite them. Sprint and crouch
    // set both volume limits to the same number, which leaves no random spread.
    float speed = move_Speed, lo = walk_Volume_Min, hi = walk_Volume_Max, step = walk_Step_Distance;
    if (mode == Mode::Sprint) {
        speed = sprint_Speed;
        lo = hi = sprint_Volume;
        step = sprint_Step_Distance;
    } else if (mode == Mode::Crouch) {
        speed = crouch_Speed;
        lo = hi = crouch_Volume;
        step = crouch_Step_Distance;
    }
    if (playerMovement) playerMovement->speed = speed;
    // Movement and footsteps are checked separately, so a player without one still gets the
    // other's change.
    if (!player_Footsteps) return;
    player_Footsteps->step_Distance = step;
    player_Footsteps->volume_Min = lo;
    player_Footsteps->volume_Max = hi;
}

void PlayerSprintAndCrouch::Show() {
    if (player_Stats) player_Stats->Display_StaminaStats(sprint_Value);
}

void PlayerSprintAndCrouch::Sprint() {
    const engine::Input& in = GetWorld().Module<engine::Input>();
    const float dt = float(GetWorld().FrameTime());
    // The speed changes on the press and the release, while the drain below follows the held key.
    // A press with no stamina left therefore stays at walking speed.
    if (sprint_Value > 0 && in.GetActionDown(engine::Action::Run) && !is_Crouching) Apply(Mode::Sprint);
    if (in.GetActionUp(engine::Action::Run) && !is_Crouching) Apply(Mode::Walk);
    if (in.GetAction(engine::Action::Run) && !is_Crouching) {
        sprint_Value -= sprint_Treshold * dt;
        // Running dry while the key is held drops to walking. The value then stays at 0 until the
        // key is released or the player crouches, because the return below skips recovery.
        if (sprint_Value <= 0) {
            sprint_Value = 0;
            Apply(Mode::Walk);
        }
        Show();
        return;
    }
    // Full stamina is stored as exactly 100 by the cut at the end, so this comparison is reliable
    // and spares the display a needless update.
    if (sprint_Value == 100) return;
    // With the default of 10 this recovers 5 a second: 20 s from empty to full, against 10 s to
    // drain.
    sprint_Value += sprint_Treshold * 0.5f * dt;
    // The bars see the overshoot; the value is cut back after.
    Show();
    if (sprint_Value > 100) sprint_Value = 100;
}

void PlayerSprintAndCrouch::Crouch() {
    if (!GetWorld().Module<engine::Input>().GetActionDown(engine::Action::Crouch)) return;
    if (is_Crouching) {
        // The whole local position is replaced, so a sideways offset of the root would be lost.
        // With the heights 1.6 and 1.0 the view moves by 0.6.
        if (look_Root) look_Root->localPosition = {0, stand_Height, 0};
        Apply(Mode::Walk);
        is_Crouching = false;
    } else {
        if (look_Root) look_Root->localPosition = {0, crouch_Height, 0};
        Apply(Mode::Crouch);
        is_Crouching = true;
    }
}

}  // namespace game
