/*
 * Makes the game known to the engine in one pass: component types go into the registry, a switch
 * command into the script layer, and shared static variables into the statics table under dotted
 * names. Through such statics a component can read another's state without holding a reference;
 * DownedNotice, for one, reads AnimalsController::animalsDown directly. No world is passed in, so
 * the work is done on process-wide tables, and the one command receives its world when it is run.
 * A new component type or shared static has to be added here as well as in its own class.
 */
#include "game/Game.h"

#include "engine/core/Registry.h"
#include "engine/core/Statics.h"
#include "engine/tools/Script.h"
#include "game/aids/WindIndicator.h"
#include "game/common/SenseDebug.h"
#include "game/common/DayClock.h"
#include "game/common/Weather.h"
#include "game/common/Wind.h"
#include "game/creatures/Senses.h"
#include "game/aids/Binoculars.h"
#include "game/aids/MapPage.h"
#include "game/aids/Compass.h"
#include "game/aids/DownedNotice.h"
#include "game/aids/MiniMapScript.h"
#include "game/aids/Minimap.h"
#include "game/aids/MinimapSwitch.h"
#include "game/aids/Monitoring.h"
#include "game/aids/ObjectiveMarker.h"
#include "game/aids/PlayerCast.h"
#include "game/aids/Triggers001.h"
#include "game/aids/Triggers002.h"
#include "game/creatures/HitZone.h"
#include "game/creatures/Spoor.h"
#include "game/creatures/Herd.h"
#include "game/creatures/Population.h"
#include "game/common/DayHour.h"
#include "game/creatures/TrailMarks.h"
#include "game/creatures/Wounds.h"
#include "game/creatures/CreatureAnimator.h"
#include "game/creatures/DinosaursAudio.h"
#include "game/creatures/DinosaursController.h"
#include "game/creatures/DinosaursFootsteps.h"
#include "game/creatures/AnimalsAudio.h"
#include "game/creatures/AnimalsController.h"
#include "game/creatures/AnimalsManager.h"
#include "game/creatures/DinosaursManager.h"
#include "game/creatures/EnemyManager.h"
#include "game/creatures/ObjectiveManager.h"
#include "game/aids/FirstRunPrompts.h"
#include "game/flow/GameTimer.h"
#include "game/flow/BindingRow.h"
#include "game/flow/FrameTimeOverlay.h"
#include "game/flow/HighScores.h"
#include "game/flow/HuntLauncher.h"
#include "game/flow/LevelClearCondition.h"
#include "game/flow/LevelManager.h"
#include "game/common/HuntRules.h"
#include "game/common/LookSettings.h"
#include "game/flow/MainMenu.h"
#include "game/flow/MenuController.h"
#include "game/flow/MoneyAdd.h"
#include "game/flow/MoneyCounter.h"
#include "game/flow/MoneyManager.h"
#include "game/common/SaveManager.h"
#include "game/flow/SettingRow.h"
#include "game/flow/SettingsPage.h"
#include "game/common/ScoreScript.h"
#include "game/flow/Splash.h"
#include "game/flow/TrophyLodge.h"
#include "game/flow/TrophyPoints.h"
#include "game/flow/Turntable.h"
#include "game/flow/WeaponsSelection.h"
#include "game/player/DisableRenderer.h"
#include "game/player/FirstPersonController.h"
#include "game/player/FixedButton.h"
#include "game/player/FixedTouchField.h"
#include "game/player/TouchControlsFade.h"
#include "game/player/MobileScript.h"
#include "game/player/PlayerFootsteps.h"
#include "game/player/PlayerFreeze.h"
#include "game/player/PlayerLook.h"
#include "game/player/PlayerMovementMobile.h"
#include "game/player/PlayerSprint.h"
#include "game/player/PlayerSprintMobile.h"
#include "game/player/PlayerCrouch.h"
#include "game/player/PlayerSprintAndCrouch.h"
#include "game/player/PlayerNoise.h"
#include "game/player/PlayerStats.h"
#include "game/player/StaminaColor.h"
#include "game/player/WaterFloat.h"
#include "game/player/scr_camera.h"
#include "game/weapons/AmmoCrate.h"
#include "game/weapons/ArrowBowScript.h"
#include "game/weapons/AttackScript.h"
#include "game/weapons/BowLauncher.h"
#include "game/weapons/BulletShell.h"
#include "game/weapons/LineFade.h"
#include "game/weapons/PlayerAxeWooshSound.h"
#include "game/weapons/WeaponAnimation.h"
#include "game/weapons/WeaponSway.h"
#include "game/weapons/MeleeAttack.h"
#include "game/weapons/DamageDirection.h"
#include "game/player/HealthScript.h"
#include "game/weapons/BulletFlight.h"
#include "game/weapons/HitMarker.h"
#include "game/weapons/PlayerAttack.h"
#include "game/weapons/SelectedWeapon.h"
#include "game/weapons/WeaponHandler.h"
#include "game/weapons/WeaponManager.h"
#include "game/weapons/WeaponManagerFree.h"
#include "game/weapons/WeaponSwitch.h"

namespace game {

// Fills the registry first and the statics last, through the two singletons' Get calls. The type
// list is flat: a line names one class by its template argument alone, so there is no instance and
// no value to pass. A type's defining header must be included above.
void RegisterGame() {
    engine::Registry& r = engine::Registry::Get();
    r.Add<Splash>();
    // LevelScript has no header of its own name above; it comes in through another include, as do
    // PlayerMovement, HerdMember and the two animator types.
    r.Add<LevelScript>();
    r.Add<MainMenu>();
    r.Add<LevelManager>();
    r.Add<MenuController>();
    r.Add<FirstPersonController>();
    // Components poll this button's Pressed flag and clear it themselves: Binoculars and MapPage
    // both do so, which makes one press count once.
    r.Add<FixedButton>();
    r.Add<FixedTouchField>();
    r.Add<TouchControlsFade>();
    r.Add<MobileScript>();
    r.Add<scr_camera>();
    r.Add<PlayerMovement>();
    r.Add<PlayerMovementMobile>();
    r.Add<PlayerSprintAndCrouch>();
    r.Add<PlayerCrouch>();
    r.Add<PlayerSprint>();
    r.Add<PlayerSprintMobile>();
    r.Add<PlayerStats>();
    r.Add<StaminaColor>();
    r.Add<PlayerFootsteps>();
    r.Add<WaterFloat>();
    r.Add<DisableRenderer>();
    r.Add<PlayerLook>();
    r.Add<PlayerFreeze>();
    // One of three types by which the binoculars recognise a creature, the others being
    // AnimalsController and DinosaursController. An object tagged Player is left out there, so a
    // HealthScript alone does not make a creature.
    r.Add<HealthScript>();
    r.Add<HitMarker>();
    r.Add<DamageDirection>();
    r.Add<DownedNotice>();
    r.Add<AttackScript>();
    r.Add<MeleeAttack>();
    // The weapons in hand.
    r.Add<WeaponHandler>();
    r.Add<PlayerAttack>();
    r.Add<WeaponManager>();
    r.Add<WeaponManagerFree>();
    r.Add<WeaponSwitch>();
    r.Add<SelectedWeapon>();
    r.Add<BowLauncher>();
    r.Add<AmmoCrate>();
    // Weapon effects.
    r.Add<ArrowBowScript>();
    r.Add<BulletShell>();
    r.Add<LineFade>();
    r.Add<WeaponSway>();
    r.Add<WeaponAnimation>();
    r.Add<PlayerAxeWooshSound>();
    r.Add<BulletFlight>();
    r.Add<LevelClearCondition>();
    r.Add<SaveManager>();
    r.Add<MoneyManager>();
    r.Add<MoneyCounter>();
    r.Add<MoneyAdd>();
    r.Add<WeaponsSelection>();
    r.Add<Turntable>();
    r.Add<TrophyLodge>();
    r.Add<TrophyPoints>();
    r.Add<GameTimer>();
    // Lessons done are kept in the preferences store under the Tutorial keys, so this type has no
    // entry among the statics below.
    r.Add<FirstRunPrompts>();
    // Binoculars looks the active rules up every frame and lowers itself when there are none or
    // they forbid it.
    r.Add<HuntRules>();
    r.Add<Wind>();
    r.Add<DayClock>();
    r.Add<Weather>();
    r.Add<PlayerNoise>();
    r.Add<Senses>();
    r.Add<WindIndicator>();
    // The day and night scores are separate types, each with a score and a high score in the
    // statics below; ScoreScript has its own scoreValueDay.
    r.Add<ScoreScriptDay>();
    r.Add<ScoreScriptNight>();
    r.Add<ScoreScript>();
    r.Add<HighScores>();
    r.Add<HuntLauncher>();
    r.Add<DinosaursAnimator>();
    r.Add<DinosaursAudio>();
    r.Add<DinosaursFootsteps>();
    // The hunt's sign and wounds.
    r.Add<HitZone>();
    r.Add<Wounds>();
    r.Add<Spoor>();
    r.Add<Herd>();
    r.Add<HerdMember>();
    r.Add<Population>();
    r.Add<TrailMarks>();
    r.Add<Binoculars>();
    r.Add<MapPage>();
    r.Add<DinosaursController>();
    r.Add<AnimalsController>();
    r.Add<AnimalsAnimator>();
    r.Add<AnimalsAudio>();
    r.Add<AnimalsManager>();
    r.Add<DinosaursManager>();
    r.Add<EnemyManager>();
    r.Add<ObjectiveManager>();
    // Navigation aids and interaction points.
    r.Add<Compass>();
    r.Add<ObjectiveMarker>();
    r.Add<MiniMapScript>();
    r.Add<Minimap>();
    r.Add<MinimapSwitch>();
    r.Add<PlayerCast>();
    r.Add<Monitoring>();
    r.Add<Triggers001>();
    r.Add<Triggers002>();
    r.Add<SettingRow>();
    r.Add<BindingRow>();
    r.Add<SettingsPage>();
    r.Add<FrameTimeOverlay>();

    // The lambda captures nothing and takes the world as an argument, so the command acts on
    // whichever world it is run in and holds no pointer that could outlive one. SenseDebug is a
    // world module, reached through Module, and has no line in the component list above.
    engine::Script::AddSwitchCommand("sensedebug",
                                     [](engine::World& world, bool on) { world.Module<SenseDebug>().SetOn(on); });

    // Each entry joins a name, the static itself and a value to go with it. The name repeats the
    // class and the member, so renaming either means changing the string by hand: the compiler
    // checks the variable but not the text.
    engine::Statics& s = engine::Statics::Get();
    s.Add("MenuController.GameIsPaused", MenuController::GameIsPaused, false);
    // Listed as false, like gameIsEnded: the pair then reads as neither alive nor ended, and a
    // test for a living player passes only after something has set this to true.
    s.Add("HealthScript.playerIsAlive", HealthScript::playerIsAlive, false);
    s.Add("HealthScript.gameIsEnded", HealthScript::gameIsEnded, false);
    s.Add("LevelClearCondition.capturedDino", LevelClearCondition::capturedDino, 0);
    s.Add("LevelClearCondition.dinoToCaptureStatic", LevelClearCondition::dinoToCaptureStatic, 0);
    // The instance is listed as an empty reference, as are the four manager instances further
    // down, so a reader has to allow for an instance not being there yet.
    s.Add("SaveManager.instance", SaveManager::instance, engine::Ref<SaveManager>());
    s.Add("MoneyManager.totalMoneys", MoneyManager::totalMoneys, 0);
    s.Add("MoneyManager.theMoney", MoneyManager::theMoney, 0);
    s.Add("GameTimer.GameStart", GameTimer::GameStart, false);
    s.Add("ScoreScriptDay.scoreValue", ScoreScriptDay::scoreValue, 0);
    s.Add("ScoreScriptDay.HighScoreDayHunt", ScoreScriptDay::HighScoreDayHunt, 0);
    s.Add("ScoreScriptNight.scoreValue", ScoreScriptNight::scoreValue, 0);
    s.Add("ScoreScriptNight.HighScoreNightHunt", ScoreScriptNight::HighScoreNightHunt, 0);
    s.Add("ScoreScript.scoreValueDay", ScoreScript::scoreValueDay, 0);
    s.Add("PlayerSprint.stamina_Value", PlayerSprint::stamina_Value, 100.0f);
    // The weapons' shared values.
    s.Add("WeaponHandler.damagestatic", WeaponHandler::damagestatic, 20.0f);
    s.Add("WeaponHandler.isScopedstatic", WeaponHandler::isScopedstatic, false);
    s.Add("WeaponHandler.shootPoint", WeaponHandler::shootPoint, engine::Ref<engine::Object>());
    s.Add("WeaponHandler.static_currentBullet", WeaponHandler::static_currentBullet, 0);
    s.Add("WeaponHandler.static_bulletPerMag", WeaponHandler::static_bulletPerMag, 0);
    s.Add("WeaponHandler.static_bulletRemaining", WeaponHandler::static_bulletRemaining, 0);
    s.Add("WeaponHandler.is_Reloading", WeaponHandler::is_Reloading, false);
    s.Add("PlayerAttack.hit", PlayerAttack::hit, ShotHit());
    s.Add("HitMarker.hits", HitMarker::hits, 0);
    s.Add("HitMarker.kills", HitMarker::kills, 0);
    // DownedNotice shows its notice while this is above 0, so a count left over from an earlier
    // hunt would keep the notice up.
    s.Add("AnimalsController.animalsDown", AnimalsController::animalsDown, 0);
    // DayHour has no line in the component list; only its static is listed. Keep the value in step
    // with DayClock.isNight below: 8 goes with false.
    s.Add("DayHour.hour", DayHour::hour, 8.0f);
    s.Add("AnimalsManager.instance", AnimalsManager::instance, engine::Ref<AnimalsManager>());
    s.Add("DinosaursManager.instance", DinosaursManager::instance, engine::Ref<DinosaursManager>());
    s.Add("EnemyManager.instance", EnemyManager::instance, engine::Ref<EnemyManager>());
    s.Add("ObjectiveManager.instance", ObjectiveManager::instance, engine::Ref<ObjectiveManager>());
    s.Add("PlayerCast.DistanceFromTarget", PlayerCast::DistanceFromTarget, 0.0f);
    s.Add("DayClock.isNight", DayClock::isNight, false);
    // The look settings, which the settings write and the look components read.
    s.Add("LookSettings.mouseSensitivity", LookSettings::mouseSensitivity, 1.0f);
    // Mouse, touch and stick each have their own sensitivity, listed at 1, and their own vertical
    // inversion, listed as off. LookSettings has no line in the type list above.
    s.Add("LookSettings.touchSensitivity", LookSettings::touchSensitivity, 1.0f);
    s.Add("LookSettings.stickSensitivity", LookSettings::stickSensitivity, 1.0f);
    s.Add("LookSettings.mouseInvertY", LookSettings::mouseInvertY, false);
    s.Add("LookSettings.touchInvertY", LookSettings::touchInvertY, false);
    s.Add("LookSettings.stickInvertY", LookSettings::stickInvertY, false);
}

}  // namespace game
