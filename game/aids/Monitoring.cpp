/*
 * Runs a desk from which the player looks through security cameras. Each frame OnFrame measures
 * the two distances, lets OnCrosshair show or hide the prompt, and passes the interact action to
 * InteractPress. That starts the sequence into the camera view; BackToBasecamp starts the one that
 * leads back. The desk's box collider doubles as the state between them: while it is off,
 * OnCrosshair offers no prompt.
 */
#include "game/aids/Monitoring.h"

#include "engine/audio/Audio.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Ui.h"
#include "game/aids/PlayerCast.h"
#include "game/common/Refs.h"

namespace game {

namespace {
constexpr float kOfferWithin = 2.5f;   // units: both distances at most this show the prompt
constexpr float kWithdrawFrom = 2.6f;  // units: either distance at least this hides it
constexpr const char* kPlayerName = "PLAYER";
}  // namespace

// Only the Camera component is switched; the object itself stays as it was.
void SwitchCameraOf(engine::Object* object, bool on) {
    if (!object) return;
    if (auto* camera = object->Get<engine::Camera>()) camera->SetEnabled(on);
}

void Monitoring::Describe(engine::Fields& f) {
    f.Designer("interactionButton", interactionButton);
    f.Designer("interactionText", interactionText);
    f.Designer("interactTXT", interactTXT);
    f.Designer("interactSFX", interactSFX);
    f.Designer("fpsCamera", fpsCamera);
    f.Designer("fpsWpCamera", fpsWpCamera);
    f.Designer("monitoringSFX", monitoringSFX);
    f.Designer("monitoringOnVFX", monitoringOnVFX);
    f.Designer("monitoringOffVFX", monitoringOffVFX);
    f.Designer("fadeOutWhite", fadeOutWhite);
    f.Designer("fadeOutWhiteCCTV", fadeOutWhiteCCTV);
    f.Designer("cctvCamera", cctvCamera);
    f.Designer("cctvCamera2", cctvCamera2);
    f.Designer("cctvCamera3", cctvCamera3);
    f.Designer("cctvCamera4", cctvCamera4);
    f.Designer("fpsUI", fpsUI);
    f.Designer("cctvUI", cctvUI);
    f.Designer("camSwitchSFX", camSwitchSFX);
    f.Designer("monitoringOffSFX", monitoringOffSFX);
    f.RunTime("distanceFromPlayer", distanceFromPlayer);
    f.RunTime("crosshairToTarget", crosshairToTarget);
    f.Operation("InteractPress", &Monitoring::InteractPress);
    f.Operation("SwitchCam1", &Monitoring::SwitchCam1);
    f.Operation("SwitchCam2", &Monitoring::SwitchCam2);
    f.Operation("SwitchCam3", &Monitoring::SwitchCam3);
    f.Operation("SwitchCam4", &Monitoring::SwitchCam4);
    f.Operation("BackToBasecamp", &Monitoring::BackToBasecamp);
}

// A desk without a box collider is never offered by OnCrosshair, since ColliderOn then stays
// false.
void Monitoring::OnCreate() { mCollider = GetObject().Get<engine::BoxCollider>(); }

void Monitoring::OnFrame() {
    // Both distances are refreshed before OnCrosshair reads them, and the key is read after it, so
    // a prompt that appears this frame can be answered this frame. If no player is found, the last
    // distance stands.
    crosshairToTarget = PlayerCast::DistanceFromTarget;
    // By name, every frame: the player may be replaced (a restart keeps nothing of the old one).
    if (const engine::Object* player = GetWorld().Find(kPlayerName))
        distanceFromPlayer = engine::Distance(GetObject().Position(), player->Position());
    OnCrosshair();
    if (interactionButton && interactionButton->Shown() &&
        GetWorld().Module<engine::Input>().GetActionDown(engine::Action::Interact))
        InteractPress();
}

bool Monitoring::ColliderOn() const { return mCollider && mCollider->Enabled(); }

void Monitoring::SetPrompt(bool shown, const std::string& text) {
    ShowIfSet(interactionButton, shown);
    if (interactionText) interactionText->text = text;
}

// Walking away hides the prompt in any case, but looking away does so only while the collider is
// on.
void Monitoring::OnCrosshair() {
    static const std::string kEmpty;
    if (distanceFromPlayer <= kOfferWithin && crosshairToTarget <= kOfferWithin && ColliderOn())
        SetPrompt(true, interactTXT);
    if (distanceFromPlayer >= kWithdrawFrom || (crosshairToTarget >= kWithdrawFrom && ColliderOn()))
        SetPrompt(false, kEmpty);
}

void Monitoring::InteractPress() {
    // Checked again because the prompt can still be showing between the two limits: at 2.55 the
    // button is visible, yet a press does nothing.
    if (distanceFromPlayer > kOfferWithin || crosshairToTarget > kOfferWithin) return;
    PlayIfSet(interactSFX);
    // Must go off before the sequence starts, or OnCrosshair would bring the prompt back on the
    // next frame while the player is still in range.
    if (mCollider) mCollider->SetEnabled(false);
    ShowIfSet(interactionButton, false);
    Begin(MonitoringOnSequence(), "MonitoringOnSequence");
}

// The effect plays for 1.5 seconds, then everything from the player's cameras to the HUD is
// swapped in one step without a wait between, so no frame shows a half-changed view. The white
// fade goes a second later. Only the first security camera is shown here; the other three are left
// as they are.
engine::Sequence Monitoring::MonitoringOnSequence() {
    ShowIfSet(monitoringOnVFX, true);
    co_await engine::Seconds(1.5);
    SwitchCameraOf(fpsCamera, false);
    SwitchCameraOf(fpsWpCamera, false);
    ShowIfSet(cctvUI, true);
    ShowIfSet(monitoringOnVFX, false);
    ShowIfSet(fpsUI, false);
    ShowIfSet(fadeOutWhiteCCTV, true);
    ShowIfSet(cctvCamera, true);
    ShowIfSet(monitoringSFX, true);
    co_await engine::Seconds(1.0);
    ShowIfSet(fadeOutWhiteCCTV, false);
}

void Monitoring::SwitchCam1() { SwitchCam(0); }
void Monitoring::SwitchCam2() { SwitchCam(1); }
void Monitoring::SwitchCam3() { SwitchCam(2); }
void Monitoring::SwitchCam4() { SwitchCam(3); }

// Takes 0 to 3, in the order of the array; exactly the one at that index is shown and the rest are
// hidden.
void Monitoring::SwitchCam(int index) {
    PlayIfSet(camSwitchSFX);
    engine::Object* cams[] = {cctvCamera, cctvCamera2, cctvCamera3, cctvCamera4};
    for (int i = 0; i < 4; ++i) ShowIfSet(cams[i], i == index);
}

void Monitoring::BackToBasecamp() {
    PlayIfSet(monitoringOffSFX);
    // Begun under a name, so a second press replaces a return already running.
    Begin(MonitoringOFFSequence(), "MonitoringOFFSequence");
}

engine::Sequence Monitoring::MonitoringOFFSequence() {
    ShowIfSet(monitoringOffVFX, true);
    co_await engine::Seconds(1.0);
    ShowIfSet(cctvUI, false);
    ShowIfSet(monitoringSFX, false);
    ShowIfSet(fpsUI, true);
    // Any of the four may be the one in use by now, so all are hidden.
    for (engine::Object* cam : {cctvCamera.get(), cctvCamera2.get(), cctvCamera3.get(), cctvCamera4.get()})
        ShowIfSet(cam, false);
    SwitchCameraOf(fpsCamera, true);
    SwitchCameraOf(fpsWpCamera, true);
    ShowIfSet(fadeOutWhite, true);
    co_await engine::Seconds(1.0);
    // The collider returns only a second after the view does, which keeps OnCrosshair from
    // offering the desk during the fade. The button is shown at once with it; if either distance
    // is 2.6 or more, OnCrosshair hides it again.
    if (mCollider) mCollider->SetEnabled(true);
    ShowIfSet(interactionButton, true);
    co_await engine::Seconds(0.1);
    ShowIfSet(fadeOutWhite, false);
    ShowIfSet(monitoringOffVFX, false);
}

}  // namespace game
