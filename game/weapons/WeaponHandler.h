#pragma once
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/ui/Ui.h"
#include "game/weapons/WeaponTypes.h"

namespace game {

class PlayerAttack;
class PlayerNoise;

// One weapon the player can hold: it drives the weapon's animator, keeps the ammunition in the
// shared counts and its two HUD labels, does the reload arithmetic, and offers the small
// operations the weapon's clips call (flash, sounds, shell, noise zone, melee volume, reload
// flags, the shot). The shared counts are the weapon in hand's: it loads its own when first
// shown, keeps what is left when put away, and takes that back when shown again, so that each
// weapon has its own magazine and reserve and a switch never fills one.
class WeaponHandler : public engine::Component {
public:
    static constexpr const char* kType = "WeaponHandler";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnBegin() override;
    void OnStep() override;

    // Asked by the player's attack on the weapon in hand.
    void ShootAnimation();
    void EmptyAnimation();
    void ReloadAnimation();
    void MeleeAnimation();
    void Aim(bool canAim);
    // One magazine of this weapon added to the reserve (an ammunition crate); the rounds added,
    // 0 for a weapon that takes no ammunition.
    int AddMagazineToReserve();

    // Clip events.
    void DoReload();
    void ReloadIsTrue();
    void ReloadIsFalse();
    void EmitShell();
    void Turn_On_MuzzleFlash();
    void Turn_Off_MuzzleFlash();
    void Turn_On_AudioZone();
    void Turn_Off_AudioZone();
    void Play_ShootSound();
    void Play_EmptySound();
    void Play_BoltSound();
    void Play_ReloadSound();
    void Play_MeleeSound();
    void Turn_On_AttackPoint();
    void Turn_Off_AttackPoint();
    // The ray-cast shot of `playerAttack`, for a clip that wants it at its own moment.
    void ShootFired();

    // Shared by every weapon: written by the weapon on show (damage and scope every physics
    // step, the muzzle and the counts when it is first shown) and read by the player's attack.
    static float damagestatic;  // health points of the next bullet
    static bool isScopedstatic;
    static engine::Ref<engine::Object> shootPoint;
    static int static_currentBullet;  // in the magazine
    static int static_bulletPerMag;
    static int static_bulletRemaining;  // in reserve
    static bool is_Reloading;           // between the reload clip's ReloadIsTrue and ReloadIsFalse

    engine::Ref<engine::Animator> anim;  // run time: the animator on this object
    float damage = 20;                   // health points per bullet
    float range = 50;                    // metres the weapon is meant for, as the shop shows it (the axe: its reach)
    float reportReach = 0;               // metres a shot's report carries to the creatures' ears
    bool isScoped = false;
    float aimFieldOfView = 0;  // degrees while aiming this weapon; 0: the attack's scopedFOV
    float muzzleSpeed = 0;     // m/s of its bullet where bullets fly (hunt rules); 0: the shot lands at once
    engine::Ref<engine::ParticleEmitter> ShellParticle;
    engine::Ref<engine::Object> ShootPoint;  // the muzzle, where the bullet trail starts
    int currentBullet = 7;                   // loaded into the shared magazine count when first shown
    int bulletPerMag = 7;
    int bulletRemaining = 14;
    engine::Ref<engine::Object> ammo;      // run time: the HUD object named "ammo"
    engine::Ref<engine::Object> magazine;  // run time: the HUD object named "magazine"
    WeaponAim weapon_Aim = WeaponAim::NONE;
    engine::Ref<engine::Object> audioZone;  // trigger volume tagged "GunSound"
    engine::Ref<engine::Object> muzzleFlash;
    engine::Ref<engine::AudioSource> shootSound;
    engine::Ref<engine::AudioSource> bolt_sound;
    engine::Ref<engine::AudioSource> reload_Sound;
    engine::Ref<engine::AudioSource> meleeSound;
    engine::Ref<engine::AudioSource> emptySound;
    WeaponFireType fireType = WeaponFireType::SINGLE;
    WeaponBulletType bulletType = WeaponBulletType::BULLET;
    // The weapon's index in the shop, whose bought rounds a hunt with the ammunition rule starts
    // with in reserve; -1: none, the reserve stays `bulletRemaining`.
    int shopIndex = -1;
    engine::Ref<engine::Object> attack_Point;  // the melee volume
    engine::Ref<PlayerAttack> playerAttack;

private:
    void TakeBoughtRounds();
    // The HUD labels by name; the HUD may come later in the scene than the weapon, so this runs
    // again before the first frame for a label not found yet.
    void FindLabels();
    void ShowAmmo();
    void ShowMagazine();
    void Trigger(int id);

    engine::Ref<engine::Text> mAmmoText, mMagazineText;
    engine::Ref<PlayerNoise> mNoise;  // the holder's, where the hunt listens for it
    // What this weapon had in the shared counts when it was put away.
    bool mPutAway = false;
    int mKeptBullet = 0, mKeptPerMag = 0, mKeptRemaining = 0;
    bool mBoughtRounds = false;  // the reserve is the rounds bought: each reload spends them
    int mShootId = -1, mEmptyId = -1, mReloadId = -1, mMeleeId = -1, mAimId = -1;
};

}  // namespace game
