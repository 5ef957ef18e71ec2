#pragma once
#include <vector>

#include "game/aids/NarrationPoint.h"

namespace engine {
class Button;
}

namespace game {

// A narration point that, once its narration is over, reveals a hidden object (`spino`) and,
// with `isDisable`, locks a set of HUD buttons.
class Triggers002 : public NarrationPoint {
public:
    static constexpr const char* kType = "Triggers002";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;

    void DisableButton();

    std::vector<engine::Ref<engine::Button>> buttonsInput;
    engine::Ref<engine::Object> spino;

private:
    void NarrationEnded() override;
    bool isDisable = false;
};

}  // namespace game
