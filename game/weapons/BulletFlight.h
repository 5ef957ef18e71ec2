#pragma once
// A bullet in flight where the hunt's ballistics hold: it leaves the eye at its weapon's muzzle
// speed, drops under the physics world's gravity and lands, through the player's attack, where
// its path of one physics step first meets a collider. Stepped with the physics, so that a
// replay flies it the same way.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace game {

class PlayerAttack;

class BulletFlight : public engine::Component {
public:
    static constexpr const char* kType = "BulletFlight";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnStep() override;

    // A new bullet object flying from `origin` at `velocity` (m/s).
    static BulletFlight& Launch(PlayerAttack& shooter, engine::Vec3 origin, engine::Vec3 velocity, float damage);

    engine::Ref<PlayerAttack> shooter;
    engine::Vec3 velocity;    // m/s
    float damage = 0;         // health points before the zone's multiplier
    float travelled = 0;      // metres along its path
    float flightSeconds = 0;  // since it left the muzzle
    float maxSeconds = 4;     // then it is gone, having met nothing

private:
    bool mDone = false;  // landed or gone: its removal comes at the end of the frame
};

}  // namespace game
