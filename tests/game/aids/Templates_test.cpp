/*
 * Checks that the aids' templates work when they share one level, where the other tests build each
 * aid by hand. A single test walks one player through the level in order: compass and map first,
 * then the desk, then the narration point. State carries over from step to step, so the order
 * matters: the camera view opened at the desk is still on when the player is moved to the
 * narration point.
 */
#include <string>

#include "SceneFixture.h"
#include "engine/render/Camera.h"
#include "engine/ui/Ui.h"
#include "game/aids/Compass.h"
#include "game/aids/Monitoring.h"
#include "game/aids/ObjectiveMarker.h"
#include "game/aids/Triggers001.h"
#include "game/aids/Triggers002.h"
#include "game/player/PlayerScenes.h"

using namespace engine;
using playerscenes::Scene;

namespace {

// The aids as a level carries them: the compass and the mini map in the HUD, a desk, a narration
// point and a revealing one, and an objective raptor from its template.
const std::string kLevel = Scene({
    playerscenes::kFloor,
    R"({"name": "PLAYER", "tag": "Player", "position": [0, 1.02, 0], "components": [
      {"type": "CharacterController"}, {"type": "FirstPersonController", "m_GravityMultiplier": 2}],
      "children": [{"name": "Main Camera", "tag": "MainCamera", "position": [0, 0.8, 0],
        "components": [{"type": "Camera", "cullingMask": -4097}, {"type": "PlayerCast"}],
        "children": [{"name": "Eyes", "tag": "Eyes", "layer": 2, "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 0.2}]}]},
        {"template": "templates/aids/PlayerMapMark.json"}]})",
    R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "HUD", "components": [{"type": "UiRect", "stretch": true}], "children": [
        {"template": "templates/aids/Compass.json"}, {"template": "templates/aids/MiniMap.json"}]}]})",
    R"({"template": "templates/aids/SecurityDesk.json", "position": [0, 0, -2]})",
    R"({"template": "templates/aids/NarrationPoint.json", "position": [10, 0, 0]})",
    R"({"template": "templates/aids/RevealPoint.json", "position": [-10, 0, 0]})",
    R"({"template": "templates/creatures/RaptorTarget.json", "position": [20, 0, 20]})",
});

}  // namespace

TEST(AidTemplates, WorkTogetherInALevel) {
    SceneFixture s;
    s.Build(kLevel);
    s.Frames(3);
    auto* compass = s.world.FindComponent<game::Compass>();
    ASSERT_NE(compass, nullptr);
    EXPECT_EQ(compass->CompassDirectionText->text, "N");
    ASSERT_EQ(compass->Markers().size(), 1u) << "the objective raptor is on the compass";
    // The raptor stands at (20, 20) from the player, a bearing of 45 degrees. Multiplying by the
    // compass's own unit keeps the check right whatever width the template gives the strip.
    EXPECT_NEAR(compass->Markers()[0]->image->GetObject().Get<UiRect>()->position.x, 45 * compass->compassUnit, 0.5f);

    Object* mapCamera = s.world.Find("CameraA");
    ASSERT_NE(mapCamera, nullptr);
    EXPECT_EQ(mapCamera->Get<Camera>()->targetTexture, "minimapA");
    s.world.Find("PLAYER")->SetPosition({3, 1.02f, 1});
    s.Frames(2);
    EXPECT_NEAR(mapCamera->Position().x, 3, 0.05f);
    // The map camera takes over the player's x but keeps its own height of 60.
    EXPECT_NEAR(mapCamera->Position().y, 60, 1e-3f);

    // The desk behind the player: turn round to it and the prompt comes.
    auto* desk = s.world.FindComponent<game::Monitoring>();
    s.world.Find("PLAYER")->SetPosition({0, 1.02f, 0});
    s.world.Find("PLAYER")->SetRotation(Quat::Euler(0, 180, 0));
    s.Frames(3);
    // Here the distance comes from the PlayerCast on the player's camera. It is 0 until a first
    // hit, so a value over 0.5 shows that the ray really met something, and one under 2.5 is near
    // enough for the prompt.
    EXPECT_GT(desk->crosshairToTarget, 0.5f) << "the crosshair is on the desk";
    EXPECT_LT(desk->crosshairToTarget, 2.5f);
    EXPECT_TRUE(desk->interactionButton->ShownSelf());
    EXPECT_EQ(desk->interactionText->text, "E / tap: use the cameras");
    s.Tap(Key::E);
    // Long enough for the whole change to the cameras: 1.5 s until the view switches and 1 s more
    // for the white, 2.5 s in all.
    s.Seconds(2.6);
    EXPECT_TRUE(desk->cctvCamera->Shown());
    EXPECT_TRUE(desk->cctvUI->Shown());

    auto* narration = s.world.FindComponent<game::Triggers001>();
    s.world.Find("PLAYER")->SetPosition({10, 1.02f, 0});
    // Gives the trigger time to notice the eyes, which ride on the camera and so came along when
    // the player was moved.
    s.Frames(3);
    EXPECT_TRUE(narration->isOnView);
    EXPECT_TRUE(narration->interactionButton->ShownSelf());
    auto* reveal = s.world.FindComponent<game::Triggers002>();
    // The revealing point is 20 away at x = -10, so entering one point must leave the other
    // untouched and its object still hidden.
    EXPECT_FALSE(reveal->isOnView);
    EXPECT_FALSE(reveal->spino->ShownSelf());
}
