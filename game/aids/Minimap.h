#pragma once
#include "engine/core/Component.h"

namespace game {

// The fixed mini map's camera: after every frame it stands above the player at its own height
// and keeps the orientation it was given, whatever the player does.
class Minimap : public engine::Component {
public:
    static constexpr const char* kType = "Minimap";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnBegin() override;
    void OnAfterFrame() override;

    engine::Ref<engine::Object> player;  // unset: the object tagged "Player"
};

}  // namespace game
