#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace game {

class HealthScript;

// The HUD's arrow toward what hurt the player: for a second after each blow that comes from a
// known place, the one of four arrows (ahead, right, behind, left of the view) that points
// toward it is on show.
class DamageDirection : public engine::Component {
public:
    static constexpr const char* kType = "DamageDirection";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnBegin() override;
    void OnFrame() override;

    std::vector<engine::Ref<engine::Object>> arrows;  // ahead, right, behind, left
    float showSeconds = 1;                            // of game time on show
    engine::Ref<HealthScript> health;                 // run time: the player's

private:
    void ShowOnly(int arrow);

    int mSeenHits = 0;
    double mHideAt = 0;
};

}  // namespace game
