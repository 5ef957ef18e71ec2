/*
 * Checks that objects made from a template are separate copies whose inner references lead to
 * their own parts. Both tests write the template and a build list into a temporary folder before
 * the fixture opens it. The first loads the template by hand and makes three copies; the second
 * lets a scene's text place two and refers into one of them from outside.
 */
#include "SceneFixture.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Ui.h"
#include "game/player/HealthScript.h"

namespace {

// A template whose fields refer inside it: a health script showing its own screen, a button
// calling a group of its own.
constexpr const char* kCrate = R"({"name": "Crate", "tag": "Enemy", "layer": 3, "position": [1, 2, 3], "components": [
  {"type": "HealthScript", "health": 40, "deathScreen": "Crate/Screen", "hurtScreen": "Crate/Screen"},
  {"type": "AudioSource", "enabled": false, "volume": 0.25}],
 "children": [
  {"name": "Screen", "shown": false, "components": [{"type": "UiRect"}, {"type": "Image"}, {"type": "Group"}]},
  {"name": "Lid", "components": [{"type": "UiRect"},
    {"type": "Button", "onClick": [{"target": "Crate/Screen", "type": "Group", "call": "Show"}]}]}]})";

}  // namespace

TEST(Copy, CopiesComeFromThePrototypeAndReferToThemselves) {
    TempDir dir;
    WriteText(dir.Path() / "build.json", R"({"scenes": ["Empty"]})");
    WriteText(dir.Path() / "templates/Crate.json", kCrate);
    SceneFixture s(dir.Path());
    engine::TemplateRef tpl;
    std::string error;
    ASSERT_TRUE(s.content.LoadTemplate("templates/Crate.json", tpl, error)) << error;
    // Copies never read the file again.
    std::filesystem::remove(dir.Path() / "templates/Crate.json");

    // The position given here replaces the template's own [1, 2, 3], so b ends up at x = 20.
    engine::Object* a = s.world.Instantiate(tpl, {10, 0, 0}, engine::Quat());
    engine::Object* b = s.world.Instantiate(tpl, {20, 0, 0}, engine::Quat());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->tag, "Enemy");
    EXPECT_EQ(a->layer, 3);
    EXPECT_EQ(b->Position().x, 20);
    EXPECT_FALSE(a->Child("Screen")->ShownSelf());
    EXPECT_FALSE(a->Get<engine::AudioSource>()->Enabled());
    EXPECT_FLOAT_EQ(a->Get<engine::AudioSource>()->volume, 0.25f);

    auto* ha = a->Get<game::HealthScript>();
    auto* hb = b->Get<game::HealthScript>();
    // Both copies have a child named Screen, so a search of the whole world by name would give a
    // and b the same one. The path has to be followed inside each copy.
    EXPECT_EQ(ha->deathScreen.get(), a->Child("Screen"));
    EXPECT_EQ(hb->deathScreen.get(), b->Child("Screen"));
    // The same path as deathScreen, but this field refers to an Image: it takes that component of
    // the object, not the object itself.
    EXPECT_EQ(ha->hurtScreen.get(), a->Child("Screen")->Get<engine::Image>());

    // A copy's button calls its own copy's group.
    auto* button = b->Child("Lid")->Get<engine::Button>();
    button->Click();
    EXPECT_TRUE(b->Child("Screen")->ShownSelf());
    EXPECT_FALSE(a->Child("Screen")->ShownSelf());

    // Changing a copy changes neither the prototype nor later copies.
    ha->health = 5;
    engine::Object* c = s.world.Instantiate(tpl, {}, engine::Quat());
    EXPECT_EQ(c->Get<game::HealthScript>()->health, 40);
}

TEST(Copy, ATemplateInsideASceneIsCopiedFromItsPrototype) {
    TempDir dir;
    WriteText(dir.Path() / "build.json", R"({"scenes": ["Empty"]})");
    WriteText(dir.Path() / "templates/Crate.json", kCrate);
    SceneFixture s(dir.Path());
    // A name beside "template" replaces the one in the file, which is why the copies are found as
    // First and Second, not Crate.
    s.Build(R"({"objects": [{"name": "Yard", "children": [
      {"template": "templates/Crate.json", "name": "First", "position": [5, 0, 0]},
      {"template": "templates/Crate.json", "name": "Second"}]},
      {"name": "Watcher", "components": [{"type": "HealthScript", "deathScreen": "Yard/Second/Screen"}]}]})");
    engine::Object* yard = s.world.Find("Yard");
    ASSERT_TRUE(yard);
    ASSERT_TRUE(yard->Child("First") && yard->Child("Second"));
    EXPECT_EQ(yard->Child("First")->Position().x, 5);
    auto* watcher = s.world.Find("Watcher")->Get<game::HealthScript>();
    EXPECT_EQ(watcher->deathScreen.get(), yard->Child("Second")->Child("Screen"));
    auto* first = yard->Child("First")->Get<game::HealthScript>();
    // The template's path begins with Crate, and no object here has that name any more. It must
    // still lead to the copy's own Screen.
    EXPECT_EQ(first->deathScreen.get(), yard->Child("First")->Child("Screen"));
}
