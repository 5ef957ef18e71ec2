/*
 * Tests the points that offer a prompt when the player's eyes enter their trigger box and, on a
 * press, stop the player for three seconds while a text is shown. Walk builds the scene from JSON
 * pieces, keeps pointers to the parts under test and moves the player in and out of the box. A
 * press reaches the point through InteractPress or the E key, and the tests then let time run to
 * either side of the three seconds. Triggers002 adds an object to reveal and, if asked, buttons to
 * lock.
 */
#include <string>

#include "SceneFixture.h"
#include "engine/ui/Ui.h"
#include "game/aids/Triggers001.h"
#include "game/aids/Triggers002.h"
#include "game/player/FirstPersonController.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerScenes.h"

using namespace engine;
using playerscenes::Scene;

namespace {

enum class Rig { Touch, Keyboard };

// The player of either setup, with its eyes: a small trigger sphere at the camera's height.
std::string Player(Rig setup) {
    // The setups differ in the component that moves the player, and a narration has to switch off
    // whichever one is there.
    const char* mover = setup == Rig::Touch
                            ? R"({"type": "FirstPersonController", "m_WalkSpeed": 5, "m_GravityMultiplier": 2})"
                            : R"({"type": "PlayerMovement", "speed": 5})";
    return std::string(R"({"name": "PLAYER", "tag": "Player", "position": [0, 1.02, 0], "components": [
      {"type": "CharacterController"}, )") +
           mover + R"(],
      "children": [{"name": "Eyes", "tag": "Eyes", "position": [0, 0.8, 0],
                    "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 0.2}]}]})";
}

// Three top-level objects in one string, joined by commas and without an outer bracket, so they
// fit into the scene's list as one piece. Interact, Narration and Spino start hidden.
constexpr const char* kHud = R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
  {"name": "HUD", "children": [
    {"name": "Fire", "components": [{"type": "UiRect"}, {"type": "Image"}, {"type": "Button"}]},
    {"name": "Aim", "components": [{"type": "UiRect"}, {"type": "Image"}, {"type": "Button"}]}]},
  {"name": "Interact", "shown": false, "components": [{"type": "UiRect"}, {"type": "Image"}, {"type": "Button"}]},
  {"name": "Prompt", "components": [{"type": "UiRect"}, {"type": "Text"}]},
  {"name": "Narration", "shown": false, "children": [
    {"name": "Says", "components": [{"type": "UiRect"}, {"type": "Text"}]}]}]},
  {"name": "Sfx", "components": [{"type": "AudioSource", "clip": "click"}]},
  {"name": "Spino", "shown": false})";

// A narration point 6 ahead: a trigger box on the layer that rays pass through.
std::string Point(const std::string& type, const std::string& more = "") {
    // The box spans z 4.5 to 7.5 and y 0 to 3. The eyes stand at y 1.02 + 0.8 = 1.82, so z 5 puts
    // them inside and z 0 outside. The text in `more` lands inside the component's own object, so
    // it must begin with a comma.
    return R"({"name": "Point", "layer": 2, "position": [0, 1.5, 6], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [3, 3, 3]},
      {"type": ")" +
           type + R"(", "fpsplayer": "PLAYER", "interactionButton": "Canvas/Interact",
       "guiPanel": "Canvas/HUD", "narationPanel": "Canvas/Narration", "interactionText": "Canvas/Prompt",
       "interactTXT": "Tap: read the notice", "narationText": "Canvas/Narration/Says",
       "narationTXT": "The raptors nest past the river.", "interactSFX": "Sfx")" +
           more + "}]}";
}

struct Walk {
    Walk(SceneFixture& fixture, const std::string& point, Rig setup = Rig::Touch) : s(fixture) {
        s.Build(Scene({playerscenes::kFloor, Player(setup), kHud, point}));
        player = s.world.Find("PLAYER");
        // The conditional operator needs one common type for its branches, so the first mover is
        // cast and the second converts to match.
        mover = setup == Rig::Touch ? static_cast<Component*>(player->Get<game::FirstPersonController>())
                                    : player->Get<game::PlayerMovement>();
        // Hidden objects are not found by name: take them from the point.
        auto* narration = s.world.Find("Point")->Get<game::NarrationPoint>();
        button = narration->interactionButton;
        prompt = narration->interactionText;
        says = narration->narationText;
        auto* revealing = dynamic_cast<game::Triggers002*>(narration);
        // Null for Triggers001, so this is for tests that build a Triggers002 point.
        spino = revealing ? revealing->spino.get() : nullptr;
        s.Frames(2);
    }
    void MoveTo(float z) {
        player->SetPosition({0, 1.02f, z});
        // A few frames let the physics report the eyes entering or leaving.
        s.Frames(3);
    }
    bool Shown(const char* name) {
        Object* o = s.world.Find(name);
        return o && o->Shown();
    }
    SceneFixture& s;
    Object* player;
    Component* mover;
    Object* button;
    Text* prompt;
    Text* says;
    Object* spino;
};

}  // namespace

TEST(NarrationPoint, TheEyesEnteringShowThePromptAndLeavingHideIt) {
    SceneFixture s;
    Walk w(s, Point("Triggers001"));
    auto* point = s.world.FindComponent<game::Triggers001>();
    EXPECT_FALSE(point->isOnView) << "the player's capsule is not its eyes";
    w.MoveTo(5);
    EXPECT_TRUE(point->isOnView);
    EXPECT_TRUE(w.button->ShownSelf());
    EXPECT_EQ(w.prompt->text, "Tap: read the notice");
    w.MoveTo(0);
    EXPECT_FALSE(point->isOnView);
    EXPECT_FALSE(w.button->ShownSelf());
    EXPECT_EQ(w.prompt->text, "");
    // Called directly, so the refusal comes from the point itself and not from the hidden button.
    point->InteractPress();
    EXPECT_EQ(s.Played("click"), 0) << "out of view, a press does nothing";
    EXPECT_FALSE(w.Shown("Narration"));
}

TEST(NarrationPoint, StopsThePlayerForThreeSecondsWithTheNarrationUp) {
    for (Rig setup : {Rig::Touch, Rig::Keyboard}) {
        SceneFixture s;
        Walk w(s, Point("Triggers001"), setup);
        w.MoveTo(5);
        s.world.FindComponent<game::Triggers001>()->InteractPress();
        EXPECT_EQ(s.Played("click"), 1);
        EXPECT_FALSE(w.mover->Enabled());
        EXPECT_EQ(w.says->text, "The raptors nest past the river.");
        EXPECT_FALSE(w.Shown("HUD"));
        EXPECT_TRUE(w.Shown("Narration"));
        // The checks fall at 2.9 s and then 3.05 s after the press, on either side of the end at 3
        // s.
        s.Seconds(2.9);
        EXPECT_FALSE(w.mover->Enabled());
        EXPECT_FALSE(w.button->ShownSelf()) << "the prompt gives way to the narration it opened";
        s.Seconds(0.15);
        EXPECT_TRUE(w.mover->Enabled());
        EXPECT_TRUE(w.button->ShownSelf()) << "still there, the prompt comes back";
        EXPECT_TRUE(w.Shown("HUD"));
        EXPECT_FALSE(w.Shown("Narration"));
        EXPECT_EQ(w.says->text, "");
        EXPECT_TRUE(w.button->ShownSelf()) << "the eyes are still in";
    }
}

TEST(NarrationPoint, ASecondPressStartsASecondNarrationThatEndsOnItsOwnTime) {
    SceneFixture s;
    Walk w(s, Point("Triggers001"));
    w.MoveTo(5);
    auto* point = s.world.FindComponent<game::Triggers001>();
    point->InteractPress();
    s.Seconds(1);
    w.says->text = "overwritten";
    point->InteractPress();
    EXPECT_EQ(s.Played("click"), 2);
    EXPECT_EQ(w.says->text, "The raptors nest past the river.") << "the text is set again";
    // Counted from the first press, the second comes at 1 s and this reaches 3.05 s: the first
    // narration has ended at 3 s and closed the panel, though the second has about 1 s to go. With
    // the player switched off by hand, 3.95 s finds him still off and 4.05 s back on, so the
    // second press neither restarts nor cancels the time of the first.
    s.Seconds(2.05);  // 3 s after the first press
    EXPECT_TRUE(w.mover->Enabled());
    EXPECT_FALSE(w.Shown("Narration"));
    w.mover->SetEnabled(false);  // the second one still runs: it switches the player on at its own end
    s.Seconds(0.9);
    EXPECT_FALSE(w.mover->Enabled());
    s.Seconds(0.1);
    EXPECT_TRUE(w.mover->Enabled());
}

TEST(NarrationPoint, TheKeyPressesWhileTheButtonShows) {
    SceneFixture s;
    Walk w(s, Point("Triggers001"));
    s.Tap(Key::E);
    EXPECT_EQ(s.Played("click"), 0);
    w.MoveTo(5);
    s.Tap(Key::E);
    EXPECT_EQ(s.Played("click"), 1);
    EXPECT_TRUE(w.Shown("Narration"));
}

TEST(Triggers002, RevealsItsObjectAndLocksTheButtonsOnlyWhenAsked) {
    for (bool isDisable : {false, true}) {
        SceneFixture s;
        Walk w(s, Point("Triggers002", std::string(R"(, "spino": "Spino", "isDisable": )") +
                                           (isDisable ? "true" : "false") +
                                           R"(, "buttonsInput": ["Canvas/HUD/Fire", "Canvas/HUD/Aim"])"));
        w.MoveTo(5);
        s.world.FindComponent<game::Triggers002>()->InteractPress();
        s.Seconds(2.9);
        EXPECT_FALSE(w.spino->Shown()) << "isDisable " << isDisable;
        s.Seconds(0.15);
        EXPECT_TRUE(w.spino->Shown()) << "isDisable " << isDisable;
        // Fire and Aim sit under the HUD, which is hidden during the narration; they can be looked
        // up by name now that it is back.
        for (const char* b : {"Fire", "Aim"})
            EXPECT_EQ(s.world.Find(b)->Get<Button>()->interactable, !isDisable) << b << " isDisable " << isDisable;
    }
}
