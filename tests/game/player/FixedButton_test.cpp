/*
 * Checks an on-screen button that a keyboard key or mouse button can hold as well as a finger.
 * KeyedButton builds one such button, Hold works its key or mouse button by name, and the tests
 * read the Pressed flag after a frame. A consumer may clear that flag itself, and only a new press
 * may set it again.
 */
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "game/player/FixedButton.h"

using engine::Input;
using engine::Key;

namespace {

// A button in the middle of the screen, held by a key too.
struct KeyedButton {
    // The key name is pasted into the scene text, so it must not contain characters that JSON
    // would need escaped. One frame runs before the test sends any input.
    explicit KeyedButton(SceneFixture& s, const std::string& key) {
        s.Build(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Fire", "components": [{"type": "UiRect"}, {"type": "Image"},
              {"type": "FixedButton", "key": ")" +
                key + R"("}]}]}]})");
        button = s.world.Find("Fire")->Get<game::FixedButton>();
        s.Frames(1);
    }
    game::FixedButton* button;
};

// Holds the key or mouse button named `key` down or up.
void Hold(Input& in, const std::string& key, bool down) {
    // The last character is the button number, so "Mouse1" gives '1' - '0' = 1. This works for
    // single digits only.
    if (key.rfind("Mouse", 0) == 0) in.SetMouseButton(key.back() - '0', down);
    else in.SetKey(engine::KeyFromName(key), down);
}

}  // namespace

TEST(FixedButton, AKeyHoldsItOncePerPressLikeATouch) {
    for (const std::string key : {"R", "Left Shift", "Mouse0", "Mouse1", "Mouse2"}) {
        SceneFixture s;
        KeyedButton b(s, key);
        Input& in = s.world.Module<engine::Input>();
        Hold(in, key, true);
        s.Frames(1);
        EXPECT_TRUE(b.button->Pressed) << key;
        s.Frames(5);
        EXPECT_TRUE(b.button->Pressed) << key << ": held";
        b.button->Pressed = false;  // a consumer acts once
        s.Frames(5);
        EXPECT_FALSE(b.button->Pressed) << key << ": the same press does not set it again";
        Hold(in, key, false);
        s.Frames(1);
        // The frame between release and press matters: without it the button would see the key
        // down throughout and no new press.
        Hold(in, key, true);
        s.Frames(1);
        EXPECT_TRUE(b.button->Pressed) << key << ": a new press";
        Hold(in, key, false);
        s.Frames(1);
        EXPECT_FALSE(b.button->Pressed) << key << ": released";
    }
}

TEST(FixedButton, AKeyPressesOnlyAButtonOnShow) {
    SceneFixture s;
    KeyedButton b(s, "Space");
    Input& in = s.world.Module<engine::Input>();
    engine::Object& fire = b.button->GetObject();
    // The key goes down while the button is hidden. Showing the button must not turn a key that is
    // already held into a press.
    fire.SetShown(false);
    in.SetKey(Key::Space, true);
    s.Frames(2);
    EXPECT_FALSE(b.button->Pressed) << "hidden";
    fire.SetShown(true);
    s.Frames(2);
    EXPECT_FALSE(b.button->Pressed) << "shown while the key was already down: waits for a new press";

    in.SetKey(Key::Space, false);
    s.Frames(1);
    in.SetKey(Key::Space, true);
    s.Frames(1);
    ASSERT_TRUE(b.button->Pressed);
    fire.SetShown(false);
    // Checked without running a frame: hiding has to clear the flag at once, even though the key
    // is still down.
    EXPECT_FALSE(b.button->Pressed) << "hiding lets go of the key";
    fire.SetShown(true);
    s.Frames(2);
    EXPECT_FALSE(b.button->Pressed);
}

// The key and a touch hold it together: it stays pressed until both have let go.
TEST(FixedButton, AKeyAndATouchHoldItTogether) {
    SceneFixture s;
    KeyedButton b(s, "R");
    Input& in = s.world.Module<engine::Input>();
    // The finger comes first and leaves first, so the flag must survive one holder's release and
    // fall only with the last.
    in.TouchDown(0, {640, 360});
    s.Frames(1);
    in.SetKey(Key::R, true);
    s.Frames(1);
    in.TouchUp(0);
    s.Frames(1);
    EXPECT_TRUE(b.button->Pressed) << "the key still holds it";
    in.SetKey(Key::R, false);
    s.Frames(1);
    EXPECT_FALSE(b.button->Pressed);
}

TEST(FixedButton, AnUnknownKeyNameIsRefusedWithTheScene) {
    // Names must match exactly: a mouse button beyond 2, a lower-case letter and a Shift without
    // its side are all refused.
    for (const char* key : {"Mouse3", "r", "Shift"}) {
        SceneFixture s;
        std::vector<engine::Object*> roots;
        std::string error;
        const std::string text = R"({"objects": [{"name": "Fire", "components": [{"type": "FixedButton", "key": ")" +
                                 std::string(key) + R"("}]}]})";
        EXPECT_FALSE(s.content.BuildFromText(s.world, text, "hud.json", roots, error)) << key;
        // The message has to name both the setting and the object, so that the entry can be found
        // in a large scene.
        EXPECT_NE(error.find("key"), std::string::npos) << error;
        EXPECT_NE(error.find("Fire"), std::string::npos) << error;
    }
}
