#pragma once
#include <string>

#include "engine/core/Component.h"

namespace engine {
class AudioSource;
class BoxCollider;
class Text;
}  // namespace engine

namespace game {

// A security-camera desk. Close by and looking at something close (both within 2.5), the
// interaction button shows with the prompt; it goes once either distance reaches 2.6 (between
// the two the prompt keeps its state). Pressing it (or E while it shows) switches the view to the
// first security camera with its own HUD, through white fades; camera buttons switch between the
// four, the back button returns. The desk's box collider is off while the cameras are in use.
class Monitoring : public engine::Component {
public:
    static constexpr const char* kType = "Monitoring";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnCreate() override;
    void OnFrame() override;

    void InteractPress();
    void SwitchCam1();
    void SwitchCam2();
    void SwitchCam3();
    void SwitchCam4();
    void BackToBasecamp();

    engine::Ref<engine::Object> interactionButton;
    engine::Ref<engine::Text> interactionText;
    std::string interactTXT;
    engine::Ref<engine::AudioSource> interactSFX;
    engine::Ref<engine::Object> fpsCamera;
    engine::Ref<engine::Object> fpsWpCamera;
    engine::Ref<engine::Object> monitoringSFX;
    engine::Ref<engine::Object> monitoringOnVFX;
    engine::Ref<engine::Object> monitoringOffVFX;
    engine::Ref<engine::Object> fadeOutWhite;
    engine::Ref<engine::Object> fadeOutWhiteCCTV;
    engine::Ref<engine::Object> cctvCamera;
    engine::Ref<engine::Object> cctvCamera2;
    engine::Ref<engine::Object> cctvCamera3;
    engine::Ref<engine::Object> cctvCamera4;
    engine::Ref<engine::Object> fpsUI;
    engine::Ref<engine::Object> cctvUI;
    engine::Ref<engine::AudioSource> camSwitchSFX;
    engine::Ref<engine::AudioSource> monitoringOffSFX;
    float distanceFromPlayer = 0;  // units, written every frame
    float crosshairToTarget = 0;   // units, written every frame

private:
    void OnCrosshair();
    void SwitchCam(int index);
    bool ColliderOn() const;
    void SetPrompt(bool shown, const std::string& text);
    engine::Sequence MonitoringOnSequence();
    engine::Sequence MonitoringOFFSequence();
    engine::Ref<engine::BoxCollider> mCollider;
};

// Switches the Camera on `object` on or off, if there is one.
void SwitchCameraOf(engine::Object* object, bool on);

}  // namespace game
