/*
 * Gives the player's current weapon a magazine when he enters the trigger volume, then hides the
 * model, plays the sound, shows the HUD line and schedules the object's removal. The HUD line is
 * looked up at creation and again at begin if its text was not found; the pickup works without it.
 */
#include "game/weapons/AmmoCrate.h"

#include <cctype>

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Ui.h"
#include "game/common/Names.h"
#include "game/common/Refs.h"
#include "game/weapons/WeaponHandler.h"
#include "game/weapons/WeaponManager.h"

namespace game {

namespace {
// Long enough for the pickup sound to finish after the model has gone.
constexpr double kRemoveAfterSeconds = 1.5;
}  // namespace

void AmmoCrate::Describe(engine::Fields& f) {
    f.Designer("model", model);
    f.Designer("pickupSound", pickupSound);
    f.RunTime("line", line);
    f.RunTime("used", used);
}

void AmmoCrate::OnCreate() { FindLine(); }

void AmmoCrate::OnBegin() {
    // The HUD may come later in the scene file than the crate.
    if (mLineText) return;
    FindLine();
    if (!mLineText)
        engine::Log("AmmoCrate on " + GetObject().Path() + ": no HUD object named \"" + kLineName + "\" with a Text");
}

void AmmoCrate::FindLine() {
    line = GetWorld().Find(kLineName);
    if (!line) return;
    mLineText = line->Get<engine::Text>();
    mLineClip = line->Get<engine::ClipPlayer>();
}

void AmmoCrate::OnVolumeEnter(engine::Component& other) {
    // The crate stays in the world for a while after the pickup, so `used` keeps a second entry
    // from paying out again.
    if (used || other.GetObject().tag != Tags::PLAYER_TAG) return;
    auto* manager = other.GetObject().Get<WeaponManager>();
    WeaponHandler* weapon = manager ? manager->GetCurrentSelectedWeapon() : nullptr;
    if (!weapon) return;
    const int rounds = weapon->AddMagazineToReserve();
    // Nothing has been changed on the crate yet, so a refused pickup can be tried again with
    // another weapon.
    if (rounds <= 0) return;

    used = true;
    ShowIfSet(model, false);
    PlayIfSet(pickupSound);
    // The text is set before the clip starts, so the line does not appear with the previous
    // pickup's words.
    if (mLineText) mLineText->text = PickupText(*weapon, rounds);
    if (mLineClip) mLineClip->Play(kLineClip);
    GetWorld().Remove(GetObject(), kRemoveAfterSeconds);
}

std::string AmmoCrate::PickupText(const WeaponHandler& weapon, int rounds) {
    std::string text = "+" + std::to_string(rounds);
    // Arrows have a singular, but other weapons do not: one pistol round reads "+1 PISTOL ROUNDS".
    if (weapon.bulletType == WeaponBulletType::ARROW) return text + (rounds == 1 ? " ARROW" : " ARROWS");
    text += ' ';
    // The cast matters because toupper is undefined for negative values, which a plain char can
    // hold.
    for (char c : weapon.GetObject().name) text += char(std::toupper(static_cast<unsigned char>(c)));
    return text + " ROUNDS";
}

}  // namespace game
