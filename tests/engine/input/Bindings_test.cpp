/*
 * Feeds JSON text, single rebinds and stored preferences to the key bindings and checks which
 * sources each action ends up with. Parse takes a whole file or refuses it and leaves the object
 * as it was, while Rebind and Unbind change one slot of one action. Save writes the slots as
 * integers under keys such as "Bind.fire", and Load on another object reads them back. Clashes are
 * judged within one context, play or menu, so one key may serve both.
 */
#include "engine/input/Bindings.h"

#include <gtest/gtest.h>

#include <string>

#include "TestFiles.h"
#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"

using engine::Action;
using engine::Bindings;

namespace {

// Gives a copy of the sources in slot order, or an empty list when List() has no entry for the
// action. Callers that take front() therefore need an action known to have a binding.
std::vector<std::string> SourcesOf(const Bindings& b, Action a) {
    for (const auto& e : b.List())
        if (e.action == a) return e.sources;
    return {};
}

}  // namespace

TEST(Bindings, ABadFileIsRefusedNamingTheLine) {
    struct Case {
        const char* what;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"syntax", "{\"play\": {\n\"fire\": [\"R\"\n}}", "input.json:3:"},
        {"unknown context", "{\n\"game\": {}}", "input.json:2: unknown context \"game\""},
        {"unknown action", "{\"play\": {\n\"fire\": [\"R\"],\n\"shoot\": [\"T\"]}}",
         "input.json:3: unknown action \"shoot\" in play"},
        {"action of the other context", "{\"play\": {\n\"up\": [\"W\"]}}",
         "input.json:2: unknown action \"up\" in play"},
        {"unknown key", "{\"play\": {\n\"fire\": [\"Mouse7\"]}}", "input.json:2: \"Mouse7\" of fire is no key"},
        {"unknown pad button", "{\"play\": {\"jump\": [\"Space\",\n\"Pad Z\"]}}", "input.json:2: \"Pad Z\" of jump"},
        {"a key in two actions", "{\"play\": {\"reload\": [\"R\"],\n\n\"melee\": [\"R\"]}}",
         "input.json:3: R is already bound to reload (R) in play"},
        {"a key twice in one action", "{\"menu\": {\"press\": [\"Return\",\n\"Return\"]}}",
         "input.json:2: Return is already bound to press"},
        {"a key of the four keys", "{\"play\": {\"move\": [\"W/A/S/D\"],\n\"crouch\": [\"S\"]}}",
         "input.json:2: S is already bound to move (W/A/S/D)"},
        {"a stick and its direction",
         "{\"menu\": {\"up\": [\"Pad LeftStickUp\"], \"down\": [\"Pad LeftStickDown\"],\n"
         "\"left\": [\"Pad LeftStickUp\"]}}",
         "input.json:2: Pad LeftStickUp is already bound to up"},
        {"a key given twice", "{\"play\": {\"fire\": [\"R\"],\n\"fire\": [\"T\"]}}",
         "input.json:2: \"fire\" is given twice"},
        {"four keys on a button", "{\"play\": {\"fire\": [\n\"W/A/S/D\"]}}",
         "input.json:2: \"W/A/S/D\" of fire is no button"},
        {"a button on move", "{\"play\": {\"move\": [\"Mouse\"]}}", "input.json:1: \"Mouse\" of move is no direction"},
        {"a number", "{\"play\": {\"fire\": [\n3]}}", "input.json:2: a binding of fire is a name, not a number"},
        {"not a list", "{\"play\": {\"fire\": \"R\"}}", "input.json:1: the bindings of fire are a list of names"},
    };
    for (const Case& c : cases) {
        Bindings b;
        std::string error;
        // T is not the default of fire, so a Parse that reset the object or applied the part
        // before the error would show. In the "unknown action" case, for example, a valid "fire":
        // ["R"] comes before the bad line.
        ASSERT_TRUE(b.Rebind(Action::Fire, 0, "T", error));  // something to keep
        EXPECT_FALSE(Bindings::Parse(c.text, "input.json", b, error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(SourcesOf(b, Action::Fire).front(), "T") << c.what << ": a refused file changes nothing";
    }
}

// A file can be well formed and still be refused: it needs a play context with at least one
// binding for move and one for look. These messages carry no line number, since what they name is
// not in the text.
TEST(Bindings, AFileThatLeavesThePlayerStuckIsRefusedNamingWhatIsMissing) {
    struct Case {
        const char* what;
        const char* text;
        const char* message;
    };
    // With every list empty only move is expected in the message, so it is checked before look.
    // The menu context alone does not satisfy the check.
    const Case cases[] = {
        {"no play context", R"({"menu": {"press": ["Return"]}})", "input.json: no \"play\" context"},
        {"nothing at all", "{}", "input.json: no \"play\" context"},
        {"every list empty", R"({"play": {"move": [], "look": [], "fire": []}, "menu": {"press": []}})",
         "input.json: \"move\" of \"play\" has no binding: the player could not move"},
        {"no look", R"({"play": {"move": ["W/A/S/D"], "fire": ["Mouse0"]}})",
         "input.json: \"look\" of \"play\" has no binding: the player could not look around"},
    };
    for (const Case& c : cases) {
        Bindings b;
        std::string error;
        ASSERT_TRUE(b.Rebind(Action::Fire, 0, "T", error));  // something to keep
        EXPECT_FALSE(Bindings::Parse(c.text, "input.json", b, error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(SourcesOf(b, Action::Fire).front(), "T") << c.what << ": a refused file changes nothing";
    }
}

// The defaults exist twice, in the content file and in code. A change to one has to be made in the
// other, or this fails for the action concerned.
TEST(Bindings, TheShippedFileIsTheBuiltInBindings) {
    const std::string text = ReadText(std::filesystem::path(SAURIA_CONTENT_DIR) / "input.json");
    Bindings file;
    std::string error;
    ASSERT_TRUE(Bindings::Parse(text, "input.json", file, error)) << error;
    const Bindings builtIn;
    // The cast covers every action only while their values run from 0 to kActionCount - 1 without
    // gaps. The lists are compared in order, so swapped slots count as a difference.
    for (std::size_t i = 0; i < engine::kActionCount; ++i)
        EXPECT_EQ(SourcesOf(file, Action(i)), SourcesOf(builtIn, Action(i))) << engine::ActionName(Action(i));
    // The same key in the two contexts is fine: Escape pauses in play and goes back in menus.
    EXPECT_EQ(SourcesOf(file, Action::Pause).front(), "Escape");
    EXPECT_EQ(SourcesOf(file, Action::Back).front(), "Escape");
}

TEST(Bindings, EverySourceNameReadsBack) {
    // Each name makes two round trips, through its text and through the integer code. The second
    // matters for Load, which has only the code to rebuild a source from.
    for (const char* name :
         {"R", "Left Shift", "Mouse0", "Mouse2", "Mouse", "W/A/S/D", "Up/Left/Down/Right", "Pad A", "Pad DpadLeft",
          "Pad LeftStickPress", "Pad RightTrigger", "Pad LeftStick", "Pad RightStickDown"}) {
        engine::Source s, back;
        ASSERT_TRUE(engine::ParseSource(name, s)) << name;
        EXPECT_EQ(engine::SourceName(s), name);
        ASSERT_TRUE(engine::SourceFromCode(engine::SourceCode(s), back)) << name;
        EXPECT_EQ(back, s) << name;
    }
    // Names must match exactly, including case, and a direction made of keys takes four of them:
    // three or five are refused.
    for (const char* bad :
         {"", "Mouse3", "W/A/S", "W/A/S/D/E", "Pad", "Pad LeftStickSideways", "Pad MiddleTrigger", "left shift"}) {
        engine::Source s;
        EXPECT_FALSE(engine::ParseSource(bad, s)) << bad;
    }
}

TEST(Bindings, RebindRefusesAClashAndTheStoreKeepsTheChoice) {
    TempDir dir;
    engine::Preferences prefs(dir.Path() / "prefs.txt");
    prefs.Open();
    Bindings b;
    std::string error;
    // R is reload's by default, and reload is in the same context as fire, so the call fails and
    // must name the holder.
    EXPECT_FALSE(b.Rebind(Action::Fire, 0, "R", error));
    EXPECT_NE(error.find("already bound to reload"), std::string::npos) << error;
    EXPECT_FALSE(b.Rebind(Action::Fire, 0, "Pad LeftStick", error)) << "a stick is no button";
    EXPECT_FALSE(b.Rebind(Action::Fire, 9, "T", error)) << "no such slot";
    EXPECT_TRUE(b.Rebind(Action::Fire, 0, "Mouse0", error)) << "its own binding again: " << error;
    EXPECT_TRUE(b.Rebind(Action::Up, 1, "R", error)) << "R plays reload; in menus it is free: " << error;
    ASSERT_TRUE(b.Rebind(Action::Fire, 0, "T", error)) << error;
    // Fire starts with three sources, so slot 3 is one past the last and appends. Slot 9 above
    // would leave a gap and is refused.
    ASSERT_TRUE(b.Rebind(Action::Fire, 3, "Pad Guide", error)) << error;
    // Removing slot 0 closes the gap: the pad button that followed it is the only source left, as
    // the reloaded list shows below.
    ASSERT_TRUE(b.Unbind(Action::Interact, 0));
    b.Save(prefs);
    // The key without an index holds the number of sources, here the three defaults plus the
    // appended one. The fallback of -1 tells a missing key from a stored count.
    EXPECT_EQ(prefs.GetInt("Bind.fire", -1), 4);

    // A second store on the same path sees only what has reached the file, and prefs is still open
    // at this point. Save must therefore not leave the values waiting for it to close.
    engine::Preferences reread(dir.Path() / "prefs.txt");
    reread.Open();
    Bindings loaded;
    loaded.Load(reread);
    EXPECT_EQ(SourcesOf(loaded, Action::Fire),
              (std::vector<std::string>{"T", "Left Ctrl", "Pad RightTrigger", "Pad Guide"}));
    EXPECT_EQ(SourcesOf(loaded, Action::Interact), (std::vector<std::string>{"Pad LeftShoulder"}));
    loaded.ResetToDefaults();
    EXPECT_EQ(SourcesOf(loaded, Action::Fire), SourcesOf(Bindings{}, Action::Fire));
}

// Load must not trust what the store holds: a bad entry leaves the action with its default sources
// and logs a line naming the action, instead of ending up empty or half filled.
TEST(Bindings, DamagedStoredBindingsKeepTheirOwn) {
    struct Case {
        const char* what;
        int count;
        int code;
    };
    engine::Source r;
    ASSERT_TRUE(engine::ParseSource("R", r));
    // Only code 0 is written in each case, so a count of 2 asks for a "Bind.fire.1" that does not
    // exist. The clash uses a valid code, but R already belongs to reload.
    for (auto c :
         {Case{"a code of nothing", 1, 0x7fffffff}, Case{"a negative count", -1, 0},
          Case{"a count past the stored codes", 2, int(0x10000000)}, Case{"a clash", 1, engine::SourceCode(r)}}) {
        TempDir dir;
        engine::Preferences prefs(dir.Path() / "prefs.txt");
        prefs.Open();
        prefs.SetInt("Bind.fire", c.count);
        prefs.SetInt("Bind.fire.0", c.code);
        // The log is shared by the whole process, so it is emptied to make sure the last line
        // comes from this Load and not from an earlier case.
        engine::ClearLog();
        Bindings b;
        b.Load(prefs);
        EXPECT_EQ(SourcesOf(b, Action::Fire), SourcesOf(Bindings{}, Action::Fire)) << c.what;
        ASSERT_FALSE(engine::LoggedLines().empty()) << c.what;
        EXPECT_NE(engine::LoggedLines().back().find("fire"), std::string::npos) << c.what;
    }
}
