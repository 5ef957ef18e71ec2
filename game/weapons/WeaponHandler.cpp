/*
 * Runs one weapon's animations, ammunition and effects. The counts in play are static, so a single
 * set serves whichever weapon is on show: OnCreate loads it from the designer fields, OnDisabled
 * copies it into the mKept fields and OnEnabled brings it back. A shot spends its round in
 * ShootAnimation, while a reload is split in two: ReloadAnimation sets the trigger, and DoReload,
 * called by the clip, moves the rounds. Methods that change the counts refresh the labels
 * themselves, so a new one has to do the same.
 */
#include "game/weapons/WeaponHandler.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/common/Gear.h"
#include "game/common/HuntRules.h"
#include "game/common/Names.h"
#include "game/common/NumberText.h"
#include "game/common/Refs.h"
#include "game/player/PlayerNoise.h"
#include "game/weapons/PlayerAttack.h"

namespace game {

float WeaponHandler::damagestatic = 20;
bool WeaponHandler::isScopedstatic = false;
engine::Ref<engine::Object> WeaponHandler::shootPoint;
int WeaponHandler::static_currentBullet = 0;
int WeaponHandler::static_bulletPerMag = 0;
int WeaponHandler::static_bulletRemaining = 0;
bool WeaponHandler::is_Reloading = false;

namespace {
// Rounds a weapon may hold: far above any real magazine or pouch.
constexpr int kMaxMagazine = 1000;
constexpr int kMaxAmmunition = 100000;
}  // namespace

void WeaponHandler::Describe(engine::Fields& f) {
    f.RunTime("anim", anim);
    f.Designer("damage", damage).Min(0);
    f.Designer("reportReach", reportReach).Min(0);
    f.Designer("range", range).Above(0);
    f.Designer("isScoped", isScoped);
    f.Designer("aimFieldOfView", aimFieldOfView).Range(0, 179);
    f.Designer("muzzleSpeed", muzzleSpeed).Min(0);
    f.Designer("ShellParticle", ShellParticle);
    f.Designer("ShootPoint", ShootPoint);
    f.Designer("currentBullet", currentBullet).Range(0, kMaxMagazine);
    f.Designer("bulletPerMag", bulletPerMag).Range(0, kMaxMagazine);
    f.Designer("bulletRemaining", bulletRemaining).Range(0, kMaxAmmunition);
    f.Designer("shopIndex", shopIndex).Min(-1);
    f.RunTime("ammo", ammo);
    f.RunTime("magazine", magazine);
    f.Designer("weapon_Aim", weapon_Aim, kWeaponAimNames);
    f.Designer("audioZone", audioZone);
    f.Designer("muzzleFlash", muzzleFlash);
    f.Designer("shootSound", shootSound);
    f.Designer("bolt_sound", bolt_sound);
    f.Designer("reload_Sound", reload_Sound);
    f.Designer("meleeSound", meleeSound);
    f.Designer("emptySound", emptySound);
    f.Designer("fireType", fireType, kWeaponFireTypeNames);
    f.Designer("bulletType", bulletType, kWeaponBulletTypeNames);
    f.Designer("attack_Point", attack_Point);
    f.Designer("playerAttack", playerAttack);
    f.RunTime("damagestatic", damagestatic);
    f.RunTime("isScopedstatic", isScopedstatic);
    f.RunTime("shootPoint", shootPoint);
    f.RunTime("static_currentBullet", static_currentBullet);
    f.RunTime("static_bulletPerMag", static_bulletPerMag);
    f.RunTime("static_bulletRemaining", static_bulletRemaining);
    f.RunTime("is_Reloading", is_Reloading);

    f.Operation("ShootAnimation", &WeaponHandler::ShootAnimation);
    f.Operation("EmptyAnimation", &WeaponHandler::EmptyAnimation);
    f.Operation("ReloadAnimation", &WeaponHandler::ReloadAnimation);
    f.Operation("MeleeAnimation", &WeaponHandler::MeleeAnimation);
    f.Operation<bool>("Aim", &WeaponHandler::Aim);
    f.Operation("DoReload", &WeaponHandler::DoReload);
    f.Operation("ReloadIsTrue", &WeaponHandler::ReloadIsTrue);
    f.Operation("ReloadIsFalse", &WeaponHandler::ReloadIsFalse);
    f.Operation("EmitShell", &WeaponHandler::EmitShell);
    f.Operation("Turn_On_MuzzleFlash", &WeaponHandler::Turn_On_MuzzleFlash);
    f.Operation("Turn_Off_MuzzleFlash", &WeaponHandler::Turn_Off_MuzzleFlash);
    f.Operation("Turn_On_AudioZone", &WeaponHandler::Turn_On_AudioZone);
    f.Operation("Turn_Off_AudioZone", &WeaponHandler::Turn_Off_AudioZone);
    f.Operation("Play_ShootSound", &WeaponHandler::Play_ShootSound);
    f.Operation("Play_EmptySound", &WeaponHandler::Play_EmptySound);
    f.Operation("Play_BoltSound", &WeaponHandler::Play_BoltSound);
    f.Operation("Play_ReloadSound", &WeaponHandler::Play_ReloadSound);
    f.Operation("Play_MeleeSound", &WeaponHandler::Play_MeleeSound);
    f.Operation("Turn_On_AttackPoint", &WeaponHandler::Turn_On_AttackPoint);
    f.Operation("Turn_Off_AttackPoint", &WeaponHandler::Turn_Off_AttackPoint);
    f.Operation("ShootFired", &WeaponHandler::ShootFired);
}

void WeaponHandler::OnCreate() {
    // A static flag outlives the weapon that set it. Without this reset, a reload cut short when a
    // scene ends would leave it true and block ReloadAnimation in the next one.
    is_Reloading = false;
    static_currentBullet = currentBullet;
    static_bulletRemaining = bulletRemaining;
    static_bulletPerMag = bulletPerMag;
    anim = GetObject().Get<engine::Animator>();
    mNoise = GetObject().GetInParent<PlayerNoise>();
    if (anim) {
        // Ids of parameters the animator has not joined from its controller yet still hold.
        mShootId = anim->ParameterId(AnimationTags::SHOOT_TRIGGER);
        mEmptyId = anim->ParameterId(AnimationTags::EMPTY_TRIGGER);
        mReloadId = anim->ParameterId(AnimationTags::RELOAD_TRIGGER);
        mMeleeId = anim->ParameterId(AnimationTags::MELEE_TRIGGER);
        mAimId = anim->ParameterId(AnimationTags::AIM_PARAMETER);
    }
    shootPoint = ShootPoint;
    // Comes after the counts are loaded, because FindLabels also writes them to the labels.
    FindLabels();
}

void WeaponHandler::OnEnabled() {
    // Until the weapon has been put away once, the mKept fields hold zeros, and copying them would
    // wipe the counts that OnCreate loaded.
    if (!mPutAway) return;
    mPutAway = false;
    static_currentBullet = mKeptBullet;
    static_bulletPerMag = mKeptPerMag;
    static_bulletRemaining = mKeptRemaining;
    ShowAmmo();
    ShowMagazine();
}

// Must run while the shared counts still belong to this weapon. Put away with 3 rounds of 7 and 10
// in reserve, it gets back 3, 7 and 10 when shown again, whatever the other weapon did to the
// counts meanwhile.
void WeaponHandler::OnDisabled() {
    mPutAway = true;
    mKeptBullet = static_currentBullet;
    mKeptPerMag = static_bulletPerMag;
    mKeptRemaining = static_bulletRemaining;
}

void WeaponHandler::OnBegin() {
    // Stands before the early return, which would otherwise skip it whenever both labels were
    // already found in OnCreate.
    TakeBoughtRounds();
    if (mAmmoText && mMagazineText) return;
    FindLabels();
    if (!mAmmoText)
        engine::Log("WeaponHandler on " + GetObject().Path() + ": no HUD object named \"ammo\" with a Text");
    if (!mMagazineText)
        engine::Log("WeaponHandler on " + GetObject().Path() + ": no HUD object named \"magazine\" with a Text");
}

void WeaponHandler::OnStep() {
    // Copied on every step, so a weapon that comes on show replaces the previous one's values
    // without any code for the switch.
    damagestatic = damage;
    isScopedstatic = isScoped;
    if (mNoise) mNoise->reloading = is_Reloading;
}

// Looks up just the labels still missing, so a repeated call leaves the found ones alone. Both
// counts are then written, so that a label found late shows the current numbers at once.
void WeaponHandler::FindLabels() {
    engine::World& w = GetWorld();
    if (!mAmmoText) {
        ammo = w.Find(objectName::kAmmo);
        if (ammo) mAmmoText = ammo->GetInChildren<engine::Text>(true);
    }
    if (!mMagazineText) {
        magazine = w.Find(objectName::kMagazine);
        if (magazine) mMagazineText = magazine->GetInChildren<engine::Text>(true);
    }
    ShowAmmo();
    ShowMagazine();
}

void WeaponHandler::ShowAmmo() { SetNumberText(mAmmoText, {}, static_currentBullet); }
void WeaponHandler::ShowMagazine() { SetNumberText(mMagazineText, {}, static_bulletRemaining); }

// A weapon without an animator ignores triggers; its parameter ids also stay at -1.
void WeaponHandler::Trigger(int id) {
    if (anim) anim->SetTrigger(id);
}

// The round is spent when the shot is triggered, not at a moment in the clip. With 1 round left,
// this call fires and leaves 0, and the next one plays the empty animation instead. A negative
// count does neither.
void WeaponHandler::ShootAnimation() {
    if (static_currentBullet >= 1) {
        Trigger(mShootId);
        --static_currentBullet;
        // The report starts from the position of the object that carries the noise component, not
        // from the muzzle. A weapon with a reach of 0 reports nothing.
        if (mNoise && reportReach > 0) mNoise->Report(mNoise->GetObject().Position(), reportReach);
        ShowAmmo();
    } else if (static_currentBullet == 0) {
        ShowAmmo();
        EmptyAnimation();
    }
}

void WeaponHandler::EmptyAnimation() { Trigger(mEmptyId); }

// No count changes here. With rounds in reserve, a full magazine makes the call do nothing; with a
// reserve of 0 the empty animation plays, however full the magazine is. A reload under way blocks
// both.
void WeaponHandler::ReloadAnimation() {
    if (static_bulletRemaining >= 1 && !is_Reloading && static_currentBullet < static_bulletPerMag) {
        Trigger(mReloadId);
    } else if (static_bulletRemaining == 0 && !is_Reloading) {
        EmptyAnimation();
    }
}

void WeaponHandler::MeleeAnimation() { Trigger(mMeleeId); }

void WeaponHandler::Aim(bool canAim) {
    if (anim) anim->SetBool(mAimId, canAim);
}

int WeaponHandler::AddMagazineToReserve() {
    if (bulletType == WeaponBulletType::NONE || bulletPerMag <= 0) return 0;
    // Caps the sum at the largest int: with the reserve 3 below it and magazines of 7, only 3
    // rounds are added and returned. The max is needed because subtracting a negative reserve
    // would itself overflow.
    const int room = std::numeric_limits<int>::max() - std::max(0, static_bulletRemaining);
    const int added = std::min(bulletPerMag, room);
    static_bulletRemaining += added;
    ShowMagazine();
    return added;
}

void WeaponHandler::DoReload() {
    // A magazine loaded past its capacity by a designer gives nothing back to the reserve.
    // The room is worked out in 64 bits: counts set from outside may lie anywhere in an int, and
    // the sums below stay within it since n is at most the room and the reserve.
    const std::int64_t room = std::int64_t(static_bulletPerMag) - static_currentBullet;
    // The smaller of room and reserve, but not below 0. With 2 rounds in a magazine of 7 and 14 in
    // reserve, 5 move, leaving 7 and 9; with 3 in reserve, all 3 move, leaving 5 and 0.
    const int n = int(std::max<std::int64_t>(0, std::min<std::int64_t>(room, static_bulletRemaining)));
    static_bulletRemaining -= n;
    static_currentBullet += n;
    ShowAmmo();
    ShowMagazine();
    // The locker gets the whole remaining reserve, so bought rounds count as spent once they enter
    // the magazine, and rounds from AddMagazineToReserve are included too. A reload that moves
    // nothing skips the save.
    if (mBoughtRounds && n > 0) {
        GearLocker& gear = GetWorld().Module<GearLocker>();
        gear.SetRounds(shopIndex, static_bulletRemaining);
        gear.Save();
    }
}

// Under the ammunition rule the magazine starts full and the reserve is what the shop sold.
void WeaponHandler::TakeBoughtRounds() {
    const HuntRules* rules = ActiveHuntRules(GetWorld());
    // The mBoughtRounds test makes this a one-time step, so a repeated call can't refill the
    // magazine.
    if (mBoughtRounds || !rules || !rules->ammunition || shopIndex < 0) return;
    if (bulletType == WeaponBulletType::NONE || bulletPerMag <= 0) return;
    mBoughtRounds = true;
    // A magazine loaded past its capacity keeps the extra round: 8 with a capacity of 7 stays 8,
    // while 3 is raised to 7.
    static_currentBullet = std::max(currentBullet, bulletPerMag);
    static_bulletRemaining = GetWorld().Module<GearLocker>().Rounds(shopIndex);
    ShowAmmo();
    ShowMagazine();
}

// While the flag is set, ReloadAnimation does nothing, so a clip that calls this must also reach
// ReloadIsFalse or the weapon can't start another reload.
void WeaponHandler::ReloadIsTrue() { is_Reloading = true; }
void WeaponHandler::ReloadIsFalse() { is_Reloading = false; }

void WeaponHandler::EmitShell() {
    if (ShellParticle) ShellParticle->Emit(1);
}

void WeaponHandler::Turn_On_MuzzleFlash() { ShowIfSet(muzzleFlash, true); }
void WeaponHandler::Turn_Off_MuzzleFlash() { ShowIfSet(muzzleFlash, false); }
void WeaponHandler::Turn_On_AudioZone() { ShowIfSet(audioZone, true); }
void WeaponHandler::Turn_Off_AudioZone() { ShowIfSet(audioZone, false); }
void WeaponHandler::Play_ShootSound() { PlayIfSet(shootSound); }
void WeaponHandler::Play_EmptySound() { PlayIfSet(emptySound); }
void WeaponHandler::Play_BoltSound() { PlayIfSet(bolt_sound); }
void WeaponHandler::Play_ReloadSound() { PlayIfSet(reload_Sound); }
void WeaponHandler::Play_MeleeSound() { PlayIfSet(meleeSound); }
void WeaponHandler::Turn_On_AttackPoint() { ShowIfSet(attack_Point, true); }

void WeaponHandler::Turn_Off_AttackPoint() {
    // Acts only on a volume that is set and shown, so a repeated call changes nothing.
    if (attack_Point && attack_Point->Shown()) attack_Point->SetShown(false);
}

// Changes no count: the round was already taken in ShootAnimation.
void WeaponHandler::ShootFired() {
    if (playerAttack) playerAttack->BulletFired();
}

}  // namespace game
