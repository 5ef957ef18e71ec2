#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Text;
class UiRect;
}  // namespace engine

namespace game {

// The HUD's wind beside the compass: a row of dots on a dial that points the way the wind blows,
// seen from the player's heading (up: ahead), its head the largest dot, and its speed in m/s.
// Hidden where the scene's rules blow no wind.
class WindIndicator : public engine::Component {
public:
    static constexpr const char* kType = "WindIndicator";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnBegin() override;
    void OnFrame() override;

    // The dial's dots in order, tail first: placed along the wind through the dial's centre.
    std::vector<engine::Ref<engine::UiRect>> dots;
    engine::Ref<engine::Text> speedText;
    engine::Ref<engine::Object> Player;  // unset: the object tagged "Player"
    float radius = 16;                   // UI pixels from the dial's centre to the arrow's head

    // Run time: degrees the wind blows toward, turned into the player's view (0: away ahead).
    float relative = 0;

private:
    int mShownSpeed = -1;
};

}  // namespace game
