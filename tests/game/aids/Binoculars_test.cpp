/*
 * Checks the binoculars in a hunting scene with an armed player: raising them narrows the view,
 * hides the weapon and chosen HUD parts, names the creature in sight and blocks firing, and
 * lowering them restores all that. The same action toggles them both ways, from the key, the pad
 * or the on-screen button. They stay down where the scene's rules do not allow them. The last test
 * checks the default bindings without a scene.
 */
#include <cmath>
#include <string>

#include "../weapons/HuntScenes.h"
#include "engine/input/Bindings.h"
#include "game/aids/Binoculars.h"

using game::Binoculars;
using game::WeaponHandler;
using namespace hunt_test;

namespace {

// The binoculars of the game's HUD template, beside the armed player.
const char* kBinoculars = R"(, {"name": "Canvas2", "components": [{"type": "Canvas"}], "children": [
    {"template": "templates/ui/Binoculars.json"}, {"template": "templates/ui/BinocularsButton.json"}]})";

}  // namespace

// Up (B, the pad's D-pad up, or the on-screen button): 8 times closer, the weapon out of sight
// and silent, the deer in the middle named with its distance; down: all as it was.
TEST(Binoculars, UpTheyMagnifyEightTimesNameTheCreatureAndHoldTheFire) {
    // The pieces are JSON text joined into one object list, so the HUD piece starts with its own
    // comma.
    Hunt h(Guns(Rules() + Creature("Deer", 40, 60) + kBinoculars));
    auto* found = h.s.world.FindComponent<Binoculars>(true);
    ASSERT_TRUE(found);
    Binoculars& b = *found;
    engine::Object* button = h.s.world.Find("BinocularsButton");
    ASSERT_TRUE(button);
    // The button is linked by hand, as is the list of things to hide further down.
    b.button = button->Get<game::FixedButton>();
    weapon_test::Armed a(h.s);
    b.hideWhileUp = {&a.Object("Canvas/Reload")};
    // Aims at the deer's body, so that the readout has a creature in the middle of the view.
    h.LookAtZone("ZoneBody");

    h.s.Tap(engine::Key::B);
    ASSERT_TRUE(b.up);
    // Magnification works on the tangent of the half angle, not on the angle: tan 30° is 0.577, an
    // eighth of it is 0.0722, which gives a field of about 8.26°, where plain division of 60 by 8
    // would give 7.5.
    const float expected = 2 * std::atan(std::tan(30 * engine::kDegToRad) / 8) * engine::kRadToDeg;
    EXPECT_NEAR(a.eye.fieldOfView, expected, 1e-3f);
    EXPECT_NEAR(std::tan(a.eye.fieldOfView * 0.5f * engine::kDegToRad), std::tan(30 * engine::kDegToRad) / 8, 1e-5f);
    EXPECT_FALSE(a.Object("Player/WeaponCamera").Shown());
    EXPECT_TRUE(a.Object("Canvas2/Binoculars/Overlay").Shown());
    EXPECT_FALSE(a.Object("Canvas/Reload").Shown());
    EXPECT_EQ(b.species, "DEER");
    EXPECT_NEAR(b.distance, 39.7f, 0.5f);
    // The readout shows whole metres, so a distance of about 39.7 reads 40.
    EXPECT_EQ(a.Object("Canvas2/Binoculars/Overlay/Readout").Get<engine::Text>()->text, "DEER  40 m");

    // Three frames give a held press time to fire if it were let through; the count must stay at
    // 5.
    a.fire.Pressed = true;
    h.s.Frames(3);
    EXPECT_EQ(WeaponHandler::static_currentBullet, 5) << "no shot while they are up";
    EXPECT_FALSE(a.fire.Pressed) << "the press is let go, not kept for later";

    h.s.Tap(engine::Key::B);
    EXPECT_FALSE(b.up);
    EXPECT_FLOAT_EQ(a.eye.fieldOfView, 60);
    EXPECT_TRUE(a.Object("Player/WeaponCamera").Shown());
    EXPECT_TRUE(a.Object("Canvas/Reload").Shown());
    // The same press and the same three frames as before, now with one round gone. This shows that
    // the binoculars had blocked the earlier shot.
    a.fire.Pressed = true;
    h.s.Frames(3);
    EXPECT_EQ(WeaponHandler::static_currentBullet, 4) << "down, the rifle fires";

    // The pad's D-pad up and the on-screen button raise them too.
    engine::GamepadState pad;
    pad.connected = true;
    pad.buttons[std::size_t(engine::PadButton::DpadUp)] = true;
    h.s.world.Module<engine::Input>().SetPad(0, pad);
    h.s.Frames(1);
    EXPECT_TRUE(b.up) << "D-pad up";
    // Released before the button is tried, so that the next toggle can come from the button alone.
    pad.buttons[std::size_t(engine::PadButton::DpadUp)] = false;
    h.s.world.Module<engine::Input>().SetPad(0, pad);
    h.s.Frames(1);
    // The binoculars are still up from the D-pad, so this press lowers them.
    b.button->Pressed = true;
    h.s.Frames(1);
    EXPECT_FALSE(b.up) << "the button";
}

TEST(Binoculars, OnlyWhereTheRulesHaveThem) {
    // Two ways of not having them: a scene without any rules, and rules that say false. In both
    // the key must leave the view at 60 degrees.
    for (const std::string& rules : {std::string(), Rules(R"(, "binoculars": false)")}) {
        Hunt h(Guns(rules + kBinoculars));
        h.s.Tap(engine::Key::B);
        EXPECT_FALSE(h.s.world.FindComponent<Binoculars>(true)->up) << rules;
        EXPECT_FLOAT_EQ(weapon_test::Armed(h.s).eye.fieldOfView, 60) << rules;
    }
}

TEST(Binoculars, TheActionIsBoundToBAndThePadsDpadUp) {
    const engine::Bindings bindings;
    std::vector<std::string> names;
    for (const engine::Source& s : bindings.Of(engine::Action::Binoculars)) names.push_back(engine::SourceName(s));
    // The comparison includes the order: the key comes before the pad button.
    EXPECT_EQ(names, (std::vector<std::string>{"B", "Pad DpadUp"}));
    EXPECT_EQ(engine::ActionFromName("binoculars"), engine::Action::Binoculars);
    EXPECT_EQ(engine::ContextOf(engine::Action::Binoculars), engine::InputContext::Play);
}
