/*
 * Checks a heading strip: how it rounds and labels the player's heading, how its texture scrolls,
 * and where it puts the marks of targets. The Hud fixture puts a scene together from JSON pieces,
 * keeps pointers to the parts of interest and turns the player. The compass works from the
 * player's rotation when a frame is stepped, so a turn or a change to a target shows one step
 * later. Targets join the compass with their marker component and leave it when they die, are
 * hidden or are removed.
 */
#include <string>

#include "SceneFixture.h"
#include "engine/ui/Ui.h"
#include "game/aids/Compass.h"
#include "game/aids/ObjectiveMarker.h"
#include "game/creatures/DinosaursController.h"
#include "game/player/PlayerScenes.h"

using namespace engine;

namespace {

// A strip 360 pixels wide (one pixel a degree) with its label, and a player at the origin.
constexpr const char* kHud = R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
  {"name": "Strip", "components": [{"type": "UiRect", "position": [0, -300], "size": [360, 40]},
     {"type": "RawImage", "texture": "compass"}]},
  {"name": "Label", "components": [{"type": "UiRect", "position": [0, -260]}, {"type": "Text"}]}]})";
constexpr const char* kPlayer = R"({"name": "PLAYER", "tag": "Player"})";
constexpr const char* kCompass = R"({"name": "Compass", "components": [{"type": "Compass",
  "CompassImage": "Canvas/Strip", "Player": "PLAYER", "CompassDirectionText": "Canvas/Label"}]})";

// Returns one target as JSON text. The position is passed as a ready JSON array, such as "[0, 0,
// 10]". The health of 100 is what the damage test uses up in one hit, and the MapMark child is the
// sign on the map that has to vanish with it.
std::string Target(const std::string& name, const std::string& position) {
    return R"({"name": ")" + name + R"(", "tag": "Dinosaur", "position": )" + position +
           R"(, "components": [{"type": "DinosaursController", "health": 100}, {"type": "ObjectiveMarker"}],
              "children": [{"name": "MapMark"}]})";
}

struct Hud {
    // Extra objects go between the player and the compass, so they come before it in the scene.
    explicit Hud(SceneFixture& fixture, std::initializer_list<std::string> more = {}) : s(fixture) {
        std::vector<std::string> objects{kHud, kPlayer};
        objects.insert(objects.end(), more.begin(), more.end());
        objects.push_back(kCompass);
        std::string text = R"({"objects": [)";
        // The comma goes before every piece but the first, as JSON allows none after the last.
        for (std::size_t i = 0; i < objects.size(); ++i) text += (i ? ", " : "") + objects[i];
        s.Build(text + "]}");
        compass = s.world.FindComponent<game::Compass>();
        player = s.world.Find("PLAYER");
        strip = s.world.Find("Strip")->Get<RawImage>();
        label = s.world.Find("Label")->Get<Text>();
        // One frame lets the compass and the markers set themselves up before a test reads them.
        s.Frames(1);
    }
    // The heading turns about the vertical axis and a positive pitch looks down. The frame
    // afterwards makes the compass read the new rotation.
    void Face(float heading, float pitch = 0) {
        player->SetRotation(Quat::Euler(pitch, heading, 0));
        s.Frames(1);
    }
    // Where the compass put a marker's image, UI pixels from the strip's centre.
    float MarkerX(const char* name) {
        auto* marker = s.world.Find(name)->Get<game::ObjectiveMarker>();
        return marker->image->GetObject().Get<UiRect>()->position.x;
    }
    SceneFixture& s;
    game::Compass* compass;
    Object* player;
    RawImage* strip;
    Text* label;
};

}  // namespace

// The rounding and the labels are tested first as plain functions, then through a turned player.
TEST(Compass, RoundsTheHeadingToFiveHalvesToEvenAndLabelsIt) {
    struct Case {
        float heading;
        int rounded;
        const char* label;
    };
    // Halves go to the even multiple of five: 2.5 / 5 = 0.5 goes to 0, 7.5 / 5 = 1.5 goes to 2 and
    // gives 10, 12.5 / 5 = 2.5 also goes to 2 and gives 10. Near a full turn the result is 360,
    // not 0, and both are labelled N.
    const Case cases[] = {{357.6f, 360, "N"}, {2.4f, 0, "N"},   {2.5f, 0, "N"},    {7.5f, 10, "10"},
                          {12.5f, 10, "10"},  {134, 135, "SE"}, {132, 130, "130"}, {316, 315, "315"},
                          {44, 45, "NE"},     {91, 90, "E"},    {181, 180, "S"},   {226, 225, "SW"},
                          {268.6f, 270, "W"}, {4, 5, "5"}};
    for (const Case& c : cases) {
        const int rounded = game::Compass::RoundedHeading(c.heading);
        // The longest label here is three characters and a terminating zero, so eight bytes are
        // enough.
        char label[8];
        game::Compass::HeadingLabel(rounded, label);
        EXPECT_EQ(rounded, c.rounded) << "heading " << c.heading;
        EXPECT_STREQ(label, c.label) << "heading " << c.heading;
    }
    // The same through the player's turn, away from the halves that float turns cannot hit.
    SceneFixture s;
    Hud h(s);
    for (const Case& c : cases) {
        // The exact comparison works because these values have exact float forms and are the same
        // literals as in the table.
        if (c.heading == 2.5f || c.heading == 7.5f || c.heading == 12.5f) continue;
        h.Face(c.heading);
        EXPECT_EQ(h.label->text, c.label) << "facing " << c.heading;
    }
}

TEST(Compass, StripScrollsOneTextureWidthPerTurnAndIgnoresTilt) {
    SceneFixture s;
    Hud h(s);
    // Pixels per degree: the strip's width of 360 over 360 degrees.
    EXPECT_FLOAT_EQ(h.compass->compassUnit, 1.0f);
    h.Face(90);
    EXPECT_EQ(h.label->text, "E");
    // The texture shift is the heading as a share of a full turn: 90 / 360 = 0.25, and for 270 it
    // is 0.75.
    EXPECT_NEAR(h.strip->uvPosition.x, 0.25f, 1e-5f);
    EXPECT_EQ(h.strip->uvPosition.y, 0);
    EXPECT_EQ(h.strip->uvSize.x, 1);
    EXPECT_EQ(h.strip->uvSize.y, 1);
    h.Face(270, 40);  // looking down while facing west: the label reads the flat heading
    EXPECT_EQ(h.label->text, "W");
    EXPECT_NEAR(h.strip->uvPosition.x, 0.75f, 1e-5f);
}

// At one pixel per degree, a mark's position is the target's bearing less the heading, in degrees.
TEST(Compass, PlacesMarkersByBearingRightPositive) {
    SceneFixture s;
    // The first target comes before the compass in the scene: it joins before its first frame.
    Hud h(s, {Target("Ahead", "[0, 0, 10]"), Target("Right", "[10, 0, 10]"), Target("Left", "[-10, 0, 10]"),
              Target("Behind", "[0, 0, -10]")});
    ASSERT_EQ(h.compass->Markers().size(), 4u);
    EXPECT_NEAR(h.MarkerX("Ahead"), 0, 1e-3f);
    // Ten to the right and ten ahead is a bearing of 45 degrees. The target behind could be 180 or
    // -180, and the test settles on the right side.
    EXPECT_NEAR(h.MarkerX("Right"), 45, 1e-3f);
    EXPECT_NEAR(h.MarkerX("Left"), -45, 1e-3f);
    EXPECT_NEAR(h.MarkerX("Behind"), 180, 1e-3f) << "straight behind counts as the right";
    h.Face(90);  // facing +x: the one ahead is now on the left
    EXPECT_NEAR(h.MarkerX("Ahead"), -90, 1e-3f);
    // Bearing 45 less heading 90 gives -45; the target straight ahead goes from 0 to -90 in the
    // same way.
    EXPECT_NEAR(h.MarkerX("Right"), -45, 1e-3f);
    EXPECT_TRUE(s.world.Find("Ahead")->Get<game::ObjectiveMarker>()->image->GetObject().Shown());
}

// Follows the number of marks from 3 to 2 on a death, to 1 when one is hidden, back to 2 when it
// is shown and to 1 after a removal.
TEST(Compass, MarkerLeavesWhenItsCreatureDiesIsRemovedOrHidden) {
    SceneFixture s;
    Hud h(s, {Target("Dies", "[0, 0, 10]"), Target("Removed", "[5, 0, 10]"), Target("Hidden", "[-5, 0, 10]")});
    ASSERT_EQ(h.compass->Markers().size(), 3u);
    Object* dies = s.world.Find("Dies");
    // Fetched while the target is alive, so the check after its death does not depend on the
    // marker still pointing to its image.
    Object* diesImage = &dies->Get<game::ObjectiveMarker>()->image->GetObject();
    // Takes the full health of 100, so this one hit kills.
    dies->Get<game::DinosaursController>()->ApplyDamage(100);
    s.Frames(1);
    EXPECT_EQ(h.compass->Markers().size(), 2u);
    EXPECT_FALSE(diesImage->Shown()) << "a dead target's mark goes from the strip";
    EXPECT_FALSE(dies->Child("MapMark")->ShownSelf()) << "and from the map";
    // The map marks of the others must stay; the death concerns one target.
    EXPECT_TRUE(s.world.Find("Hidden")->Child("MapMark")->ShownSelf());

    Object* hidden = s.world.Find("Hidden");
    hidden->SetShown(false);
    s.Frames(1);
    EXPECT_EQ(h.compass->Markers().size(), 1u);
    hidden->SetShown(true);
    s.Frames(1);
    EXPECT_EQ(h.compass->Markers().size(), 2u) << "shown again, it is back";

    Object* removed = s.world.Find("Removed");
    // A Ref turns false once its object is gone. A plain pointer could not be tested after the
    // removal.
    Ref<Object> removedImage = &removed->Get<game::ObjectiveMarker>()->image->GetObject();
    s.world.Remove(*removed);
    s.Frames(2);
    ASSERT_EQ(h.compass->Markers().size(), 1u);
    // The one left must be the target that was hidden and shown again, which proves that the right
    // mark went.
    EXPECT_EQ(h.compass->Markers()[0]->GetObject().name, "Hidden");
    EXPECT_FALSE(removedImage) << "the image it made goes with it";
}
