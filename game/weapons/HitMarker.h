#pragma once
#include "engine/core/Component.h"
#include "engine/core/WorldModule.h"
#include "game/creatures/HitZone.h"

namespace engine {
class Text;
}

namespace game {

class AnimalsController;
class DinosaursController;
class HealthScript;

// The HUD's answer to the player's blows: a mark at the middle of the view for a moment after
// every bullet, arrow or blow that lands on a living creature, and another mark when it kills.
// The player's weapons count the blows (Strike); the marker shows what came since the last frame.
// What a creature did after the last hit in a zone, for the marker to say.
enum class HitReaction { RUNS, CHARGES, DOWN, KILLED };
inline constexpr const char* kHitReactionNames[] = {"RUNS", "CHARGES", "DOWN", "KILLED"};

// The last hit of the player's weapons that met a zone of a creature (hunt rules).
struct ZoneHits : engine::WorldModule {
    int count = 0;
    Zone zone = Zone::body;
    HitReaction reaction = HitReaction::RUNS;
};

// Where the hunt's hit zones hold, the marker takes the zone's colour and a line under it tells
// the zone and the creature's reaction.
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
    float markSeconds = 0.3f;      // of game time on show
    float reactionSeconds = 1.5f;  // the zone and reaction line, of game time on show

    // The colour of a zone's mark.
    static engine::Color ZoneColor(Zone zone);

private:
    void Show(engine::Object* mark);
    void ShowZone();
    engine::Text* Reaction();

    int mSeenHits = 0, mSeenKills = 0, mSeenZones = 0;
    double mReactionHideAt = 0;
    engine::Ref<engine::Object> mReaction;
    double mHideAt = 0;
};

// A blow of the player's weapons on a creature, counted for the hit marker when it lands on a
// living one. Each deals `damage` through the target's own ApplyDamage.
void Strike(DinosaursController& dinosaur, float damage);
void Strike(AnimalsController& animal, float damage);
void Strike(HealthScript& health, float damage);
// Notes a hit in a zone and what the creature did, for the marker.
void NoteZoneHit(engine::World& world, Zone zone, HitReaction reaction);

}  // namespace game
