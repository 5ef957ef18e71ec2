#pragma once
#include "engine/core/Component.h"

namespace game {

// Two HUD buttons switch between the two mini maps, each a display and the camera that draws it.
class MinimapSwitch : public engine::Component {
public:
    static constexpr const char* kType = "MinimapSwitch";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;

    void ViewMinimapA();
    void ViewMinimapB();

    engine::Ref<engine::Object> minimapA;
    engine::Ref<engine::Object> minimapA_Camera;
    engine::Ref<engine::Object> minimapB;
    engine::Ref<engine::Object> minimapB_Camera;

private:
    void View(bool a);
};

}  // namespace game
