#pragma once
#include "engine/anim/ClipPlayer.h"
#include "engine/audio/Audio.h"
#include "engine/core/Component.h"

namespace game {

// The in-level menu: mission banner, pause and resume (Escape or buttons), the how-to-play page,
// and the ways out of a level. Losing the window's focus pauses as Escape does. While the
// canvas that holds the pause menu is hidden (an objective's slow motion), Escape and the
// focus loss wait until it shows again: a paused game always shows its menu.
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

    engine::Ref<engine::Object> fadeIn;
    engine::Ref<engine::Object> fadeOut;
    engine::Ref<engine::Object> fpsplayer;
    engine::Ref<engine::Object> guiPanel;
    engine::Ref<engine::Object> pauseMenuPanel;
    engine::Ref<engine::Object> howToPlayPanel;
    engine::Ref<engine::ClipPlayer> mission;
    engine::Ref<engine::AudioSource> buttonClick;
    engine::Ref<engine::AudioSource> buttonClickBack;

private:
    enum class Asked { Nothing, Pause, Resume };
    // The pause menu could be seen if it were shown: every object above it is.
    bool MenuCanShow() const;
    bool MenuUp() const;
    void SetPlayerControl(bool on);
    engine::Sequence Reload();
    engine::Sequence Leave(const char* sceneName);

    Asked mAsked = Asked::Nothing;  // waiting for the menu's canvas to show
};

}  // namespace game
