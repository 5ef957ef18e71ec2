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

    engine::Object* fadeIn = nullptr;
    engine::Object* fadeOut = nullptr;
    engine::Object* buttonGroup = nullptr;
    engine::Object* mainMenuPanel = nullptr;
    engine::Object* optionsPanel = nullptr;
    engine::Object* howToPlayPanel = nullptr;
    engine::Object* creditsPanel = nullptr;
    engine::AudioSource* buttonClick = nullptr;
    engine::AudioSource* buttonClickBack = nullptr;
    engine::AudioSource* buttonStart = nullptr;

private:
    engine::Sequence Play();
    engine::Sequence Exit();
    void Panels(engine::AudioSource* sound, bool main, bool options, bool howToPlay, bool credits);
};

}  // namespace game
