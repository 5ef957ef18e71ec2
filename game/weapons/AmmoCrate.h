#pragma once
#include <string>

#include "engine/core/Component.h"

namespace engine {
class AudioSource;
class ClipPlayer;
class Collider;
class Text;
}  // namespace engine

namespace game {

class WeaponHandler;

// A box of ammunition lying in a level: the player walking into its trigger volume gets one
// magazine's worth of the weapon in hand added to its reserve, hears the pickup and reads
// "+7 PISTOL ROUNDS" on the HUD line for a moment. It is used once: its model goes and the
// object is removed a moment later. A weapon that takes no ammunition (the axe) leaves it lying.
class AmmoCrate : public engine::Component {
public:
    static constexpr const char* kType = "AmmoCrate";
    // The HUD text found by name, and the clip on it that shows it and hides it again.
    static constexpr const char* kLineName = "AmmoPickup";
    static constexpr const char* kLineClip = "AmmoPickup";

    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnCreate() override;
    void OnBegin() override;
    void OnVolumeEnter(engine::Component& other) override;

    // The line the pickup shows for `rounds` of `weapon`: "+7 PISTOL ROUNDS", "+1 ARROW".
    static std::string PickupText(const WeaponHandler& weapon, int rounds);

    engine::Ref<engine::Object> model;             // hidden once the crate is taken
    engine::Ref<engine::AudioSource> pickupSound;  // on an object that stays shown meanwhile
    engine::Ref<engine::Object> line;              // run time: the HUD object named "AmmoPickup"
    bool used = false;                             // run time

private:
    void FindLine();

    engine::Ref<engine::Text> mLineText;
    engine::Ref<engine::ClipPlayer> mLineClip;
};

}  // namespace game
