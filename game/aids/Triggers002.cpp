/*
 * Gives a narration point its ending: the base's hook shows `spino` and then hands over to
 * DisableButton, which can also be invoked as an operation of its own.
 */
#include "game/aids/Triggers002.h"

#include "engine/audio/Audio.h"
#include "engine/core/Object.h"
#include "engine/ui/Ui.h"
#include "game/common/Refs.h"

namespace game {

void Triggers002::Describe(engine::Fields& f) {
    f.Designer("fpsplayer", fpsplayer);
    f.Designer("buttonsInput", buttonsInput);
    f.Designer("interactionButton", interactionButton);
    f.Designer("guiPanel", guiPanel);
    f.Designer("narationPanel", narationPanel);
    f.Designer("spino", spino);
    f.Designer("isDisable", isDisable);
    f.Designer("interactionText", interactionText);
    f.Designer("interactTXT", interactTXT);
    f.Designer("narationText", narationText);
    f.Designer("narationTXT", narationTXT);
    f.Designer("interactSFX", interactSFX);
    f.RunTime("isOnView", isOnView);
    f.Operation("InteractPress", &Triggers002::InteractPress);
    f.Operation("DisableButton", &Triggers002::DisableButton);
}

// May run once per press, since narrations can overlap; locking the buttons again changes nothing.
void Triggers002::NarrationEnded() {
    ShowIfSet(spino, true);
    DisableButton();
}

void Triggers002::DisableButton() {
    // Checked here so that the flag governs both the narration's end and a direct call.
    if (!isDisable) return;
    for (auto& button : buttonsInput)
        if (button) button->interactable = false;
}

}  // namespace game
