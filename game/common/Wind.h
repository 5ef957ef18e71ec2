#pragma once
// The hunt's wind: it carries the player's scent downwind to the creatures' noses, and shifts
// slowly over a hunt, drawn from the world's seeded generator so that a replay meets the same.
#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/core/WorldModule.h"
#include "engine/math/Math.h"

namespace game {

class Wind;

// Which Wind the running scene holds: found once, not searched for each time it is asked.
struct WindInScene : engine::WorldModule {
    const Wind* wind = nullptr;
};

class Wind : public engine::Component {
public:
    static constexpr const char* kType = "Wind";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnBegin() override;
    void OnFrame() override;

    // The flat unit vector the wind blows toward (x, 0, z).
    engine::Vec3 Toward() const;
    // Metres downwind that the player's scent carries at the present speed.
    float ScentReach() const { return scentReach + scentPerSpeed * speed; }
    // Whether a nose at `nose` smells a body at `body`: inside the cone downwind of it, within
    // the reach, or close enough all round.
    bool Carries(engine::Vec3 body, engine::Vec3 nose) const;

    float direction = 0;       // degrees the wind blows toward: 0 along +z, 90 along +x
    float speed = 2;           // m/s
    bool drawAtStart = true;   // the start direction and speed drawn from the world's generator
    float speedMin = 0.5f;     // m/s, of the speeds drawn
    float speedMax = 5;        // m/s
    float shiftDegrees = 40;   // the most a shift turns the wind; 0: it never shifts
    float shiftSeconds = 60;   // seconds of game time between two shifts
    float easeSeconds = 20;    // seconds a shift takes to blow fully
    float coneDegrees = 50;    // the scent cone's full width downwind
    float scentReach = 12;     // metres the scent carries downwind in still air
    float scentPerSpeed = 10;  // more metres per m/s of wind
    float scentAround = 4;     // metres all round within which a nose smells whatever the wind

    // Run time: where the wind is heading to, and when it shifts next.
    float targetDirection = 0;  // degrees
    float targetSpeed = 2;      // m/s
    float shiftTimer = 0;       // seconds since the last shift

private:
    void DrawShift();
    float mFromDirection = 0, mFromSpeed = 0;
};

// The wind of the running scene where its rules blow one, or nullptr.
const Wind* ActiveWind(const engine::World& world);

}  // namespace game
