/*
 * Turns button presses into weapon actions and carries a shot from the camera to its effects. Fire
 * passes a ready shot to Shot, which calls BulletFired; that either casts a ray and gives the
 * result to Land, or launches a BulletFlight. Land applies the damage, reports zones and spawns
 * the effects. Two flags tie the steps together: is_Firing holds back shots and reloads until
 * SniperFireWait clears it, and is_Aiming decides whether a shot also ends the aim. The view
 * itself changes later, in the sequences that AimIn, AimOut and Fire begin.
 */
#include "game/weapons/PlayerAttack.h"

#include <cmath>
#include <iterator>
#include <string>

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Ui.h"
#include "game/creatures/TrophyHits.h"
#include "game/creatures/AnimalsController.h"
#include "game/creatures/DinosaursController.h"
#include "game/creatures/Wounds.h"
#include "game/common/HuntRules.h"
#include "game/common/Names.h"
#include "game/common/Refs.h"
#include "game/player/HealthScript.h"
#include "game/weapons/BinocularsView.h"
#include "game/weapons/BulletFlight.h"
#include "game/weapons/HitMarker.h"
#include "game/weapons/WeaponHandler.h"
#include "game/weapons/WeaponManager.h"

namespace game {

ShotHit PlayerAttack::hit;

namespace {

constexpr double kFirePause = 2;    // seconds of game time between shots
constexpr double kAimInWait = 0.3;  // seconds before the view narrows
constexpr double kAimOutWait = 0.1;
constexpr double kShotAimOutWait = 0.5;  // a shot while aiming widens the view after this
constexpr double kHitParticlesLife = 1;  // seconds
constexpr double kGunImpactLife = 2;
constexpr double kTrailLife = 1;

void PlayPressed(FixedButton* button) {
    if (!button) return;
    if (auto* clips = button->GetObject().Get<engine::ClipPlayer>()) clips->Play(clip::kPressedAnime);
}

void ShowButton(FixedButton* button, bool shown) {
    if (button) button->GetObject().SetShown(shown);
}

void SetFieldOfView(engine::Camera* camera, float degrees) {
    if (camera) camera->fieldOfView = degrees;
}

// The rotation that turns the up direction onto `normal`.
engine::Quat UpAlong(engine::Vec3 normal) {
    const engine::Vec3 up = engine::Vec3::Up();
    const engine::Vec3 n = normal.Normalized();
    // A unit vector has squared length 1, so less than half means the normal had no usable
    // direction; the effect then stays unturned.
    if (n.SqrLength() < 0.5f) return {};
    const float cosAngle = engine::Clamp(engine::Dot(up, n), -1.0f, 1.0f);
    const engine::Vec3 axis = engine::Cross(up, n);
    // Parallel vectors have no cross product to turn about. A floor's normal needs no turn, while
    // a ceiling's, straight down, needs a half turn about the right axis. A wall's level normal
    // takes the general path below with cosAngle 0, a turn of 90 degrees.
    if (axis.SqrLength() < 1e-10f)
        return cosAngle > 0 ? engine::Quat() : engine::Quat::AngleAxis(180, engine::Vec3::Right());
    return engine::Quat::AngleAxis(engine::Acos(cosAngle) * engine::kRadToDeg, axis.Normalized());
}

// A copy of an effect template at `at`, turned by `rotation`, removed after `seconds`.
void SpawnEffect(engine::World& world, const engine::TemplateRef& effect, engine::Vec3 at, engine::Quat rotation,
                 double seconds) {
    if (engine::Object* copy = world.Instantiate(effect, at, rotation)) world.Remove(*copy, seconds);
}

}  // namespace

void PlayerAttack::Describe(engine::Fields& f) {
    f.RunTime("weapon_Manager", weapon_Manager);
    f.Designer("ActionButton", ActionButton);
    f.Designer("MeleeButton", MeleeButton);
    f.Designer("ReloadButton", ReloadButton);
    f.Designer("AimButton", AimButton);
    f.Designer("NotAimButton", NotAimButton);
    f.RunTime("mainCam", mainCam);
    f.RunTime("crosshair", crosshair);
    f.Designer("ScopeOverlay", ScopeOverlay);
    f.Designer("WeaponCamera", WeaponCamera);
    f.Designer("MainCamera", MainCamera);
    f.Designer("scopedFOV", scopedFOV).Range(1, 179);
    f.RunTime("normalFOV", normalFOV);
    f.RunTime("is_Aiming", is_Aiming);
    f.RunTime("is_Firing", is_Firing);
    f.Designer("hitParticles", hitParticles);
    f.Designer("gunImpact", gunImpact);
    f.Designer("bulletTrail", bulletTrail);
    f.RunTime("shootPoint", shootPoint);
    f.RunTime("hit", hit);
    f.Operation("BulletFired", &PlayerAttack::BulletFired);
}

void PlayerAttack::OnCreate() {
    weapon_Manager = GetObject().Get<WeaponManager>();
    FindCollaborators();
    is_Aiming = false;
    is_Firing = false;
}

void PlayerAttack::OnBegin() {
    FindCollaborators();
    shootPoint = WeaponHandler::shootPoint;
    // Stays false when there is no muzzle yet, which makes SpawnBulletTrail look once more at each
    // shot until it finds one.
    mShootPointTaken = shootPoint;
}

void PlayerAttack::FindCollaborators() {
    engine::World& w = GetWorld();
    if (!crosshair) crosshair = w.FindWithTag(Tags::CROSSHAIR);
    if (!mainCam) mainCam = engine::Camera::Main(w);
}

WeaponHandler* PlayerAttack::Current() const {
    return weapon_Manager ? weapon_Manager->GetCurrentSelectedWeapon() : nullptr;
}

void PlayerAttack::OnFrame() {
    // Behind the binoculars the weapon is down: a press of fire, aim or melee is let go.
    if (BinocularsUp(GetWorld())) {
        // Clearing the presses keeps them from acting once the binoculars come down. Reload is
        // left out, as it still works behind them.
        for (FixedButton* b : {ActionButton.get(), AimButton.get(), MeleeButton.get()})
            if (b) b->Pressed = false;
        if (WeaponHandler* w = Current()) Reload(*w);
        return;
    }
    // The weapon is asked for anew before each step, so no step relies on a pointer taken before
    // the previous one ran.
    if (WeaponHandler* w = Current()) Reload(*w);
    if (WeaponHandler* w = Current()) Fire(*w);
    if (WeaponHandler* w = Current()) AimIn(*w);
    if (WeaponHandler* w = Current()) AimOut(*w);
    if (WeaponHandler* w = Current()) Melee(*w);
}

void PlayerAttack::Reload(WeaponHandler& w) {
    // A press during the pause after a shot is not cleared here, so it can still reload once
    // is_Firing falls.
    if (!ReloadButton || !ReloadButton->Pressed || is_Firing) return;
    w.ReloadAnimation();
    PlayPressed(ReloadButton);
    ReloadButton->Pressed = false;
}

void PlayerAttack::Fire(WeaponHandler& w) {
    if (!ActionButton) return;
    const bool gun = w.bulletType == WeaponBulletType::BULLET && w.fireType == WeaponFireType::SINGLE;
    if (!gun) return;
    // Taken once for both branches below. They cannot both shoot, because one needs is_Aiming
    // false and the other true, and Shot clears the press besides.
    const bool ready = WeaponHandler::static_currentBullet > 0 && !WeaponHandler::is_Reloading && !is_Firing;
    if (ActionButton->Pressed && ready && !is_Aiming) Shot(w);
    if (ActionButton->Pressed && ready && is_Aiming) {
        Shot(w);
        // An aimed shot also ends the aim: the view stays narrow for half a second, then
        // NotAimDelay does the work of AimOut.
        Begin(NotAimDelay(), "NotAimDelay");
    }
    // The dry click ignores aiming, reloading and the pause.
    if (ActionButton->Pressed && WeaponHandler::static_currentBullet == 0) {
        w.EmptyAnimation();
        PlayPressed(ActionButton);
        ActionButton->Pressed = false;
    }
}

void PlayerAttack::Shot(WeaponHandler& w) {
    w.ShootAnimation();
    GetWorld().Module<engine::Input>().Rumble(0.3f, 0.7f, 0.12);  // a pad with motors kicks with the shot
    PlayPressed(ActionButton);
    ActionButton->Pressed = false;
    BulletFired();
    // From here Fire and Reload refuse until SniperFireWait has run its 2 seconds.
    is_Firing = true;
    Begin(SniperFireWait(), "SniperFireWait");
}

void PlayerAttack::AimIn(WeaponHandler& w) {
    if (w.weapon_Aim != WeaponAim::AIM || !AimButton || !AimButton->Pressed) return;
    w.Aim(true);
    // Set before the sequence begins, since the sequence reads it after its wait. A weapon whose
    // aimFieldOfView is 0 gets scopedFOV, 30 degrees by default.
    mAimFOV = w.aimFieldOfView > 0 ? w.aimFieldOfView : scopedFOV;  // a scope may look further than sights
    if (WeaponHandler::isScopedstatic) Begin(OnAimScoped(), "OnAimScoped");
    else Begin(OnAim(), "OnAim");
    ShowIfSet(crosshair, false);
    // Set at once rather than after the wait, so a shot in the 0.3 s before the view narrows
    // already counts as aimed in Fire.
    is_Aiming = true;
    AimButton->Pressed = false;
    // The button that ends the aim appears only when the sequence finishes, so for the length of
    // the wait neither of the two is on show.
    ShowButton(AimButton, false);
}

void PlayerAttack::AimOut(WeaponHandler& w) {
    if (w.weapon_Aim != WeaponAim::AIM || !NotAimButton || !NotAimButton->Pressed) return;
    w.Aim(false);
    // The scoped and plain sequences differ in the overlay: only the scoped one has to take it
    // away.
    if (WeaponHandler::isScopedstatic) Begin(NotAimScoped(), "NotAimScoped");
    else Begin(NotAim(), "NotAim");
    ShowIfSet(crosshair, true);
    is_Aiming = false;
    NotAimButton->Pressed = false;
    ShowButton(AimButton, true);
    ShowButton(NotAimButton, false);
}

void PlayerAttack::Melee(WeaponHandler& w) {
    if (!MeleeButton || !MeleeButton->Pressed) return;
    w.MeleeAnimation();
    PlayPressed(MeleeButton);
    MeleeButton->Pressed = false;
}

void PlayerAttack::BulletFired() {
    // Cleared first, so a shot that meets nothing does not leave the previous shot's result
    // behind.
    hit = {};
    engine::World& world = GetWorld();
    if (!mainCam || !world.FindModule<engine::PhysicsWorld>()) return;
    const engine::Object& eye = mainCam->GetObject();
    const float amount = WeaponHandler::damagestatic;
    const HuntRules* rules = ActiveHuntRules(world);
    // A flying bullet needs both the ballistics rule and a positive muzzle speed; any other shot
    // lands at once along the ray below.
    if (const WeaponHandler* w = Current(); rules && rules->ballistics && w && w->muzzleSpeed > 0) {
        BulletFlight::Launch(*this, eye.Position(), eye.Forward() * w->muzzleSpeed, amount);
        return;
    }
    engine::RaycastHit ray;
    if (!world.Module<engine::PhysicsWorld>().Raycast(eye.Position(), eye.Forward(), ray)) return;
    Land(ray, amount, ray.distance);
}

void PlayerAttack::Land(const engine::RaycastHit& ray, float damage, float distance) {
    engine::World& world = GetWorld();
    engine::Object& struck = ray.collider->GetObject();
    hit = {true, distance, ray.point, ray.normal, &struck};

    // A zone's collider sits on a part of the creature's body, under its controller.
    const HuntRules* rules = ActiveHuntRules(world);
    const HitZone* part = struck.Get<HitZone>();
    // The part is kept apart from the zone: with hit zones switched off the multiplier is dropped,
    // but the collider still sits below its controller, so the animal lookup must climb to the
    // parent all the same.
    const HitZone* zone = rules && rules->hitZones ? part : nullptr;
    // With a multiplier of 2, a damage of 50 becomes 100; outside a zone it stays 50.
    const float amount = zone ? damage * zone->multiplier : damage;
    // Has to come before Strike, because the kill happens inside the damage call.
    if (zone) ReportHitZone(struck, kZoneNames[int(zone->zone)]);  // for the trophy a kill makes
    if (struck.tag == Tags::ANIMALS_TAG) {
        auto* animal = part ? struck.GetInParent<AnimalsController>() : struck.Get<AnimalsController>();
        if (animal) Strike(*animal, amount);
    }
    if (struck.tag == Tags::DINOSAUR_TAG) {
        // A dinosaur's colliders may sit on the parts of its body.
        if (auto* dinosaur = struck.GetInParent<DinosaursController>()) Strike(*dinosaur, amount);
    }
    // Boars and cannibals take bullets as they take arrows, through their health.
    if (struck.tag == Tags::ENEMY_TAG) {
        if (auto* health = struck.GetInParent<HealthScript>()) Strike(*health, amount);
    }
    // Comes after Strike, because the reaction is read from the creature's state once the damage
    // is done.
    if (zone) Zoned(struck, zone->zone);
    const engine::Quat facing = UpAlong(ray.normal);
    SpawnEffect(world, hitParticles, ray.point, facing, kHitParticlesLife);
    SpawnEffect(world, gunImpact, ray.point, facing, kGunImpactLife);
    SpawnBulletTrail(ray.point);
}

void PlayerAttack::Zoned(engine::Object& struck, Zone zone) {
    engine::World& world = GetWorld();
    HitReaction reaction = HitReaction::RUNS;
    bool alive = false;
    // The first controller found decides. A living animal at 50 health or less is reported as
    // down, so 50 gives DOWN and 51 gives RUNS; dinosaurs charge only if they are enemies or
    // predators.
    if (auto* animal = struck.GetInParent<AnimalsController>()) {
        alive = !animal->is_Dead;
        reaction = animal->is_Dead ? HitReaction::KILLED
                                   : (animal->health <= 50 ? HitReaction::DOWN : HitReaction::RUNS);
    } else if (auto* dinosaur = struck.GetInParent<DinosaursController>()) {
        alive = !dinosaur->is_Dead;
        const bool fights = dinosaur->is_Enemy || dinosaur->is_Predator;
        reaction = dinosaur->is_Dead ? HitReaction::KILLED : (fights ? HitReaction::CHARGES : HitReaction::RUNS);
    } else if (auto* health = struck.GetInParent<HealthScript>()) {
        alive = health->health > 0;
        reaction = alive ? HitReaction::CHARGES : HitReaction::KILLED;
    }
    NoteZoneHit(world, zone, reaction);
    const HuntRules* rules = ActiveHuntRules(world);
    // The marker's line is noted above whatever the rules, but a wound needs a living creature,
    // the tracking rule and a camera to give the shooter's position.
    if (!alive || !rules || !rules->tracking || !mainCam) return;
    if (auto* wounds = struck.GetInParent<Wounds>()) wounds->Take(zone, mainCam->GetObject().Position());
}

void PlayerAttack::SpawnBulletTrail(engine::Vec3 hitPoint) {
    // A muzzle that was not there before the first frame is taken at the first shot.
    if (!mShootPointTaken) {
        shootPoint = WeaponHandler::shootPoint;
        mShootPointTaken = shootPoint;
    }
    if (!shootPoint) return;
    engine::World& world = GetWorld();
    const engine::Vec3 muzzle = shootPoint->Position();
    engine::Object* trail = world.Instantiate(bulletTrail, muzzle, engine::Quat());
    if (!trail) return;
    // The line may sit on a child of the template. Point 0 is the muzzle and point 1 the hit, so
    // the trail starts at the gun although the shot itself starts at the camera.
    if (auto* line = trail->GetInChildren<engine::LineRenderer>(true)) {
        line->SetPosition(0, muzzle);
        line->SetPosition(1, hitPoint);
    }
    world.Remove(*trail, kTrailLife);
}

void PlayerAttack::MarkRanges() {
    const HuntRules* rules = ActiveHuntRules(GetWorld());
    const WeaponHandler* w = Current();
    // Without a positive muzzle speed there is no flight time to work out, and the division below
    // would fail.
    if (!rules || !rules->ballistics || !ScopeOverlay || !w || w->muzzleSpeed <= 0) return;
    engine::World& world = GetWorld();
    constexpr int kRanges[] = {100, 200, 300};
    // The marks are built once and kept under the overlay, so they show and hide with it; only
    // their positions are worked out again at each aim.
    if (!mRangeMarks) {
        engine::Object& marks = world.Create("RangeMarks", ScopeOverlay.get());
        marks.Add<engine::UiRect>().stretch = true;
        for (int range : kRanges) {
            engine::Object& mark = world.Create("Mark" + std::to_string(range), &marks);
            auto& rect = mark.Add<engine::UiRect>();
            rect.size = {36, 2};
            auto& image = mark.Add<engine::Image>();
            image.color = {0, 0, 0, 0.85f};
            image.raycastTarget = false;
            engine::Object& label = world.Create("Label", &mark);
            auto& labelRect = label.Add<engine::UiRect>();
            labelRect.anchor = {1, 0.5f};
            labelRect.pivot = {0, 0.5f};
            labelRect.position = {6, 0};
            labelRect.size = {40, 16};
            auto& text = label.Add<engine::Text>();
            text.text = std::to_string(range / 100);
            text.fontSize = 14;
            text.alignment = engine::TextAlign::Left;
        }
        mRangeMarks = &marks;
    }
    // How far below the line of sight the bullet is at each range, as a share of the half view.
    const float g = world.FindModule<engine::PhysicsWorld>() ? -world.Module<engine::PhysicsWorld>().Gravity().y
                                                             : 9.81f;
    // The tangent of half the view angle is the half height seen at a distance of 1, which turns
    // drop over range into a share of the half screen.
    const float halfView = engine::Tan(mAimFOV * 0.5f * engine::kDegToRad);
    std::size_t i = 0;
    // Marks are matched to ranges by their order among the children, so nothing else should be
    // added under this object ahead of them.
    for (engine::Object* mark : mRangeMarks->Children()) {
        if (i >= std::size(kRanges)) break;
        const float range = float(kRanges[i++]);
        const float t = range / w->muzzleSpeed;
        // At 800 m/s, 200 m takes 0.25 s and the drop is about 0.31 m. In a 30 degree view that is
        // some 0.6 percent of the half height.
        const float drop = 0.5f * g * t * t;
        if (auto* rect = mark->Get<engine::UiRect>())
            rect->position = {0, drop / range / halfView * engine::kReferenceResolution.y * 0.5f};
    }
}

engine::Sequence PlayerAttack::OnAimScoped() {
    PlayPressed(AimButton);
    co_await engine::Seconds(kAimInWait);
    ShowIfSet(WeaponCamera, false);
    ShowIfSet(ScopeOverlay, true);
    // Saved before the view narrows, as the sequences that end the aim restore this value; taken
    // after the next line, it would hold the narrow view.
    if (MainCamera) normalFOV = MainCamera->fieldOfView;
    SetFieldOfView(MainCamera, mAimFOV);
    // Needs mAimFOV, because the same drop covers more of the screen in a narrower view.
    MarkRanges();
    is_Aiming = true;
    ShowButton(NotAimButton, true);
}

engine::Sequence PlayerAttack::OnAim() {
    PlayPressed(AimButton);
    co_await engine::Seconds(kAimInWait);
    ShowIfSet(WeaponCamera, false);
    if (MainCamera) normalFOV = MainCamera->fieldOfView;
    SetFieldOfView(MainCamera, mAimFOV);
    is_Aiming = true;
    ShowButton(NotAimButton, true);
}

engine::Sequence PlayerAttack::NotAimScoped() {
    PlayPressed(AimButton);
    // The wait comes before the view changes, so the weapon's own lowering, begun in AimOut, is
    // under way when the wide view returns.
    co_await engine::Seconds(kAimOutWait);
    ShowIfSet(WeaponCamera, true);
    ShowIfSet(ScopeOverlay, false);
    SetFieldOfView(MainCamera, normalFOV);
    is_Aiming = false;
}

engine::Sequence PlayerAttack::NotAim() {
    PlayPressed(AimButton);
    co_await engine::Seconds(kAimOutWait);
    ShowIfSet(WeaponCamera, true);
    SetFieldOfView(MainCamera, normalFOV);
    is_Aiming = false;
}

engine::Sequence PlayerAttack::NotAimDelay() {
    PlayPressed(AimButton);
    co_await engine::Seconds(kShotAimOutWait);
    ShowIfSet(WeaponCamera, true);
    // This one sequence serves both kinds of aim, so it hides the overlay whether or not a scope
    // was used.
    ShowIfSet(ScopeOverlay, false);
    SetFieldOfView(MainCamera, normalFOV);
    // The weapon is looked up after the wait, since the one that fired may no longer be in hand
    // half a second later.
    if (WeaponHandler* w = Current()) w->Aim(false);
    is_Aiming = false;
    ShowIfSet(crosshair, true);
    // The aim has ended: AIM comes back, and AIM OFF, which would do nothing more, goes.
    ShowButton(AimButton, true);
    ShowButton(NotAimButton, false);
}

engine::Sequence PlayerAttack::SniperFireWait() {
    co_await engine::Seconds(kFirePause);
    // Lets Fire and Reload act again, including on a press that is still pending.
    is_Firing = false;
}

}  // namespace game
