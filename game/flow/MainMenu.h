/*
 * Declares a menu whose public methods take no arguments, so that Describe can register them as
 * operations by name. The panels, fades and sounds are references filled in from outside through
 * the designer fields, and the private sequences carry the work that has to wait.
 */
#pragma once
#include "engine/audio/Audio.h"
#include "engine/core/Component.h"

namespace game {

// The main menu: its four panels, play and exit.
class MainMenu : public engine::Component {
public:
    static constexpr const char* kType = "MainMenu";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnBegin() override;

    void PlayGame();
    void ExitGame();
    void ShowMainMenu();
    void ShowOptions();
    void ShowOptionsBackSFX();
    void ShowOptionsBack();
    void ShowHowToPlay();
    void ShowCredits();
    void ShowBackToOptions();

    engine::Ref<engine::Object> fadeIn;
    engine::Ref<engine::Object> fadeOut;
    engine::Ref<engine::Object> buttonGroup;
    engine::Ref<engine::Object> mainMenuPanel;
    engine::Ref<engine::Object> optionsPanel;
    engine::Ref<engine::Object> howToPlayPanel;
    engine::Ref<engine::Object> creditsPanel;
    engine::Ref<engine::AudioSource> buttonClick;
    engine::Ref<engine::AudioSource> buttonClickBack;
    engine::Ref<engine::AudioSource> buttonStart;

private:
    // Both sequences are started through Begin by PlayGame and ExitGame, which return without
    // waiting for them.
    engine::Sequence Play();
    engine::Sequence Exit();
    void Panels(engine::AudioSource* sound, bool main, bool options, bool howToPlay, bool credits);
};

}  // namespace game
