#include <cmath>

#include "PlayerScenes.h"
#include "SceneFixture.h"
#include "game/player/FirstPersonController.h"
#include "game/player/MouseLook.h"
#include "game/player/PlayerLook.h"

using namespace engine;
using game::MouseLook;

namespace {

// The camera's orientation as a tilt about x: its forward and up directions, so that straight
// up and a view flipped over to straight down never pass for one another.
void ExpectTilt(const Object& camera, float pitch, const std::string& what) {
    const Quat expected = Quat::Euler(pitch, 0, 0);
    const Vec3 forward = camera.Rotation() * Vec3::Forward(), up = camera.Rotation() * Vec3::Up();
    const Vec3 wantForward = expected * Vec3::Forward(), wantUp = expected * Vec3::Up();
    EXPECT_NEAR(forward.y, wantForward.y, 1e-3) << what;
    EXPECT_NEAR(forward.z, wantForward.z, 1e-3) << what;
    EXPECT_NEAR(up.y, wantUp.y, 1e-3) << what;
    EXPECT_NEAR(up.z, wantUp.z, 1e-3) << what;
}

}  // namespace

TEST(MouseLook, AStrokePastTheLimitStopsThereAndNeverFlipsTheView) {
    // Pitch: positive looks down; the limits are -90 (straight up) and 90 (straight down).
    struct Case {
        float from;
        float stroke;
        float expected;
    };
    for (const Case& c :
         {Case{-85, -100, -90}, Case{85, 100, 90}, Case{-85, -4, -89}, Case{85, 4, 89}, Case{-90, -100, -90},
          Case{90, 100, 90}, Case{-90, 100, 10}, Case{90, -100, -10}, Case{0, -200, -90}, Case{0, 200, 90},
          Case{30, -200, -90}, Case{-30, 200, 90}, Case{0, -400, -90}, Case{0, 400, 90}, Case{45, -400, -90},
          Case{-45, 400, 90}, Case{30, 5, 35}, Case{30, -5, 25}, Case{-60, 0.5f, -59.5f}}) {
        SceneFixture s;
        Object& player = s.Object("Player");
        Object& camera = s.Object("Camera", &player);
        camera.localRotation = Quat::Euler(c.from, 0, 0);
        MouseLook look;
        look.YSensitivity = 1;
        look.Init(player, &camera);
        look.LookAxis = {0, -c.stroke};  // a drag up (positive y) looks up (negative pitch)
        look.LookRotation(player, &camera, 1.0f / 60);
        const std::string what = "from " + std::to_string(c.from) + " by " + std::to_string(c.stroke);
        ExpectTilt(camera, c.expected, what);
        // And the next stroke goes on from there.
        look.LookAxis = {0, 1};
        look.LookRotation(player, &camera, 1.0f / 60);
        ExpectTilt(camera, Clamp(c.expected - 1, -90, 90), what + ", then 1 up");
    }
}

TEST(MouseLook, BothSetupsStopAtStraightUpOnABigStroke) {
    // The touch setup's controller, and the keyboard setup's look following the mouse.
    {
        SceneFixture s;
        s.Build(playerscenes::Scene({playerscenes::kFloor, playerscenes::TouchPlayer()}));
        auto& fpc = *s.world.FindComponent<game::FirstPersonController>();
        Object& camera = *fpc.GetObject().Child("Main Camera");
        s.Frames(1);
        fpc.m_MouseLook.LookAxis = {0, 42.5f};  // 85° up
        s.Frames(1);
        fpc.m_MouseLook.LookAxis = {0, 50};  // 100° more
        s.Frames(1);
        ExpectTilt(camera, -90, "touch controller");
    }
    {
        SceneFixture s;
        s.Build(playerscenes::Scene(
            {playerscenes::kFloor,
             playerscenes::KeyboardPlayer(R"({"type": "PlayerMovement"}, {"type": "PlayerLook"})")}));
        Object& camera = *s.world.FindWithTag("MainCamera");
        s.Frames(1);
        Input& in = s.world.Module<engine::Input>();
        in.AddMouseMotion({0, -425});  // "Mouse Y" is 0.1 a pixel, up positive: 85° up
        s.Frames(1);
        in.AddMouseMotion({0, -500});  // 100° more
        s.Frames(1);
        ExpectTilt(camera, -90, "mouse look");
    }
}
