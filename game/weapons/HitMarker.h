#pragma once
#include "engine/core/Component.h"

namespace game {

class AnimalsController;
class DinosaursController;
class HealthScript;

// The HUD's answer to the player's blows: a mark at the middle of the view for a moment after
// every bullet, arrow or blow that lands on a living creature, and another mark when it kills.
// The player's weapons count the blows (Strike); the marker shows what came since the last frame.
class HitMarker : public engine::Component {
public:
    static constexpr const char* kType = "HitMarker";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnBegin() override;
    void OnFrame() override;

    // Blows of the player's weapons that landed on a living creature, and those that killed.
    static int hits;
    static int kills;

    engine::Ref<engine::Object> hitMark;
    engine::Ref<engine::Object> killMark;
    float markSeconds = 0.3f;  // of game time on show

private:
    void Show(engine::Object* mark);

    int mSeenHits = 0, mSeenKills = 0;
    double mHideAt = 0;
};

// A blow of the player's weapons on a creature, counted for the hit marker when it lands on a
// living one. Each deals `damage` through the target's own ApplyDamage.
void Strike(DinosaursController& dinosaur, float damage);
void Strike(AnimalsController& animal, float damage);
void Strike(HealthScript& health, float damage);

}  // namespace game
