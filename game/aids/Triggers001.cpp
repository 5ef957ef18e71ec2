/*
 * Lists a narration point's fields and its press operation by name, while the behaviour behind
 * them is in NarrationPoint; isOnView is listed as run-time state because the volume handlers set
 * it.
 */
#include "game/aids/Triggers001.h"

#include "engine/audio/Audio.h"
#include "engine/ui/Ui.h"

namespace game {

void Triggers001::Describe(engine::Fields& f) {
    f.Designer("fpsplayer", fpsplayer);
    f.Designer("interactionButton", interactionButton);
    f.Designer("guiPanel", guiPanel);
    f.Designer("narationPanel", narationPanel);
    f.Designer("interactionText", interactionText);
    f.Designer("interactTXT", interactTXT);
    f.Designer("narationText", narationText);
    f.Designer("narationTXT", narationTXT);
    f.Designer("interactSFX", interactSFX);
    f.RunTime("isOnView", isOnView);
    f.Operation("InteractPress", &Triggers001::InteractPress);
}

}  // namespace game
