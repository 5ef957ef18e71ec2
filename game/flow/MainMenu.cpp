/*
 * Switches between the panels of the title screen and runs the timed ways out of it. The
 * operations registered in Describe either go through Panels, which sets all four panels at once,
 * or start a sequence that shows the fade, plays a sound, waits and then loads a scene or quits.
 * OnBegin shows the fade-in object and fits the main panel to the platform. References left empty
 * are skipped by ShowIfSet and PlayIfSet, so the rest of a step still runs.
 */
#include "game/flow/MainMenu.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/common/Names.h"
#include "game/common/Refs.h"
#include "game/flow/Settings.h"

namespace game {

void MainMenu::Describe(engine::Fields& f) {
    f.Designer("fadeIn", fadeIn);
    f.Designer("fadeOut", fadeOut);
    f.Designer("buttonGroup", buttonGroup);
    f.Designer("mainMenuPanel", mainMenuPanel);
    f.Designer("optionsPanel", optionsPanel);
    f.Designer("howToPlayPanel", howToPlayPanel);
    f.Designer("creditsPanel", creditsPanel);
    f.Designer("buttonClick", buttonClick);
    f.Designer("buttonClickBack", buttonClickBack);
    f.Designer("buttonStart", buttonStart);
    f.Operation("PlayGame", &MainMenu::PlayGame);
    f.Operation("ExitGame", &MainMenu::ExitGame);
    f.Operation("ShowMainMenu", &MainMenu::ShowMainMenu);
    f.Operation("ShowOptions", &MainMenu::ShowOptions);
    f.Operation("ShowOptionsBackSFX", &MainMenu::ShowOptionsBackSFX);
    f.Operation("ShowOptionsBack", &MainMenu::ShowOptionsBack);
    f.Operation("ShowHowToPlay", &MainMenu::ShowHowToPlay);
    f.Operation("ShowCredits", &MainMenu::ShowCredits);
    f.Operation("ShowBackToOptions", &MainMenu::ShowBackToOptions);
}

void MainMenu::OnBegin() {
    ShowIfSet(fadeIn, true);
    // Where the platform offers no quit, the child named ExitButton is hidden; an empty panel
    // reference or a missing child is passed over.
    if (!Settings::Of(GetWorld()).Offers().quit && mainMenuPanel)
        if (engine::Object* exit = mainMenuPanel->Child("ExitButton")) exit->SetShown(false);
}

void MainMenu::PlayGame() { Begin(Play()); }

engine::Sequence MainMenu::Play() {
    ShowIfSet(fadeOut, true);
    PlayIfSet(buttonStart);
    // The two waits run one after the other, so level select loads 4 + 1 = 5 seconds after the
    // fade and the sound start.
    co_await engine::Seconds(4);
    co_await engine::Seconds(1);
    GetWorld().LoadScene(scene::kLevelSelect);
}

void MainMenu::ExitGame() { Begin(Exit()); }

engine::Sequence MainMenu::Exit() {
    ShowIfSet(fadeOut, true);
    PlayIfSet(buttonClickBack);
    co_await engine::Seconds(3);
    GetWorld().Quit();
}

// Every caller passes true for exactly one panel, so showing a page also hides the other three.
void MainMenu::Panels(engine::AudioSource* sound, bool main, bool options, bool howToPlay, bool credits) {
    PlayIfSet(sound);
    ShowIfSet(mainMenuPanel, main);
    ShowIfSet(optionsPanel, options);
    ShowIfSet(howToPlayPanel, howToPlay);
    ShowIfSet(creditsPanel, credits);
}

void MainMenu::ShowMainMenu() { Panels(buttonClickBack, true, false, false, false); }
void MainMenu::ShowOptions() { Panels(buttonClick, false, true, false, false); }
void MainMenu::ShowOptionsBackSFX() { Panels(buttonClickBack, false, true, false, false); }
// Goes back from options to the main panel, with the same arguments as ShowMainMenu;
// ShowOptionsBackSFX and ShowBackToOptions are the ones that go back to options.
void MainMenu::ShowOptionsBack() { Panels(buttonClickBack, true, false, false, false); }
void MainMenu::ShowHowToPlay() { Panels(buttonClick, false, false, true, false); }
void MainMenu::ShowCredits() { Panels(buttonClick, false, false, false, true); }
void MainMenu::ShowBackToOptions() { Panels(buttonClickBack, false, true, false, false); }

}  // namespace game
