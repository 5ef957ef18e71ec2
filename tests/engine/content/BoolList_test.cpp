// Lists of bools as component fields: std::vector<bool> has no addressable entries, so each
// entry is reached through the vector and its index.
#include "SceneFixture.h"
#include "engine/core/Registry.h"
#include "engine/tools/Inspect.h"

namespace {

// The registered type name has to match the "type" written in the scene texts below.
class Switches : public engine::Component {
public:
    static constexpr const char* kType = "TestSwitches";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override { f.Designer("on", on); }
    // These defaults differ from the lists the tests load, so a load that left the field alone
    // would be noticed.
    std::vector<bool> on = {true, false};
};

// The value is pasted into the scene as raw JSON. The type is registered before the build, which
// could not resolve "TestSwitches" otherwise. The returned reference points into the fixture's
// world and must not outlive it.
Switches& Load(SceneFixture& s, const char* value) {
    engine::Registry::Get().Add<Switches>();
    s.Build(std::string(R"({"objects": [{"name": "Panel", "components": [{"type": "TestSwitches", "on": )") + value +
            "}]}]}");
    return *s.world.FindComponent<Switches>();
}

}  // namespace

TEST(BoolList, LoadsFromASceneFileAndRefusesOtherValues) {
    SceneFixture s;
    EXPECT_EQ(Load(s, "[false, true, true]").on, (std::vector<bool>{false, true, true}));

    // Relies on Load above having registered the type. The number 1 is not taken as true, and the
    // message names the entry at fault.
    std::vector<engine::Object*> roots;
    std::string error;
    EXPECT_FALSE(s.content.BuildFromText(
        s.world, R"({"objects": [{"name": "Bad", "components": [{"type": "TestSwitches", "on": [true, 1]}]}]})",
        "bad.json", roots, error));
    EXPECT_NE(error.find("bad.json: object \"Bad\": field \"TestSwitches.on[1]\": expected true or false"),
              std::string::npos)
        << error;
}

TEST(BoolList, EntriesReadAndWriteThroughPaths) {
    SceneFixture s;
    Switches& sw = Load(s, "[false, false]");
    std::string error;
    ASSERT_TRUE(engine::WritePath(s.world, "TestSwitches.on[1]", {true}, error)) << error;
    // Read through the reference, so the write reached the component's own vector.
    EXPECT_EQ(sw.on, (std::vector<bool>{false, true}));
    engine::Value v;
    ASSERT_TRUE(engine::ReadPath(s.world, "TestSwitches.on[1]", v, error)) << error;
    EXPECT_EQ(v.ToString(), "true");
    ASSERT_TRUE(engine::ReadPath(s.world, "TestSwitches.on.count", v, error)) << error;
    EXPECT_EQ(v.ToString(), "2");
}
