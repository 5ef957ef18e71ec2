#pragma once
#include "engine/core/Component.h"

namespace game {

// The rotating mini map's camera: after every frame it stands above the player at its own
// height, looking straight down and turned with the player's heading, so that the player's
// forward is always up on the map. The player's tilt is never copied.
class MiniMapScript : public engine::Component {
public:
    static constexpr const char* kType = "MiniMapScript";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnBegin() override;
    void OnAfterFrame() override;

    engine::Ref<engine::Object> player;  // unset: the object tagged "Player"
};

// Moves `camera` above `player`, keeping the camera's own height.
void FollowFromAbove(engine::Object& camera, const engine::Object& player);

}  // namespace game
