/*
 * Drives a paged level menu: it enables the buttons of unlocked levels, switches pages and leaves
 * for a level or the main menu. LevelCompletionCheck sets the buttons from the stored progress
 * when the component begins. The page operations all go through Pages, while LoadLevel(int) and
 * BackToMenu start sequences that fade and wait before loading a scene.
 */
#include "game/flow/LevelManager.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/storage/Preferences.h"
#include "game/common/Names.h"
#include "game/common/Refs.h"
#include "game/flow/StoryLevels.h"

namespace game {

void LevelManager::Describe(engine::Fields& f) {
    f.RunTime("levelsUnlocked", levelsUnlocked);
    f.Designer("buttons", buttons);
    f.Designer("fadeOut", fadeOut);
    f.Designer("fadeIn", fadeIn);
    f.Designer("buttonStart", buttonStart);
    f.Designer("buttonClick", buttonClick);
    f.Designer("buttonClickBack", buttonClickBack);
    f.Designer("LevelSlide01", LevelSlide01);
    f.Designer("LevelSlide02", LevelSlide02);
    f.Designer("LevelSlide03", LevelSlide03);
    f.Designer("LevelSlide04", LevelSlide04);
    f.Designer("LevelSlide05", LevelSlide05);
    f.Designer("LevelSlide06", LevelSlide06);
    f.Designer("gameLoading", gameLoading).Min(0);
    f.Designer("startDelay", startDelay).Min(0);
    f.RunTime("level", level);
    // Two operations share this name; the template argument picks the overload that takes an
    // index.
    f.Operation<int>("LoadLevel", &LevelManager::LoadLevel);
    f.Operation("LoadLevel", &LevelManager::LoadLevel);
    f.Operation("LevelCompletionCheck", &LevelManager::LevelCompletionCheck);
    f.Operation("Slide01", &LevelManager::Slide01);
    f.Operation("NextSlide02", &LevelManager::NextSlide02);
    f.Operation("NextSlide03", &LevelManager::NextSlide03);
    f.Operation("NextSlide04", &LevelManager::NextSlide04);
    f.Operation("NextSlide05", &LevelManager::NextSlide05);
    f.Operation("NextSlide06", &LevelManager::NextSlide06);
    f.Operation("BackSlide02", &LevelManager::BackSlide02);
    f.Operation("BackSlide03", &LevelManager::BackSlide03);
    f.Operation("BackSlide04", &LevelManager::BackSlide04);
    f.Operation("BackSlide05", &LevelManager::BackSlide05);
    f.Operation("BackSlide06", &LevelManager::BackSlide06);
    f.Operation("BackToMenu", &LevelManager::BackToMenu);
}

// Disables every button first, then enables from the front, so a repeated call leaves none open by
// mistake. A stored 3 opens positions 0, 1 and 2; with nothing stored, 1 opens the first. A count
// beyond the list stops at its end, and an unset entry still uses up its position.
void LevelManager::LevelCompletionCheck() {
    levelsUnlocked = GetWorld().Module<engine::Preferences>().GetInt("levelsUnlocked", 1);
    for (engine::Button* b : buttons)
        if (b) b->interactable = false;
    for (int i = 0; i < levelsUnlocked && i < static_cast<int>(buttons.size()); ++i)
        if (buttons[std::size_t(i)]) buttons[std::size_t(i)]->interactable = true;
}

void LevelManager::LoadLevel(int levelIndex) {
    // Set before the sequence begins, which reads `level` only after its wait.
    level = levelIndex;
    Begin(LoadAfterFade());
}

engine::Sequence LevelManager::LoadAfterFade() {
    ShowIfSet(fadeOut, true);
    PlayIfSet(buttonStart);
    co_await engine::Seconds(4);
    engine::World& world = GetWorld();
    // An index that holds no story level ends here: the fade is taken down again and the selection
    // stays usable.
    if (!IsStoryLevel(world, level)) {
        engine::Log("level selection: build index " + std::to_string(level) + " holds no level; staying here");
        ShowIfSet(fadeOut, false);
        co_return;
    }
    world.LoadScene(level);
    // Still here a frame later: the level's file was refused. The fade would hide the buttons
    // behind it for good, so it comes down and the selection answers again.
    co_await engine::NextFrame();
    ShowIfSet(fadeOut, false);
}

// Loads whatever `level` holds at once, with no fade or wait; it starts at 0.
void LevelManager::LoadLevel() { GetWorld().LoadScene(level); }

void LevelManager::BackToMenu() { Begin(ToMenu()); }

engine::Sequence LevelManager::ToMenu() {
    PlayIfSet(buttonClick);
    ShowIfSet(fadeOut, true);
    co_await engine::Seconds(3);
    GetWorld().LoadScene(scene::kMainMenu);
}

// Page numbers start at 1 and the array at 0, hence the `- 1`; a number outside 1 to 6 would index
// past the array. Hiding comes first, so a page named in both arguments ends up shown. Pages named
// in neither keep their state.
void LevelManager::Pages(int shown, std::initializer_list<int> hidden, engine::AudioSource* sound) {
    engine::Object* pages[] = {LevelSlide01, LevelSlide02, LevelSlide03, LevelSlide04, LevelSlide05, LevelSlide06};
    for (int h : hidden)
        if (pages[h - 1]) pages[h - 1]->SetShown(false);
    if (pages[shown - 1]) pages[shown - 1]->SetShown(true);
    PlayIfSet(sound);
}

void LevelManager::Slide01() { Pages(1, {}, buttonClick); }
void LevelManager::NextSlide02() { Pages(2, {1}, buttonClick); }
void LevelManager::NextSlide03() { Pages(3, {1, 2}, buttonClick); }
void LevelManager::NextSlide04() { Pages(4, {1, 2, 3}, buttonClick); }
void LevelManager::NextSlide05() { Pages(5, {1, 2, 3, 4, 6}, buttonClick); }
void LevelManager::NextSlide06() { Pages(6, {1, 2, 3, 4, 5}, buttonClick); }
// The Back operations are named after the page being left, the Next ones after the page reached:
// BackSlide05 shows page 4, NextSlide05 shows page 5.
void LevelManager::BackSlide02() { Pages(1, {2}, buttonClickBack); }
void LevelManager::BackSlide03() { Pages(2, {1, 3}, buttonClickBack); }
void LevelManager::BackSlide04() { Pages(3, {1, 2, 4}, buttonClickBack); }
void LevelManager::BackSlide05() { Pages(4, {1, 2, 3, 5, 6}, buttonClickBack); }
void LevelManager::BackSlide06() { Pages(5, {1, 2, 3, 4, 6}, buttonClickBack); }

}  // namespace game
