#pragma once
#include "engine/core/Component.h"
#include "game/player/MouseLook.h"

namespace game {

// The keyboard setup's look: the mouse ("Mouse X", "Mouse Y") turns the player and tilts the
// camera through a MouseLook. The cursor is hidden while it is on.
class PlayerLook : public engine::Component {
public:
    static constexpr const char* kType = "PlayerLook";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnBegin() override;
    void OnFrame() override;

    MouseLook m_MouseLook;
    engine::Object* cameraObject = nullptr;   // what tilts; default: the main camera
};

}  // namespace game
