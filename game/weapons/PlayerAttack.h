#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/creatures/HitZone.h"
#include "game/player/FixedButton.h"

namespace game {

class WeaponManager;
class WeaponHandler;

// What the last shot's ray met: one value for the whole game.
struct ShotHit {
    bool hitSomething = false;
    float distance = 0;  // world units from the camera
    engine::Vec3 point;
    engine::Vec3 normal;
    engine::Ref<engine::Object> object;  // the hit collider's object
    void Describe(engine::Fields& f) {
        f.RunTime("hitSomething", hitSomething);
        f.RunTime("distance", distance);
        f.RunTime("point", point);
        f.RunTime("normal", normal);
        f.RunTime("object", object);
    }
};

// The player's five combat buttons turned into actions of the weapon in hand, every frame in
// this order: reload, fire, aim in, aim out, melee. Each action clears its button's press, so it
// happens once per touch; a press that cannot act yet stays pending while the finger is down.
// A shot is a ray from the main camera: dinosaurs, animals and enemies lose health, and the hit
// point gets impact effects and a bullet trail. Aiming narrows the main camera's view through
// short sequences in game time.
class PlayerAttack : public engine::Component {
public:
    static constexpr const char* kType = "PlayerAttack";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnCreate() override;
    void OnBegin() override;
    void OnFrame() override;

    // The ray-cast shot with its damage and effects; the bullet is already spent. Where the
    // hunt's ballistics hold, a weapon with a muzzle speed looses a flying bullet instead.
    void BulletFired();
    // A shot that met a collider `distance` metres from the eye: damage (times the zone's
    // multiplier where the hunt's hit zones hold), effects and the bullet trail.
    void Land(const engine::RaycastHit& ray, float damage, float distance);

    static ShotHit hit;

    engine::Ref<WeaponManager> weapon_Manager;  // run time: the manager on this object
    engine::Ref<FixedButton> ActionButton;      // fire
    engine::Ref<FixedButton> MeleeButton;
    engine::Ref<FixedButton> ReloadButton;
    engine::Ref<FixedButton> AimButton;     // hidden while aiming
    engine::Ref<FixedButton> NotAimButton;  // shown while aiming
    engine::Ref<engine::Camera> mainCam;    // run time: the main camera, origin of every shot
    engine::Ref<engine::Object> crosshair;  // run time: the object tagged "Crosshair"
    engine::Ref<engine::Object> ScopeOverlay;
    engine::Ref<engine::Object> WeaponCamera;  // draws the held weapon; hidden while aiming
    engine::Ref<engine::Camera> MainCamera;    // its field of view narrows while aiming
    float scopedFOV = 30;                      // degrees while aiming a weapon with no view of its own
    float normalFOV = 0;                       // run time: degrees saved at each aim-in
    bool is_Aiming = false;
    bool is_Firing = false;                  // a shot less than 2 s of game time ago
    engine::TemplateRef hitParticles;        // at every hit, for 1 s
    engine::TemplateRef gunImpact;           // at every hit, for 2 s
    engine::TemplateRef bulletTrail;         // a LineRenderer from the muzzle to the hit, for 1 s
    engine::Ref<engine::Object> shootPoint;  // run time: the muzzle taken before the first frame

private:
    WeaponHandler* Current() const;
    void Reload(WeaponHandler& w);
    void Fire(WeaponHandler& w);
    void Shot(WeaponHandler& w);
    void AimIn(WeaponHandler& w);
    void AimOut(WeaponHandler& w);
    void Melee(WeaponHandler& w);
    void SpawnBulletTrail(engine::Vec3 hitPoint);
    // What the struck creature does of a hit in a zone: the marker's line, its wound.
    void Zoned(engine::Object& struck, Zone zone);
    // Marks under the scope's cross where the bullet of the weapon in hand falls at 100, 200
    // and 300 m (hunt ballistics); made at the first scoped aim, moved at each.
    void MarkRanges();
    // The main camera and the crosshair, looked up again before the first frame when the scene
    // lists them after the player.
    void FindCollaborators();

    engine::Sequence OnAimScoped();
    engine::Sequence OnAim();
    engine::Sequence NotAimScoped();
    engine::Sequence NotAim();
    engine::Sequence NotAimDelay();
    engine::Sequence SniperFireWait();

    bool mShootPointTaken = false;
    engine::Ref<engine::Object> mRangeMarks;
    float mAimFOV = 30;  // degrees: the view of the weapon that was raised last
};

}  // namespace game
