#pragma once
// Where a shot lands on a creature: a collider of its body carries the zone and what a hit there
// is worth. Only scenes that play by the hunt's hit zones read it; elsewhere a hit is a hit.
#include "engine/core/Component.h"

namespace game {

enum class Zone { head, vitals, body, legs };
inline constexpr const char* kZoneNames[] = {"head", "vitals", "body", "legs"};

class HitZone : public engine::Component {
public:
    static constexpr const char* kType = "HitZone";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override {
        f.Designer("zone", zone, kZoneNames);
        f.Designer("multiplier", multiplier).Min(0);
    }

    Zone zone = Zone::body;
    float multiplier = 1;  // times the weapon's damage
};

}  // namespace game
