#include "game/weapons/ArrowBowScript.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/player/HealthScript.h"
#include "game/weapons/HitMarker.h"

namespace game {

namespace {
constexpr const char* kEnemyTag = "Enemy";
constexpr const char* kDeactivate = "Deactivate";
}  // namespace

void ArrowBowScript::Describe(engine::Fields& f) {
    f.Designer("speed", speed).Min(0);
    f.Designer("deactivate_Timer", deactivate_Timer).Min(0);
    f.Designer("damage", damage).Min(0);
    f.RunTime("myBody", myBody);
    f.Operation("Launch", &ArrowBowScript::LaunchFromMainCamera);
}

void ArrowBowScript::OnCreate() { myBody = GetObject().Get<engine::RigidBody>(); }

void ArrowBowScript::OnBegin() {
    // Once for the arrow's life: hiding ends the wait, and showing it again does not begin another.
    CallLater(kDeactivate, deactivate_Timer, [this] { Deactivate(); });
}

void ArrowBowScript::Launch(engine::Camera& mainCamera) {
    if (!myBody) return;
    const engine::Vec3 velocity = mainCamera.GetObject().Forward() * speed;
    myBody->SetVelocity(velocity);
    engine::Object& arrow = GetObject();
    arrow.LookAt(arrow.Position() + velocity);
}

void ArrowBowScript::OnVolumeEnter(engine::Component& other) {
    // Two enemies entering in one step: the first hit has already spent the arrow.
    if (!GetObject().Shown()) return;
    engine::Object& struck = other.GetObject();
    if (struck.tag != kEnemyTag) return;
    if (auto* health = struck.Get<HealthScript>()) Strike(*health, damage);
    GetObject().SetShown(false);
}

void ArrowBowScript::LaunchFromMainCamera() {
    if (auto* camera = engine::Camera::Main(GetWorld())) Launch(*camera);
}

void ArrowBowScript::Deactivate() {
    if (GetObject().Shown()) GetObject().SetShown(false);
}

}  // namespace game
