#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Ui.h"

namespace game {

// Two HUD buttons switch between the two mini maps, each a display and the camera that draws it.
// The actions map_turn and map_north (M and N) press them while the map shows; a locked button
// (not interactable) locks its key too.
class MinimapSwitch : public engine::Component {
public:
    static constexpr const char* kType = "MinimapSwitch";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnFrame() override;

    void ViewMinimapA();
    void ViewMinimapB();

    engine::Ref<engine::Object> minimapA;
    engine::Ref<engine::Object> minimapA_Camera;
    engine::Ref<engine::Object> minimapB;
    engine::Ref<engine::Object> minimapB_Camera;
    engine::Ref<engine::Button> buttonA;  // TURN: pressed by map_turn
    engine::Ref<engine::Button> buttonB;  // NORTH: pressed by map_north

private:
    void View(bool a);
};

}  // namespace game
