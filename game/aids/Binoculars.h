#pragma once
// The binoculars of the hunt's rules: the "binoculars" action (or its on-screen button) raises
// and lowers them. Up, the main camera sees `zoom` times closer, the held weapon is put out of
// sight and neither fires nor aims, and the readout names the creature in the middle of the view
// and its distance.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Camera.h"
#include "engine/ui/Ui.h"
#include "game/player/FixedButton.h"

namespace game {

class Binoculars : public engine::Component {
public:
    static constexpr const char* kType = "Binoculars";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnBegin() override;
    void OnFrame() override;
    void OnDisabled() override;

    // Raises them when down, lowers them when up.
    void Toggle();

    float zoom = 8;                                        // times closer than the camera's own view
    float reach = 1500;                                    // metres the readout looks
    engine::Ref<FixedButton> button;                       // on-screen, touch only (no key); empty: "BinocularsButton"
    engine::Ref<engine::Object> overlay;                   // shown while up
    engine::Ref<engine::Text> readout;                     // "DEER  142 m"
    engine::Ref<engine::Object> weaponCamera;              // hidden while up; empty: the object named "WeaponCamera"
    std::vector<engine::Ref<engine::Object>> hideWhileUp;  // the HUD's controls, say: shown again when down

    bool up = false;      // run time
    float normalFOV = 0;  // degrees, the camera's own view, kept while up
    std::string species;  // of the creature in the middle of the view; empty: none
    float distance = 0;   // metres to it

private:
    void Raise(bool raise);
    void Look();

    engine::Ref<engine::Camera> mCamera;
};

}  // namespace game
