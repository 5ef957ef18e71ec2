#pragma once
#include "engine/anim/ClipPlayer.h"
#include "engine/audio/Audio.h"
#include "engine/core/Component.h"

namespace game {

// The in-level menu: mission banner, pause and resume (Escape or buttons), the how-to-play page,
// and the ways out of a level.
class MenuController : public engine::Component {
public:
    static constexpr const char* kType = "MenuController";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnBegin() override;
    void OnFrame() override;

    void Pause();
    void Resume();
    void HowToPlay();
    void HowToPlayBack();
    void Restart();
    void BackToMenu();
    void NextMission();

    // True while the pause menu is up; it outlives the level it was set in.
    static bool GameIsPaused;

    engine::Object* fadeIn = nullptr;
    engine::Object* fadeOut = nullptr;
    engine::Object* fpsplayer = nullptr;
    engine::Object* guiPanel = nullptr;
    engine::Object* pauseMenuPanel = nullptr;
    engine::Object* howToPlayPanel = nullptr;
    engine::ClipPlayer* mission = nullptr;
    engine::AudioSource* buttonClick = nullptr;
    engine::AudioSource* buttonClickBack = nullptr;

private:
    void SetPlayerControl(bool on);
    engine::Sequence Reload();
    engine::Sequence Leave(const char* sceneName);
};

}  // namespace game
