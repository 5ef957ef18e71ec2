#pragma once
// The hunt's rules beyond the story levels': a scene that holds a HuntRules component plays by
// them (the stalk hunt, the reserve); the story levels and the timed hunts hold none and keep
// their own numbers. Each rule is a switch a level designer can turn.
#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/core/WorldModule.h"

namespace game {

class HuntRules;

// Which HuntRules the running scene holds: found once, not searched for each time it is asked.
struct HuntRulesInScene : engine::WorldModule {
    const HuntRules* rules = nullptr;
};

class HuntRules : public engine::Component {
public:
    static constexpr const char* kType = "HuntRules";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override {
        f.Designer("senses", senses);
        f.Designer("wind", wind);
        f.Designer("hitZones", hitZones);
        f.Designer("ballistics", ballistics);
        f.Designer("tracking", tracking);
        f.Designer("binoculars", binoculars);
        f.Designer("trophies", trophies);
        f.Designer("ammunition", ammunition);
    }
    void OnEnabled() override { GetWorld().Module<HuntRulesInScene>().rules = this; }
    void OnDisabled() override {
        auto& in = GetWorld().Module<HuntRulesInScene>();
        if (in.rules == this) in.rules = nullptr;
    }

    bool senses = true;      // creatures hear the player's noise, see him, smell him downwind
    bool wind = true;        // a wind that shifts over the hunt carries the scent
    bool hitZones = true;    // damage by the zone hit: head, vitals, body, legs
    bool ballistics = true;  // bullets fly at their weapon's speed and drop
    bool tracking = true;    // blood drops and tracks to follow
    bool binoculars = true;  // the binoculars action
    bool trophies = true;    // kills scored by size, zone, distance and shots
    bool ammunition = true;  // a hunt starts with the rounds bought in the shop
};

// The rules of the running scene, or nullptr where it plays by the story levels' rules.
inline const HuntRules* ActiveHuntRules(const engine::World& world) {
    const auto* in = world.FindModule<HuntRulesInScene>();
    return in ? in->rules : nullptr;
}

}  // namespace game
