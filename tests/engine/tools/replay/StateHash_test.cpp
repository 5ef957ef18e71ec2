/*
 * Checks that hashing a world shows whether and where two runs differ. A hasher fills one
 * StateHashes before a change and one after it; the pair then shows whether the whole state moved
 * and which objects did. The mismatch report takes such a pair, the live world and, if there is
 * one, a text dump of the recorded state. The dump has to be taken before the change, because the
 * world itself holds just the replayed values by the time the report is made.
 */
#include "engine/tools/replay/StateHash.h"

#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "engine/tools/replay/ReplayReport.h"
#include "engine/tools/Dump.h"
#include "game/common/ScoreScript.h"
#include "game/player/HealthScript.h"

using namespace engine;

namespace {

// Deer is a child of Yard, which is why the report calls it Yard/Deer. Sun stands apart, as an
// object that must stay out of the report.
void BuildYard(SceneFixture& s) {
    s.Build(R"({"objects": [
      {"name": "Sun", "components": [{"type": "Light", "intensity": 1.5}]},
      {"name": "Yard", "position": [1, 0, 2], "children": [
        {"name": "Deer", "components": [{"type": "HealthScript"}]}]}]})");
    s.Frames(3);
}

}  // namespace

// A field changed between the recording and the replay: the state hash and that object's hash
// change, nothing else's; the report names the object with its fields, and, given the
// recording's dump, the field with both values.
TEST(StateHash, AChangedFieldIsFoundAndNamed) {
    SceneFixture s;
    BuildYard(s);
    StateHasher hasher;
    StateHashes recorded, again, replayed;
    hasher.Compute(s.world, recorded);
    // No frame runs between the two computations, so the hashes must match. If they did not, a
    // difference found later would prove nothing.
    hasher.Compute(s.world, again);
    EXPECT_EQ(recorded.state, again.state);
    EXPECT_EQ(recorded.objects, again.objects);
    const std::string recordedDump = DumpState(s.world);

    Object* deer = s.world.Find("Deer");
    ASSERT_NE(deer, nullptr);
    deer->Get<game::HealthScript>()->health = 55;
    // Hashed without stepping a frame, so the edited health is the one difference from the
    // recorded state.
    hasher.Compute(s.world, replayed);
    EXPECT_NE(replayed.state, recorded.state);
    // The loop below indexes both lists by the same position, so unequal sizes have to stop the
    // test here.
    ASSERT_EQ(replayed.objects.size(), recorded.objects.size());
    int differing = 0;
    // Each comparison adds 0 or 1. Yard, the parent, must not change along with its child, so the
    // sum is 1.
    for (std::size_t i = 0; i < recorded.objects.size(); ++i) differing += recorded.objects[i] != replayed.objects[i];
    EXPECT_EQ(differing, 1);

    // With an empty dump the report has no recorded values to show, so it gives the object's
    // present fields: health = 55.
    std::string report = DescribeMismatch(s.world, 3, recorded, replayed, "");
    EXPECT_NE(report.find("at frame 3:"), std::string::npos) << report;
    EXPECT_NE(report.find("object Yard/Deer: differs"), std::string::npos) << report;
    EXPECT_NE(report.find("HealthScript.health = 55"), std::string::npos) << report;
    EXPECT_EQ(report.find("object Sun"), std::string::npos) << report;

    // With the dump the report narrows down to the field and shows both values, 100.0 against
    // 55.0.
    report = DescribeMismatch(s.world, 3, recorded, replayed, recordedDump);
    EXPECT_NE(report.find("Yard/Deer: HealthScript.health: recorded 100.0, replayed 55.0"), std::string::npos)
        << report;
    EXPECT_EQ(report.find("Light"), std::string::npos) << report;
}

// Each of what the outcome depends on moves the state hash.
TEST(StateHash, EachPartOfTheStateCounts) {
    struct Case {
        const char* what;
        void (*change)(SceneFixture&);
        // Whether the per-object hashes must move as well. It is false for state that belongs to
        // the world, the preferences or the process and not to an object.
        bool objectsToo;
    };
    // Yard starts at x = 1, where neighbouring floats lie about 1.2e-7 apart, so adding 1e-6
    // really changes the stored value.
    const Case cases[] = {
        {"a position by a hair", [](SceneFixture& s) { s.world.Find("Yard")->localPosition.x += 1e-6f; }, true},
        {"a rotation",
         [](SceneFixture& s) {
             s.world.Find("Yard")->localRotation = Quat::Euler({0, 1, 0});
         },
         true},
        {"hidden", [](SceneFixture& s) { s.world.Find("Sun")->SetShown(false); }, true},
        {"a tag", [](SceneFixture& s) { s.world.Find("Sun")->tag = "Finish"; }, true},
        {"a component switched off",
         [](SceneFixture& s) { s.world.Find("Deer")->Get<game::HealthScript>()->SetEnabled(false); }, true},
        {"a random draw", [](SceneFixture& s) { s.world.Rand().Range(0, 10); }, false},
        {"a preference", [](SceneFixture& s) { s.prefs->SetInt("Moneys", 5); }, false},
        {"a process-wide value", [](SceneFixture&) { game::ScoreScriptDay::scoreValue = 3; }, false},
        {"the time scale", [](SceneFixture& s) { s.world.SetTimeScale(0.5f); }, false},
    };
    for (const Case& c : cases) {
        // A fresh scene for each case keeps one case's edit of the world out of the next one's
        // hashes.
        SceneFixture s;
        BuildYard(s);
        StateHasher hasher;
        StateHashes before, after;
        hasher.Compute(s.world, before);
        c.change(s);
        hasher.Compute(s.world, after);
        EXPECT_NE(before.state, after.state) << c.what;
        // Compares two truths, so a false objectsToo also demands that the object hashes stay
        // exactly as they were.
        EXPECT_EQ(before.objects != after.objects, c.objectsToo) << c.what;
    }
}
