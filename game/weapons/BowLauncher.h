#pragma once
#include "engine/core/Component.h"
#include "engine/render/Camera.h"
#include "game/player/FixedButton.h"

namespace game {

class WeaponHandler;

// Fires the bow from the fire button: the player's attack shoots bullets only, so the bow
// carries this beside its WeaponHandler. Arrows are counted through the handler's shared
// counts (the magazine is the arrow nocked, the reserve the quiver; reloading is the guns'),
// at most one per touch and one every 2 seconds of game time; an empty bow dry-clicks at once.
// Each arrow is a copy of `arrow` at `spawnPoint`, launched along the main camera's view and
// removed after `arrowLifetime`.
class BowLauncher : public engine::Component {
public:
    static constexpr const char* kType = "BowLauncher";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnCreate() override;
    void OnBegin() override;
    void OnFrame() override;

    engine::Ref<FixedButton> fireButton;
    engine::TemplateRef arrow;               // carries an ArrowBowScript
    engine::Ref<engine::Object> spawnPoint;  // where arrows leave; unset: the bow itself
    engine::Ref<engine::Camera> mainCamera;  // unset: the main camera, looked up before the first frame
    float arrowLifetime = 5;                 // seconds of game time before a copy is removed
    bool is_Firing = false;                  // run time: an arrow left less than 2 s ago

private:
    void Launch();

    engine::Ref<WeaponHandler> mHandler;  // on this object
    double mReadyAt = 0;                  // game time of the end of the pause
};

}  // namespace game
