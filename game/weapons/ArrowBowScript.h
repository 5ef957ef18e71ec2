#pragma once
#include "engine/core/Component.h"

namespace engine {
class Camera;
class Collider;
class RigidBody;
}  // namespace engine

namespace game {

// An arrow: launched along the camera's view, moved by its rigid body, it hurts the first
// object tagged "Enemy" that enters its trigger volume (through that object's HealthScript) and
// hides itself then, or `deactivate_Timer` seconds after its first frame. It is hidden, never
// removed, and flies on through anything else.
class ArrowBowScript : public engine::Component {
public:
    static constexpr const char* kType = "ArrowBowScript";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnCreate() override;
    void OnBegin() override;
    void OnVolumeEnter(engine::Component& other) override;

    // Sends the arrow off along the camera's forward direction at `speed` and turns it to face
    // its flight. Also an operation (on the main camera) for clip events and scripts.
    void Launch(engine::Camera& mainCamera);

    engine::Ref<engine::RigidBody> myBody;  // the arrow's own body, looked up when created
    float speed = 30;                       // units/s at launch
    float deactivate_Timer = 3;             // seconds of game time from the first frame to hiding
    float damage = 50;                      // health points taken from an enemy hit

private:
    void LaunchFromMainCamera();
    void Deactivate();
};

}  // namespace game
