/*
 * Flies a bullet as an object of its own. Launch creates and fills it; each physics step then
 * bends the velocity by gravity, casts a ray along that step's path, and either reports the hit to
 * the shooter or moves the object on.
 */
#include "game/weapons/BulletFlight.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "game/weapons/PlayerAttack.h"

namespace game {

void BulletFlight::Describe(engine::Fields& f) {
    f.RunTime("shooter", shooter);
    f.RunTime("velocity", velocity);
    f.RunTime("damage", damage);
    f.RunTime("travelled", travelled);
    f.RunTime("flightSeconds", flightSeconds);
    f.Designer("maxSeconds", maxSeconds).Above(0);
}

BulletFlight& BulletFlight::Launch(PlayerAttack& shooter, engine::Vec3 origin, engine::Vec3 velocity, float damage) {
    engine::Object& o = shooter.GetWorld().Create("Bullet");
    o.SetPosition(origin);
    auto& b = o.Add<BulletFlight>();
    b.shooter = &shooter;
    b.velocity = velocity;
    b.damage = damage;
    return b;
}

void BulletFlight::OnStep() {
    engine::World& world = GetWorld();
    engine::Object& o = GetObject();
    // A removed bullet may still be stepped before it goes; without this it could land twice.
    if (mDone) return;
    const float dt = float(world.FrameTime());
    auto* physics = world.FindModule<engine::PhysicsWorld>();
    if (!physics || !shooter || flightSeconds >= maxSeconds) {
        mDone = true;
        world.Remove(o);
        return;
    }
    const engine::Vec3 from = o.Position();
    velocity = velocity + physics->Gravity() * dt;
    const engine::Vec3 step = velocity * dt;
    const float length = step.Length();
    flightSeconds += dt;
    engine::RaycastHit ray;
    // Casting over the whole step keeps a fast bullet from passing through thin things: at 400 m/s
    // and 0.02 s it covers 8 m. The length test also guards the division.
    if (length > 0 && physics->Raycast(from, step / length, ray, length)) {
        // Only the part of the step up to the hit counts towards the distance.
        travelled += ray.distance;
        mDone = true;
        shooter->Land(ray, damage, travelled);
        world.Remove(o);
        return;
    }
    travelled += length;
    o.SetPosition(from + step);
}

}  // namespace game
