#include <string>

#include "SceneFixture.h"
#include "game/weapons/AttackScript.h"
#include "game/player/HealthScript.h"

namespace {

using game::AttackScript;
using game::HealthScript;

// A target: a unit sphere collider with a HealthScript, on `layer`, at x.
std::string Target(const char* name, float x, int layer = 0, const char* tag = "Enemy") {
    return std::string(R"({"name": ")") + name + R"(", "tag": ")" + tag + R"(", "layer": )" + std::to_string(layer) +
           R"(, "position": [)" + std::to_string(x) + R"(, 0, 0], "components": [
             {"type": "SphereCollider", "radius": 0.5}, {"type": "HealthScript"}]})";
}

// The volume at the origin, shown or not, with its fields.
std::string Volume(bool shown, const std::string& fields = "") {
    return std::string(R"({"name": "Attack Point", "shown": )") + (shown ? "true" : "false") +
           R"(, "components": [{"type": "AttackScript")" + fields + "}]}";
}

std::string Scene(std::initializer_list<std::string> objects) {
    std::string s = R"({"objects": [)";
    const char* comma = "";
    for (auto& o : objects) {
        s += comma + o;
        comma = ", ";
    }
    return s + "]}";
}

float Health(SceneFixture& s, const char* name) { return s.world.Find(name)->Get<HealthScript>()->health; }
// Found hidden too: a hit hides it.
engine::Object& VolumeObject(SceneFixture& s) { return s.world.FindComponent<AttackScript>(true)->GetObject(); }

}  // namespace

TEST(AttackScript, TheFirstColliderReportedTakesTheBlowOncePerActivation) {
    SceneFixture s;
    s.Build(Scene({Target("First", 0.3f), Target("Second", -0.8f), Volume(false, R"(, "damage": 7)")}));
    s.Frames(2);  // the colliders are in the world
    VolumeObject(s).SetShown(true);
    s.Frames(1);  // switched on inside the first: the blow lands in its first frame
    EXPECT_FLOAT_EQ(Health(s, "First"), 93);
    EXPECT_FLOAT_EQ(Health(s, "Second"), 100);
    EXPECT_FALSE(VolumeObject(s).ShownSelf()) << "hidden by its own hit";
    s.Frames(3);
    EXPECT_FLOAT_EQ(Health(s, "First"), 93) << "once per activation";
    // The next blow of the clip.
    VolumeObject(s).SetShown(true);
    s.Frames(1);
    EXPECT_FLOAT_EQ(Health(s, "First"), 86);
    EXPECT_FLOAT_EQ(Health(s, "Second"), 100);
}

TEST(AttackScript, OnlyWhatIsWithinTheRadiusOnTheMaskedLayersIsInReach) {
    struct Case {
        float x;
        int layer;
        const char* fields;
        bool hits;
        const char* what;
    };
    const Case cases[] = {
        {1.4f, 0, "", true, "default radius 1 reaches a sphere of 0.5 at 1.4"},
        {1.6f, 0, "", false, "out of reach"},
        {1.6f, 0, R"(, "radius": 1.2)", true, "a wider radius"},
        {1.0f, 8, R"(, "layerMask": 256)", true, "its layer in the mask"},
        {1.0f, 8, R"(, "layerMask": -257)", false, "every layer but its own"},
    };
    for (const Case& c : cases) {
        SceneFixture s;
        s.Build(Scene({Target("Target", c.x, c.layer), Volume(true, c.fields)}));
        s.Seconds(1);
        EXPECT_FLOAT_EQ(Health(s, "Target"), c.hits ? 98 : 100) << c.what;
        // With nothing in reach the volume stays on, until its clip switches it off.
        EXPECT_EQ(VolumeObject(s).ShownSelf(), !c.hits) << c.what;
    }
}

TEST(AttackScript, APlayerNoLongerAliveTakesNothingButTheVolumeStillHides) {
    SceneFixture s;
    s.Build(Scene({Target("PLAYER", 0.5f, 0, "Player"), Volume(false)}));
    s.Frames(2);
    HealthScript::playerIsAlive = false;  // dead, or the level cleared
    VolumeObject(s).SetShown(true);
    s.Frames(1);
    EXPECT_FLOAT_EQ(Health(s, "PLAYER"), 100);
    EXPECT_FALSE(VolumeObject(s).ShownSelf());
}

TEST(AttackScript, AColliderWithoutHealthOnItsOwnObjectSpendsTheBlow) {
    SceneFixture s;
    // The health sits on the parent of the collider that is reached: not looked for there.
    s.Build(Scene({R"({"name": "Body", "components": [{"type": "HealthScript"}], "children": [
        {"name": "Leg", "position": [0.5, 0, 0], "components": [{"type": "SphereCollider", "radius": 0.5}]}]})",
                   Volume(true)}));
    s.Frames(2);
    EXPECT_FLOAT_EQ(Health(s, "Body"), 100);
    EXPECT_FALSE(VolumeObject(s).ShownSelf());
}
