#pragma once
#include <string>

#include "engine/core/Component.h"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine

namespace game {

// What the two narration points share. While the player's "Eyes" collider is inside the point's
// trigger volume the interaction button shows with the prompt; pressing it (or E while it shows)
// stops the player for 3 seconds with the narration panel up instead of the HUD. Each press
// starts a narration of its own, even while one runs. The button stays while the eyes are in.
class NarrationPoint : public engine::Component {
public:
    void OnBegin() override;
    void OnFrame() override;
    void OnVolumeEnter(engine::Component& other) override;
    void OnVolumeExit(engine::Component& other) override;

    void InteractPress();

    engine::Ref<engine::Object> fpsplayer;
    engine::Ref<engine::Object> interactionButton;
    engine::Ref<engine::Object> guiPanel;
    engine::Ref<engine::Object> narationPanel;
    engine::Ref<engine::Text> interactionText;
    std::string interactTXT;
    engine::Ref<engine::Text> narationText;
    std::string narationTXT;
    engine::Ref<engine::AudioSource> interactSFX;
    bool isOnView = false;

protected:
    // Run once a narration is over; the revealing point adds its step here.
    virtual void NarrationEnded() {}

private:
    engine::Sequence TriggerSequence();
    // The component that moves the player: the first-person controller of the touch setup, or
    // the movement of the keyboard and joystick setups.
    engine::Component* PlayerMover() const;
    // The canvas that holds the point's prompt and narration.
    engine::Object* OwnCanvas() const;
    bool mHiddenWhileStopped = false;
};

// The tag of the player's eyes: a small trigger sphere at its camera.
inline constexpr const char* kEyesTag = "Eyes";

}  // namespace game
