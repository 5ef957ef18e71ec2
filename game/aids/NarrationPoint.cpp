/*
 * Lets the player open a short narration at a spot in the level. Volume events from the object
 * tagged as the eyes set isOnView and show the prompt; the key or the button then calls
 * InteractPress, which begins TriggerSequence. That holds the player still, swaps the HUD for the
 * narration panel and puts both back afterwards. OnFrame also hides the point's canvas while game
 * time is stopped.
 */
#include "game/aids/NarrationPoint.h"

#include "engine/audio/Audio.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Ui.h"
#include "game/common/Refs.h"
#include "game/player/FirstPersonController.h"
#include "game/player/PlayerMovement.h"

namespace game {

namespace {
constexpr double kNarrationSeconds = 3.0;  // game time the player stands still
}  // namespace

void NarrationPoint::OnBegin() { isOnView = false; }

void NarrationPoint::OnFrame() {
    // While game time stands still (the pause menu, a time-out) the point's own canvas, drawn over
    // the level's, would lie over those screens.
    const bool stopped = GetWorld().TimeScale() == 0;
    if (stopped != mHiddenWhileStopped) {
        engine::Object* canvas = OwnCanvas();
        // The flag is set only when the canvas was really showing, so one that was already hidden
        // is not brought up when time runs again.
        if (stopped && canvas && canvas->ShownSelf()) {
            canvas->SetShown(false);
            mHiddenWhileStopped = true;
        } else if (!stopped) {
            if (canvas) canvas->SetShown(true);
            mHiddenWhileStopped = false;
        }
    }
    if (isOnView && interactionButton && interactionButton->Shown() &&
        GetWorld().Module<engine::Input>().GetActionDown(engine::Action::Interact))
        InteractPress();
}

void NarrationPoint::OnVolumeEnter(engine::Component& other) {
    if (other.GetObject().tag != kEyesTag) return;
    isOnView = true;
    ShowIfSet(interactionButton, true);
    if (interactionText) interactionText->text = interactTXT;
}

void NarrationPoint::OnVolumeExit(engine::Component& other) {
    if (other.GetObject().tag != kEyesTag) return;
    isOnView = false;
    ShowIfSet(interactionButton, false);
    if (interactionText) interactionText->text.clear();
}

void NarrationPoint::InteractPress() {
    // The button can call this directly, past the checks in OnFrame.
    if (!isOnView) return;
    PlayIfSet(interactSFX);
    // Unnamed: a second press runs beside the first instead of replacing it.
    Begin(TriggerSequence());
}

// Climbs from the button, or from the panel if there is no button, to the nearest object with a
// Canvas; null if none is found.
engine::Object* NarrationPoint::OwnCanvas() const {
    engine::Object* from = interactionButton ? interactionButton.get() : narationPanel.get();
    for (engine::Object* o = from; o; o = o->Parent())
        if (o->Get<engine::Canvas>()) return o;
    return nullptr;
}

// When the player has both movers, only the FirstPersonController is returned and so switched.
engine::Component* NarrationPoint::PlayerMover() const {
    if (!fpsplayer) return nullptr;
    if (auto* controller = fpsplayer->Get<FirstPersonController>()) return controller;
    return fpsplayer->Get<PlayerMovement>();
}

engine::Sequence NarrationPoint::TriggerSequence() {
    if (narationText) narationText->text = narationTXT;
    // The prompt would sit in the narration it opened.
    ShowIfSet(interactionButton, false);
    if (engine::Component* mover = PlayerMover()) mover->SetEnabled(false);
    ShowIfSet(guiPanel, false);
    ShowIfSet(narationPanel, true);
    co_await engine::Seconds(kNarrationSeconds);
    // Asked for again instead of kept across the wait, as the player may have changed in those
    // seconds.
    if (engine::Component* mover = PlayerMover()) mover->SetEnabled(true);
    ShowIfSet(guiPanel, true);
    ShowIfSet(narationPanel, false);
    if (narationText) narationText->text.clear();
    // Read after the wait, so the prompt returns only if the eyes are still inside the volume.
    ShowIfSet(interactionButton, isOnView);
    NarrationEnded();
}

}  // namespace game
