#include "game/player/PlayerFreeze.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/player/FirstPersonController.h"
#include "game/player/MobileScript.h"
#include "game/player/PlayerFootsteps.h"
#include "game/player/PlayerLook.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerSprint.h"
#include "game/player/PlayerCrouch.h"
#include "game/player/PlayerSprintAndCrouch.h"
#include "game/player/PlayerSprintMobile.h"

namespace game {

namespace {

// What moves, turns or drains the player from the input, in any of the three setups.
// PlayerMovementMobile is a PlayerMovement.
bool MovesOrLooks(engine::Component* c) {
    return dynamic_cast<FirstPersonController*>(c) || dynamic_cast<MobileScript*>(c) ||
           dynamic_cast<PlayerSprint*>(c) || dynamic_cast<PlayerMovement*>(c) || dynamic_cast<PlayerLook*>(c) ||
           dynamic_cast<PlayerSprintAndCrouch*>(c) || dynamic_cast<PlayerCrouch*>(c) ||
           dynamic_cast<PlayerSprintMobile*>(c) || dynamic_cast<PlayerFootsteps*>(c);
}

}  // namespace

void PlayerFreeze::Describe(engine::Fields& f) {
    f.RunTime("frozen", frozen);
    f.Operation("Freeze", &PlayerFreeze::Freeze);
    f.Operation("Release", &PlayerFreeze::Release);
}

void PlayerFreeze::Freeze() {
    if (frozen) return;
    frozen = true;
    mSwitchedOff.clear();
    FreezeIn(GetObject());
}

void PlayerFreeze::FreezeIn(engine::Object& object) {
    for (auto& c : object.Components()) {
        if (!c->Enabled() || !MovesOrLooks(c.get())) continue;
        c->SetEnabled(false);
        mSwitchedOff.emplace_back(c.get());
    }
    for (engine::Object* child : object.Children()) FreezeIn(*child);
}

void PlayerFreeze::Release() {
    if (!frozen) return;
    frozen = false;
    // A part removed while frozen reads as empty and is skipped.
    for (auto& c : mSwitchedOff)
        if (c) c->SetEnabled(true);
    mSwitchedOff.clear();
    // Play has the devices again from the next frame: a key pressed at once steers, it does not
    // walk the menu that just closed.
    GetWorld().Module<engine::Input>().ClaimPlay();
}

void FreezePlayer(engine::Object& player, bool frozen) {
    auto* freeze = player.Get<PlayerFreeze>();
    if (!freeze && !frozen) return;  // never frozen: nothing to give back
    if (!freeze) freeze = &player.Add<PlayerFreeze>();
    if (frozen) freeze->Freeze();
    else freeze->Release();
}

}  // namespace game
