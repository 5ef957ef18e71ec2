/*
 * Stops and restarts a running level around its menu panels and leads out of it by scene loads.
 * OnFrame turns the pause action and the loss of focus into a request held in mAsked, and carries
 * it out through Pause or Resume once the canvas can show; the registered operations call those
 * methods directly, without the wait. Pause and Resume mirror each other over panels, time scale,
 * GameIsPaused, the UI's back action and player control, so a change to one usually needs its
 * counterpart in the other.
 */
#include "game/flow/MenuController.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"
#include "game/common/Names.h"
#include "game/common/Refs.h"
#include "game/player/PlayerFreeze.h"

namespace game {

bool MenuController::GameIsPaused = false;

void MenuController::Describe(engine::Fields& f) {
    f.Designer("fadeIn", fadeIn);
    f.Designer("fadeOut", fadeOut);
    f.Designer("fpsplayer", fpsplayer);
    f.Designer("guiPanel", guiPanel);
    f.Designer("pauseMenuPanel", pauseMenuPanel);
    f.Designer("howToPlayPanel", howToPlayPanel);
    f.Designer("mission", mission);
    f.Designer("buttonClick", buttonClick);
    f.Designer("buttonClickBack", buttonClickBack);
    f.Operation("Pause", &MenuController::Pause);
    f.Operation("Resume", &MenuController::Resume);
    f.Operation("HowToPlay", &MenuController::HowToPlay);
    f.Operation("HowToPlayBack", &MenuController::HowToPlayBack);
    f.Operation("Restart", &MenuController::Restart);
    f.Operation("BackToMenu", &MenuController::BackToMenu);
    f.Operation("NextMission", &MenuController::NextMission);
}

void MenuController::OnBegin() {
    if (mission) mission->Play(clip::kMissionReveal);
}

void MenuController::OnFrame() {
    const engine::Input& in = GetWorld().Module<engine::Input>();
    const bool toggle = in.GetActionDown(engine::Action::Pause);
    const bool focusLost = in.FocusLost();
    // A request still waiting gets past this line without new input, so it is tried again each
    // frame until the canvas shows.
    if (!toggle && !focusLost && mAsked == Asked::Nothing) return;
    if (toggle) {
        // A second press while the first waits takes it back, as pausing and resuming would.
        if (mAsked != Asked::Nothing) mAsked = Asked::Nothing;
        else mAsked = GameIsPaused ? Asked::Resume : Asked::Pause;
    }
    // Comes after the key and overrides it: a press that took back a waiting pause in this same
    // frame still ends as Pause. With a menu page already up, losing focus asks for nothing.
    if (focusLost && !MenuUp()) mAsked = Asked::Pause;
    if (mAsked == Asked::Nothing || !MenuCanShow()) return;
    const Asked asked = mAsked;
    // Cleared before acting, so one request runs once.
    mAsked = Asked::Nothing;
    if (asked == Asked::Pause) Pause();
    else Resume();
}

// No panel, or a panel without a parent, counts as showable: a request then runs at once instead
// of waiting for a canvas that does not exist.
bool MenuController::MenuCanShow() const {
    const engine::Object* panel = pauseMenuPanel.get();
    return !panel || !panel->Parent() || panel->Parent()->Shown();
}

// Either page counts, because HowToPlay hides the pause panel while the game stays paused.
bool MenuController::MenuUp() const {
    return (pauseMenuPanel && pauseMenuPanel->ShownSelf()) || (howToPlayPanel && howToPlayPanel->ShownSelf());
}

void MenuController::SetPlayerControl(bool on) {
    if (fpsplayer) FreezePlayer(*fpsplayer, !on);
}

void MenuController::Pause() {
    ShowIfSet(guiPanel, false);
    // The banner only opens the level: paused during it, it would lie over the menu's texts.
    if (mission) mission->GetObject().SetShown(false);
    ShowIfSet(pauseMenuPanel, true);
    GetWorld().SetTimeScale(0);
    GameIsPaused = true;
    // Escape resumes from every page of the menu, the how-to-play page too; Backspace and the
    // pad's B still go back a page.
    GetWorld().Module<engine::Ui>().backYieldsTo = engine::Action::Pause;
    PlayIfSet(buttonClick);
    SetPlayerControl(false);
}

void MenuController::Resume() {
    ShowIfSet(guiPanel, true);
    ShowIfSet(pauseMenuPanel, false);
    // Resume can be asked for from either page, so both are hidden.
    ShowIfSet(howToPlayPanel, false);
    GetWorld().SetTimeScale(1);
    GameIsPaused = false;
    GetWorld().Module<engine::Ui>().backYieldsTo = engine::Action::Count;
    PlayIfSet(buttonClickBack);
    SetPlayerControl(true);
}

// Only swaps the two pages; time scale, GameIsPaused and player control stay as Pause left them.
void MenuController::HowToPlay() {
    ShowIfSet(pauseMenuPanel, false);
    ShowIfSet(howToPlayPanel, true);
    PlayIfSet(buttonClick);
}

void MenuController::HowToPlayBack() {
    ShowIfSet(pauseMenuPanel, true);
    ShowIfSet(howToPlayPanel, false);
    PlayIfSet(buttonClickBack);
}

void MenuController::Restart() {
    // Pause leaves the scale at 0; it is back at 1 before Reload begins its wait.
    GetWorld().SetTimeScale(1);
    Begin(Reload());
}

engine::Sequence MenuController::Reload() {
    PlayIfSet(buttonClick);
    co_await engine::Seconds(0.1);
    GetWorld().LoadScene(GetWorld().SceneIndex());
}

void MenuController::BackToMenu() { Begin(Leave(scene::kMainMenu)); }
void MenuController::NextMission() { Begin(Leave(scene::kLevelSelect)); }

// The name is used after the wait, so the characters it points to must outlive the suspended
// sequence; both callers pass a name from the scene constants.
engine::Sequence MenuController::Leave(const char* sceneName) {
    ShowIfSet(fadeOut, true);
    PlayIfSet(buttonClick);
    GetWorld().SetTimeScale(1);
    co_await engine::Seconds(0.1);
    GetWorld().LoadScene(sceneName);
}

}  // namespace game
