#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/ui/Ui.h"

namespace game {

// Health of the player and of anything else the generic damage entry point can hurt: the hurt
// overlay and its fade, full recovery once the overlay has faded, and the player's death
// (death camera, hidden HUD, death screen a second later). Another object at 0 health is dead:
// it takes no more damage and does not recover.
class HealthScript : public engine::Component {
public:
    static constexpr const char* kType = "HealthScript";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnCreate() override;
    void OnFrame() override;

    // Takes `damage` health points off. The player's component ignores it once the player is no
    // longer alive; any other ignores it once its own health is down to 0. On a creature (an
    // enemy) the creature takes the blow and this health follows its own.
    void ApplyDamage(float damage);
    // The same, from a blow struck at `source` (a world position): the player's component notes
    // where, for the HUD's arrow, when the blow is taken.
    void ApplyDamageFrom(float damage, engine::Vec3 source);
    void TurnOffUI();
    // The fade of the overlay, the recovery and the clamps; runs every frame.
    void RegenerateHealth();

    // True while the player lives and play goes on; false after the player's death or the level
    // clear. Of all health components only the player's (its object tagged "Player") writes it.
    static bool playerIsAlive;
    // Set by a predator that begins its kill of the player, so that the kill runs once; the
    // player's component clears it when created.
    static bool gameIsEnded;

    float health = 100;  // 0..100
    bool is_Player = false;
    engine::Ref<engine::Image> hurtScreen;  // only the alpha of its colour changes
    float hurtScreenAlpha = 1;              // 0..1; +0.5 a hit, -0.15 a second of game time
    engine::Ref<engine::Object> UIScreen;
    engine::Ref<engine::Object> deathScreen;
    engine::Ref<engine::Object> deathCam;
    engine::Vec3 hitFrom;  // run time: where the last blow with a known source came from
    int hitsFrom = 0;      // run time: blows with a known source taken so far

private:
    bool IsPlayer() const;
    // The player's component follows the player's flag; any other, its own health.
    bool TakesDamage() const;
    void PlayerDied();
    engine::Sequence Death();
};

}  // namespace game
