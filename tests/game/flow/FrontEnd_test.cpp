/*
 * Plays the splash, the main menu and the level selection and checks which panels show, which
 * sounds play and when the next scene loads. The tests build a menu from the JSON texts below,
 * call its operations directly or by name, and read the result from the world and the audio log.
 * What an operation shows or plays is checked right after the call, without a frame in between.
 * Delayed changes are pinned from both sides: the wait stops a hundredth of a second short, where
 * nothing may have happened, and one more frame must bring the change.
 */
#include <set>

#include "SceneFixture.h"
#include "game/flow/LevelManager.h"
#include "game/flow/MainMenu.h"
#include "game/flow/Splash.h"

namespace {

// The macro has to expand to a string literal, because the two parts are joined while compiling.
// The tests load scenes such as Splash, MainMenu and LevelSelect by name from a fixture opened on
// this folder.
const std::filesystem::path kFlow = SAURIA_TEST_DATA_DIR "/flow";

// Five level buttons but six pages, each page a bare object whose shown flag is all that matters.
// The fields refer to objects by path, so renaming a child of the canvas means changing its path
// above as well. The three sounds have different clips, which lets a test tell by clip which one
// was played.
constexpr const char* kSelect = R"({"objects": [
  {"name": "Select", "components": [{"type": "LevelManager",
     "buttons": ["Canvas/L1", "Canvas/L2", "Canvas/L3", "Canvas/L4", "Canvas/L5"],
     "fadeOut": "Canvas/FadeOut", "buttonStart": "Start", "buttonClick": "Click", "buttonClickBack": "Back",
     "LevelSlide01": "Canvas/P1", "LevelSlide02": "Canvas/P2", "LevelSlide03": "Canvas/P3",
     "LevelSlide04": "Canvas/P4", "LevelSlide05": "Canvas/P5", "LevelSlide06": "Canvas/P6"}]},
  {"name": "Start", "components": [{"type": "AudioSource", "clip": "start"}]},
  {"name": "Click", "components": [{"type": "AudioSource", "clip": "click"}]},
  {"name": "Back", "components": [{"type": "AudioSource", "clip": "click_back"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "L1", "components": [{"type": "Button"}]}, {"name": "L2", "components": [{"type": "Button"}]},
    {"name": "L3", "components": [{"type": "Button"}]}, {"name": "L4", "components": [{"type": "Button"}]},
    {"name": "L5", "components": [{"type": "Button"}]},
    {"name": "P1"}, {"name": "P2"}, {"name": "P3"}, {"name": "P4"}, {"name": "P5"}, {"name": "P6"},
    {"name": "FadeOut", "shown": false}]}
]})";

// Starts with the main panel alone on screen and both fades hidden, so a fade that shows later was
// put there by the menu.
constexpr const char* kMenu = R"({"objects": [
  {"name": "Menu", "components": [{"type": "MainMenu", "fadeIn": "Canvas/FadeIn", "fadeOut": "Canvas/FadeOut",
     "mainMenuPanel": "Canvas/Main", "optionsPanel": "Canvas/Options", "howToPlayPanel": "Canvas/HowTo",
     "creditsPanel": "Canvas/Credits", "buttonClick": "Click", "buttonClickBack": "Back", "buttonStart": "Start"}]},
  {"name": "Start", "components": [{"type": "AudioSource", "clip": "start"}]},
  {"name": "Click", "components": [{"type": "AudioSource", "clip": "click"}]},
  {"name": "Back", "components": [{"type": "AudioSource", "clip": "click_back"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "FadeIn", "shown": false}, {"name": "FadeOut", "shown": false},
    {"name": "Main"}, {"name": "Options", "shown": false}, {"name": "HowTo", "shown": false},
    {"name": "Credits", "shown": false}]}
]})";

// Keeps the order of the buttons in the list, level 1 first, to compare with a row of the table in
// one step.
std::vector<bool> Interactable(game::LevelManager& m) {
    std::vector<bool> v;
    for (engine::Button* b : m.buttons) v.push_back(b->interactable);
    return v;
}

}  // namespace

// The splash component is added by hand to the loaded scene and its wait runs from there: 5.99 s
// must leave the scene alone, and the next frame crosses six seconds.
TEST(Splash, LoadsTheMainMenuAfterSixSeconds) {
    SceneFixture s(kFlow);
    ASSERT_TRUE(s.world.LoadSceneNow("Splash"));
    s.Make<game::Splash>();
    s.Seconds(5.99);
    EXPECT_EQ(s.world.SceneName(), "Splash");
    s.Frames(1);
    EXPECT_EQ(s.world.SceneName(), "MainMenu");
}

// The stored number is how many buttons are open, counted from the first: 3 opens levels 1 to 3.
// Nothing stored differs from a stored 0, since the former opens level 1 and the latter none.
// Negative numbers open none, and numbers above five open all five without running past the list.
TEST(LevelManager, UnlocksButtonsFromTheStoredCount) {
    struct Case {
        std::optional<int> stored;
        std::vector<bool> expected;
    };
    const Case cases[] = {
        {std::nullopt, {true, false, false, false, false}},  // first launch
        {0, {false, false, false, false, false}},
        {-4, {false, false, false, false, false}},
        {3, {true, true, true, false, false}},
        {5, {true, true, true, true, true}},
        {40, {true, true, true, true, true}},
    };
    for (auto& c : cases) {
        SceneFixture s(kFlow);
        // Written before the scene is built, so the value is there when the manager starts; with
        // no value the key is left out altogether.
        if (c.stored) s.prefs->SetInt("levelsUnlocked", *c.stored);
        s.Build(kSelect);
        s.Frames(1);
        auto* m = s.world.FindComponent<game::LevelManager>();
        // The 999 only labels the case without a stored value in a failure message.
        EXPECT_EQ(Interactable(*m), c.expected) << "stored " << c.stored.value_or(999);
    }
}

// Each operation shows one page, hides those listed and must leave the others as they were.
// NextSlide02, for example, shows page 2 and hides page 1, while pages 3 to 6 keep their state.
TEST(LevelManager, PageOperationsSetTheirPagesAndLeaveTheRest) {
    struct Case {
        const char* op;
        // Page numbers count from 1 here and in `hidden`, while the array of pages counts from 0.
        int shown;
        std::set<int> hidden;
        const char* sound;
    };
    const Case cases[] = {
        {"Slide01", 1, {}, "click"},
        {"NextSlide02", 2, {1}, "click"},
        {"NextSlide03", 3, {1, 2}, "click"},
        {"NextSlide04", 4, {1, 2, 3}, "click"},
        {"NextSlide05", 5, {1, 2, 3, 4, 6}, "click"},
        {"NextSlide06", 6, {1, 2, 3, 4, 5}, "click"},
        {"BackSlide02", 1, {2}, "click_back"},
        {"BackSlide03", 2, {1, 3}, "click_back"},
        {"BackSlide04", 3, {1, 2, 4}, "click_back"},
        {"BackSlide05", 4, {1, 2, 3, 5, 6}, "click_back"},
        {"BackSlide06", 5, {1, 2, 3, 4, 6}, "click_back"},
    };
    for (auto& c : cases) {
        // Both starting states are needed: a page wrongly hidden goes unnoticed when all start
        // hidden, and one wrongly shown goes unnoticed when all start shown.
        for (bool startShown : {true, false}) {
            SceneFixture s(kFlow);
            s.Build(kSelect);
            auto* m = s.world.FindComponent<game::LevelManager>();
            engine::Object* pages[] = {m->LevelSlide01, m->LevelSlide02, m->LevelSlide03,
                                       m->LevelSlide04, m->LevelSlide05, m->LevelSlide06};
            for (auto* p : pages) p->SetShown(startShown);
            ASSERT_TRUE(engine::InvokeOn(m->GetObject(), c.op, {})) << c.op;
            for (int page = 1; page <= 6; ++page) {
                // A page in neither the shown nor the hidden group falls through to its starting
                // state.
                bool expected = page == c.shown ? true : c.hidden.count(page) ? false : startShown;
                EXPECT_EQ(pages[page - 1]->ShownSelf(), expected) << c.op << " page " << page;
            }
            EXPECT_EQ(s.Played(c.sound), 1) << c.op;
            // Together with the line above, this rules out a second sound of another clip.
            EXPECT_EQ(s.world.Module<engine::Audio>().Log().size(), 1u) << c.op;
        }
    }
}

// The fade and the sound come with the call itself, and only the change of scene waits. The level
// is checked by its build index, the number passed to LoadLevel.
TEST(LevelManager, LoadLevelFadesAndLoadsByBuildIndexFourSecondsLater) {
    SceneFixture s(kFlow);
    ASSERT_TRUE(s.world.LoadSceneNow("LevelSelect"));
    s.Build(kSelect);
    s.Frames(1);
    auto* m = s.world.FindComponent<game::LevelManager>();
    m->LoadLevel(2);
    EXPECT_TRUE(m->fadeOut->Shown());
    EXPECT_EQ(s.Played("start"), 1);
    s.Seconds(3.99);
    EXPECT_EQ(s.world.SceneName(), "LevelSelect");
    s.Frames(1);
    EXPECT_EQ(s.world.SceneIndex(), 2);
}

// The form without an argument loads the index last chosen. After LoadLevel(1) it takes scene 1
// within a frame, although the four-second wait of that first call is still running; with no
// choice made it takes scene 0.
TEST(LevelManager, LoadLevelWithoutIndexLoadsAtOnce) {
    for (bool chosen : {false, true}) {
        SceneFixture s(kFlow);
        ASSERT_TRUE(s.world.LoadSceneNow("LevelSelect"));
        s.Build(kSelect);
        s.Frames(1);
        auto* m = s.world.FindComponent<game::LevelManager>();
        if (chosen) m->LoadLevel(1);
        m->LoadLevel();
        s.Frames(1);
        EXPECT_EQ(s.world.SceneIndex(), chosen ? 1 : 0) << "before any choice the index is 0";
    }
}

TEST(LevelManager, BackToMenuKeepsTheCursorAndTakesThreeSeconds) {
    SceneFixture s(kFlow);
    ASSERT_TRUE(s.world.LoadSceneNow("LevelSelect"));
    s.Build(kSelect);
    s.Frames(1);
    s.world.FindComponent<game::LevelManager>()->BackToMenu();
    EXPECT_EQ(s.Played("click"), 1);
    s.Seconds(2.99);
    EXPECT_EQ(s.world.SceneName(), "LevelSelect");
    // Checked at the last moment before the change, while the selection is still on screen.
    EXPECT_TRUE(s.world.Module<engine::Input>().CursorVisible()) << "menus need the pointer";
    s.Frames(1);
    EXPECT_EQ(s.world.SceneName(), "MainMenu");
}

// Unlike the pages of the level selection, the four panels are all set by each operation, so a row
// gives the full state. Some rows differ only in sound: ShowOptions and ShowOptionsBackSFX open
// the same panel, one with the click and the other with the click for going back.
TEST(MainMenu, PanelOperationsShowOnePanelWithTheirSound) {
    struct Case {
        const char* op;
        const char* sound;
        bool main, options, howTo, credits;
    };
    const Case cases[] = {
        {"ShowMainMenu", "click_back", true, false, false, false},
        {"ShowOptions", "click", false, true, false, false},
        {"ShowOptionsBackSFX", "click_back", false, true, false, false},
        {"ShowOptionsBack", "click_back", true, false, false, false},
        {"ShowHowToPlay", "click", false, false, true, false},
        {"ShowCredits", "click", false, false, false, true},
        {"ShowBackToOptions", "click_back", false, true, false, false},
    };
    for (auto& c : cases) {
        SceneFixture s(kFlow);
        s.Build(kMenu);
        auto* m = s.world.FindComponent<game::MainMenu>();
        m->howToPlayPanel->SetShown(true);  // start from a mixed state
        ASSERT_TRUE(engine::InvokeOn(m->GetObject(), c.op, {})) << c.op;
        EXPECT_EQ(m->mainMenuPanel->Shown(), c.main) << c.op;
        EXPECT_EQ(m->optionsPanel->Shown(), c.options) << c.op;
        EXPECT_EQ(m->howToPlayPanel->Shown(), c.howTo) << c.op;
        EXPECT_EQ(m->creditsPanel->Shown(), c.credits) << c.op;
        EXPECT_EQ(s.Played(c.sound), 1) << c.op;
    }
}

// The fade-in is not yet shown after the build and appears with the first frame. The wait is
// counted from the press, so that earlier frame does not shorten the five seconds.
TEST(MainMenu, ShowsFadeInThenPlayReachesTheSelectionAfterFiveSeconds) {
    SceneFixture s(kFlow);
    ASSERT_TRUE(s.world.LoadSceneNow("MainMenu"));
    s.Build(kMenu);
    auto* m = s.world.FindComponent<game::MainMenu>();
    EXPECT_FALSE(m->fadeIn->Shown());
    s.Frames(1);
    EXPECT_TRUE(m->fadeIn->Shown());
    m->PlayGame();
    // Both presses play the start sound, hence the count of 2 below, and the second must not put
    // off the load begun by the first.
    m->PlayGame();  // a second press runs beside the first
    EXPECT_TRUE(m->fadeOut->Shown());
    EXPECT_EQ(s.Played("start"), 2);
    s.Seconds(4.99);
    EXPECT_EQ(s.world.SceneName(), "MainMenu");
    s.Frames(1);
    EXPECT_EQ(s.world.SceneName(), "LevelSelect");
}

// The menu only raises a request to quit, which the test reads from the world, so the test program
// itself goes on running.
TEST(MainMenu, ExitQuitsThreeSecondsAfterThePress) {
    SceneFixture s(kFlow);
    s.Build(kMenu);
    s.world.FindComponent<game::MainMenu>()->ExitGame();
    EXPECT_EQ(s.Played("click_back"), 1);
    s.Seconds(2.99);
    EXPECT_FALSE(s.world.QuitRequested());
    s.Frames(1);
    EXPECT_TRUE(s.world.QuitRequested());
}

TEST(MainMenu, WaitsNeverEndWhileTimeStands) {
    SceneFixture s(kFlow);
    ASSERT_TRUE(s.world.LoadSceneNow("MainMenu"));
    s.Build(kMenu);
    // Set before the press, so the wait gathers no time at all; the 30 s played are six times what
    // PlayGame needs at normal speed.
    s.world.SetTimeScale(0);
    s.world.FindComponent<game::MainMenu>()->PlayGame();
    s.Seconds(30);
    EXPECT_EQ(s.world.SceneName(), "MainMenu");
}
