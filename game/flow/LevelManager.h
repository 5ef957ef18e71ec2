#pragma once
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/ui/Ui.h"

namespace game {

// The level selection: which level buttons can be pressed, its six pages, and the way into a
// level (by build index) and back to the menu.
class LevelManager : public engine::Component {
public:
    static constexpr const char* kType = "LevelManager";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnBegin() override { LevelCompletionCheck(); }

    void LoadLevel(int levelIndex);
    void LoadLevel();
    void LevelCompletionCheck();
    void Slide01();
    void NextSlide02();
    void NextSlide03();
    void NextSlide04();
    void NextSlide05();
    void NextSlide06();
    void BackSlide02();
    void BackSlide03();
    void BackSlide04();
    void BackSlide05();
    void BackSlide06();
    void BackToMenu();

    std::vector<engine::Ref<engine::Button>> buttons;  // in unlock order: position 0 is the first level
    engine::Ref<engine::Object> fadeOut;
    engine::Ref<engine::Object> fadeIn;
    engine::Ref<engine::AudioSource> buttonStart;
    engine::Ref<engine::AudioSource> buttonClick;
    engine::Ref<engine::AudioSource> buttonClickBack;
    engine::Ref<engine::Object> LevelSlide01;
    engine::Ref<engine::Object> LevelSlide02;
    engine::Ref<engine::Object> LevelSlide03;
    engine::Ref<engine::Object> LevelSlide04;
    engine::Ref<engine::Object> LevelSlide05;
    engine::Ref<engine::Object> LevelSlide06;
    float gameLoading = 1;
    float startDelay = 2;

private:
    engine::Sequence LoadAfterFade();
    engine::Sequence ToMenu();
    // Pages 1..6: shown, hidden (a bit per page), then the sound.
    void Pages(int shown, std::initializer_list<int> hidden, engine::AudioSource* sound);

    int levelsUnlocked = 0;
    int level = 0;
};

}  // namespace game
