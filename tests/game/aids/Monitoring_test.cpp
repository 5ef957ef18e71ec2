/*
 * Tests the desk from which the player watches the cameras: when its prompt is offered, how the
 * view passes to the cameras and back on timers, and how the ray that measures the crosshair
 * distance behaves. Desk builds the scene, and its At method sets both distances and runs frames,
 * which drives the prompt rules and the timed sequences. The crosshair distance is a static of
 * PlayerCast; the desk scene has no PlayerCast component, so the value a test writes there stays
 * put. The last test has its own scene with a real ray.
 */
#include "SceneFixture.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Ui.h"
#include "game/aids/Monitoring.h"
#include "game/aids/PlayerCast.h"

using namespace engine;
using game::PlayerCast;

namespace {

// A desk at the origin with its cameras, overlays and sounds, and a player to move about.
constexpr const char* kScene = R"({"objects": [
  {"name": "PLAYER", "tag": "Player", "position": [0, 0, 2]},
  {"name": "FPS", "components": [{"type": "Camera"}]},
  {"name": "Weapon", "components": [{"type": "Camera", "depth": 1}]},
  {"name": "Cam1", "shown": false, "components": [{"type": "Camera"}]},
  {"name": "Cam2", "shown": false, "components": [{"type": "Camera"}]},
  {"name": "Cam3", "shown": false, "components": [{"type": "Camera"}]},
  {"name": "Cam4", "shown": false, "components": [{"type": "Camera"}]},
  {"name": "HUD"}, {"name": "CCTV", "shown": false}, {"name": "Hum", "shown": false},
  {"name": "OnFx", "shown": false}, {"name": "OffFx", "shown": false},
  {"name": "White", "shown": false}, {"name": "WhiteCCTV", "shown": false},
  {"name": "Button", "shown": false}, {"name": "Prompt", "components": [{"type": "Text"}]},
  {"name": "SfxUse", "components": [{"type": "AudioSource", "clip": "click"}]},
  {"name": "SfxSwitch", "components": [{"type": "AudioSource", "clip": "click_back"}]},
  {"name": "SfxOff", "components": [{"type": "AudioSource", "clip": "thud"}]},
  {"name": "Desk", "components": [{"type": "BoxCollider", "size": [1, 1, 1]}, {"type": "Monitoring",
    "interactionButton": "Button", "interactionText": "Prompt", "interactTXT": "E / tap: use the cameras",
    "interactSFX": "SfxUse", "camSwitchSFX": "SfxSwitch", "monitoringOffSFX": "SfxOff", "fpsCamera": "FPS", "fpsWpCamera": "Weapon", "monitoringSFX": "Hum",
    "monitoringOnVFX": "OnFx", "monitoringOffVFX": "OffFx", "fadeOutWhite": "White", "fadeOutWhiteCCTV": "WhiteCCTV",
    "cctvCamera": "Cam1", "cctvCamera2": "Cam2", "cctvCamera3": "Cam3", "cctvCamera4": "Cam4",
    "fpsUI": "HUD", "cctvUI": "CCTV"}]}]})";

// Keeps a reference to the fixture and raw pointers into its world, so the fixture must outlive
// it.
struct Desk {
    explicit Desk(SceneFixture& fixture) : s(fixture) {
        s.Build(kScene);
        point = s.world.FindComponent<game::Monitoring>();
        collider = point->GetObject().Get<BoxCollider>();
        player = s.world.Find("PLAYER");
    }
    // One frame with the player `distance` from the point and the crosshair reaching `crosshair`.
    void At(float distance, float crosshair, int frames = 1) {
        player->SetPosition({0, 0, distance});
        PlayerCast::DistanceFromTarget = crosshair;
        s.Frames(frames);
    }
    // A hidden object is not found by name, so finding it is the test for being shown; a misspelt
    // name would read as hidden.
    bool Shown(const char* name) { return s.world.Find(name) != nullptr; }
    // The player's cameras are switched by their component while their objects stay shown, so Find
    // still reaches them.
    bool CameraOn(const char* name) { return s.world.Find(name)->Get<Camera>()->Enabled(); }
    bool ButtonShown() { return point->interactionButton->ShownSelf(); }
    const std::string& Prompt() { return point->interactionText->text; }

    SceneFixture& s;
    game::Monitoring* point;
    BoxCollider* collider;
    Object* player;
};

}  // namespace

TEST(Monitoring, PromptShowsWithinTwoAndAHalfHidesFromTwoPointSixHoldsBetween) {
    struct Case {
        float distance, crosshair;
        bool colliderOn, shownBefore, shownAfter;
    };
    // Up to 2.5 on both distances offers the prompt, 2.6 on either takes it away, and in between
    // the previous state stays: at 2.55 a shown button stays shown and a hidden one hidden. That
    // gap keeps the prompt from flickering at the edge. With the collider off, a crosshair of 2.6
    // is ignored but a player distance of 2.6 still hides it.
    const Case cases[] = {
        {2.0f, 2.0f, true, false, true},   {2.5f, 2.5f, true, false, true},   {2.55f, 2.0f, true, true, true},
        {2.55f, 2.0f, true, false, false},  // the band holds
        {2.0f, 2.55f, true, true, true},   {2.0f, 2.55f, true, false, false}, {2.6f, 0.0f, true, true, false},
        {2.0f, 2.6f, true, true, false},   {2.0f, 2.0f, false, false, false},  // in use: never offered
        {2.0f, 2.6f, false, true, true},  // the crosshair rule needs the collider on
        {2.6f, 2.0f, false, true, false},
    };
    for (const Case& c : cases) {
        SceneFixture s;
        Desk d(s);
        d.collider->SetEnabled(c.colliderOn);
        d.point->interactionButton->SetShown(c.shownBefore);
        // A text other than the real prompt makes it visible that hiding clears it; starting empty
        // does the same for showing.
        d.point->interactionText->text = c.shownBefore ? "before" : "";
        d.At(c.distance, c.crosshair);
        EXPECT_EQ(d.ButtonShown(), c.shownAfter)
            << c.distance << " / " << c.crosshair << " collider " << c.colliderOn << " shown before " << c.shownBefore;
        if (c.shownAfter && !c.shownBefore) { EXPECT_EQ(d.Prompt(), "E / tap: use the cameras"); }
        if (!c.shownAfter && c.shownBefore) { EXPECT_EQ(d.Prompt(), ""); }
    }
}

TEST(Monitoring, CrosshairDistanceIsZeroUntilTheFirstHitSoANearDeskOffersItself) {
    SceneFixture s;
    Desk d(s);
    // Expected right after the build, so a value written by an earlier test must not carry over in
    // the static.
    EXPECT_EQ(PlayerCast::DistanceFromTarget, 0);
    d.player->SetPosition({0, 0, 2.4f});
    s.Frames(1);
    EXPECT_EQ(d.point->crosshairToTarget, 0);
    EXPECT_NEAR(d.point->distanceFromPlayer, 2.4f, 1e-5f);
    EXPECT_TRUE(d.ButtonShown());
}

TEST(Monitoring, SwitchesToTheCamerasThroughWhiteAndBack) {
    SceneFixture s;
    Desk d(s);
    d.At(2, 2);
    ASSERT_TRUE(d.ButtonShown());
    d.point->InteractPress();
    EXPECT_EQ(s.Played("click"), 1);
    EXPECT_FALSE(d.collider->Enabled());
    EXPECT_FALSE(d.ButtonShown());
    EXPECT_TRUE(d.Shown("OnFx"));

    // 87 frames at 60 a second end at 1.45 s and the 6 after them at 1.55 s, so the checks close
    // in on the switch at 1.5 s.
    d.At(2, 2, int(1.45 * 60));
    EXPECT_TRUE(d.CameraOn("FPS")) << "still the player's view before 1.5 s";
    EXPECT_FALSE(d.ButtonShown()) << "not offered while in use";
    d.At(2, 2, 6);
    EXPECT_FALSE(d.CameraOn("FPS"));
    EXPECT_FALSE(d.CameraOn("Weapon"));
    EXPECT_TRUE(d.Shown("CCTV"));
    EXPECT_FALSE(d.Shown("OnFx"));
    EXPECT_FALSE(d.Shown("HUD"));
    EXPECT_TRUE(d.Shown("WhiteCCTV"));
    EXPECT_TRUE(d.Shown("Cam1"));
    EXPECT_TRUE(d.Shown("Hum"));
    // Counted from the press this reaches 2.45 s, and the next 6 frames 2.55 s, around the end of
    // the white at 2.5 s.
    d.At(2, 2, int(0.9 * 60));
    EXPECT_TRUE(d.Shown("WhiteCCTV"));
    d.At(2, 2, 6);
    EXPECT_FALSE(d.Shown("WhiteCCTV")) << "the white goes 1 s later";

    d.point->SwitchCam3();
    EXPECT_EQ(s.Played("click_back"), 1);
    EXPECT_FALSE(d.Shown("Cam1"));
    EXPECT_TRUE(d.Shown("Cam3"));
    // Showing the new camera and then hiding the current one would leave no picture here, as both
    // are Cam3.
    d.point->SwitchCam3();  // the camera already shown: only the sound
    EXPECT_EQ(s.Played("click_back"), 2);
    EXPECT_TRUE(d.Shown("Cam3"));
    EXPECT_FALSE(d.Shown("Cam1") || d.Shown("Cam2") || d.Shown("Cam4"));

    d.point->BackToBasecamp();
    EXPECT_EQ(s.Played("thud"), 1);
    EXPECT_TRUE(d.Shown("OffFx"));
    // Counted from the call to go back, the steps land at 0.95, 1.05, 1.95, 2.0 and 2.1 s: the
    // view returns at 1 s, the collider and the prompt by 2 s, and the white is gone by 2.1 s.
    d.At(2, 2, int(0.95 * 60));
    EXPECT_TRUE(d.Shown("CCTV"));
    d.At(2, 2, 6);
    EXPECT_FALSE(d.Shown("CCTV"));
    EXPECT_FALSE(d.Shown("Hum"));
    EXPECT_TRUE(d.Shown("HUD"));
    // Cam3 was the one in view, so the return has to hide the current camera, not just Cam1.
    EXPECT_FALSE(d.Shown("Cam3"));
    EXPECT_TRUE(d.CameraOn("FPS"));
    EXPECT_TRUE(d.CameraOn("Weapon"));
    EXPECT_TRUE(d.Shown("White"));
    EXPECT_FALSE(d.collider->Enabled());
    d.At(2, 2, int(0.9 * 60));
    EXPECT_FALSE(d.collider->Enabled());
    d.At(2, 2, 3);
    EXPECT_TRUE(d.collider->Enabled());
    EXPECT_TRUE(d.ButtonShown());
    EXPECT_TRUE(d.Shown("White"));
    d.At(2, 2, 6);  // 0.1 s on
    EXPECT_FALSE(d.Shown("White"));
    EXPECT_FALSE(d.Shown("OffFx"));
    d.At(2.7f, 2);
    EXPECT_FALSE(d.ButtonShown()) << "the distance rules take over again";
}

TEST(Monitoring, InteractNeedsBothDistancesAndTheKeyActsOnlyWhileTheButtonShows) {
    SceneFixture s;
    Desk d(s);
    // The player is near enough at 2, so it is the crosshair's 2.55 that refuses the press; the
    // band up to 2.6 is of no help here.
    d.At(2, 2.55f);
    d.point->InteractPress();
    EXPECT_FALSE(d.Shown("OnFx")) << "the crosshair reaches too far";
    EXPECT_EQ(s.Played("click"), 0);

    d.At(3, 2);
    s.Tap(Key::E);
    EXPECT_FALSE(d.Shown("OnFx")) << "no button, no key";
    d.At(2, 2);
    s.Tap(Key::E);
    EXPECT_TRUE(d.Shown("OnFx"));
    EXPECT_FALSE(d.collider->Enabled());
}

TEST(PlayerCast, KeepsTheLastHitWhenTheRayMeetsNothing) {
    SceneFixture s;
    s.Build(R"({"objects": [
      {"name": "Wall", "position": [0, 0, 5], "components": [{"type": "BoxCollider", "size": [4, 4, 1]}]},
      {"name": "Eye", "components": [{"type": "PlayerCast"}]}]})");
    auto* cast = s.world.FindComponent<PlayerCast>();
    s.Frames(1);
    // The wall is 1 deep around z 5, so its near face is at 5 - 0.5 = 4.5.
    EXPECT_NEAR(cast->ToTarget, 4.5f, 1e-3f);
    EXPECT_NEAR(PlayerCast::DistanceFromTarget, 4.5f, 1e-3f);
    cast->GetObject().SetRotation(Quat::Euler(0, 180, 0));  // the open sky behind
    s.Frames(1);
    EXPECT_NEAR(cast->ToTarget, 4.5f, 1e-3f);
    EXPECT_NEAR(PlayerCast::DistanceFromTarget, 4.5f, 1e-3f);
    cast->GetObject().SetRotation(Quat::Euler(0, 0, 0));
    cast->GetObject().SetPosition({0, 0, 3});
    s.Frames(1);
    EXPECT_NEAR(PlayerCast::DistanceFromTarget, 1.5f, 1e-3f);
}
