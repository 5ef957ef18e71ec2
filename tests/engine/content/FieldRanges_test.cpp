/*
 * Checks that number fields refuse values outside their range, whether these come from a scene's
 * text or from a script, and that the state dump writes the ranges out. A component's text is
 * wrapped in a scene of one object and built in a fresh fixture, so a refused build leaves nothing
 * behind for the next case.
 */
#include "SceneFixture.h"
#include "engine/physics/Collider.h"
#include "engine/tools/Dump.h"
#include "engine/tools/Script.h"

namespace {

// Joins the component's text in as it is, so it must be a complete JSON object. The refusal
// messages expected below rely on the name A.
std::string WithComponent(const std::string& component) {
    return R"({"objects": [{"name": "A", "components": [)" + component + "]}]}";
}

}  // namespace

// A field's stated range holds for every number it takes: a plain number, each of a vector's,
// each of a list's; its ends are kept or refused as stated.
TEST(FieldRanges, ValuesOutsideTheStatedRangeAreRefusedNamingTheField) {
    struct Case {
        const char* component;
        // Holds only the part from the field on; the loop puts the file and the object in front of
        // it.
        const char* message;
    };
    // The values lie on or past an end. Radius 0 is refused because "above 0" leaves out the end
    // itself, while 180 is one past the 179 that is still allowed. A vector is refused as a whole
    // and printed in full; a list names the entry at fault, here index 2 for -2.
    const Case refused[] = {
        {R"({"type": "SphereCollider", "radius": 0})",
         R"(field "SphereCollider.radius": expected a number above 0, found 0)"},
        {R"({"type": "BoxCollider", "size": [1, -0.5, 1]})",
         R"(field "BoxCollider.size": expected [x, y, z], each above 0, found [1,-0.5,1])"},
        {R"({"type": "MeshCollider", "vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "triangles": [0, 1, -2]})",
         R"(field "MeshCollider.triangles[2]": expected an integer of at least 0, found -2)"},
        {R"({"type": "Camera", "fieldOfView": 180})",
         R"(field "Camera.fieldOfView": expected a number from 1 to 179, found 180)"},
        {R"({"type": "AudioSource", "volume": -0.1})",
         R"(field "AudioSource.volume": expected a number of at least 0, found -0.1)"},
        {R"({"type": "Terrain", "octaves": 9})",
         R"(field "Terrain.octaves": expected an integer from 1 to 8, found 9)"},
        {R"({"type": "Image", "fillAmount": 1.5})",
         R"(field "Image.fillAmount": expected a number from 0 to 1, found 1.5)"},
    };
    for (const Case& c : refused) {
        SceneFixture s;
        std::vector<engine::Object*> roots;
        std::string error;
        EXPECT_FALSE(s.content.BuildFromText(s.world, WithComponent(c.component), "test.json", roots, error))
            << c.component;
        EXPECT_NE(error.find(std::string("test.json: object \"A\": ") + c.message), std::string::npos) << error;
    }
    // Ends that belong to the range are kept: 179, 0 and 1. For the radius, whose end does not
    // belong, 0.001 stands just inside.
    for (const char* kept : {R"({"type": "SphereCollider", "radius": 0.001})",
                             R"({"type": "Camera", "fieldOfView": 179})", R"({"type": "AudioSource", "volume": 0})",
                             R"({"type": "Terrain", "octaves": 1})", R"({"type": "Image", "fillAmount": 1})"}) {
        SceneFixture s;
        std::vector<engine::Object*> roots;
        std::string error;
        EXPECT_TRUE(s.content.BuildFromText(s.world, WithComponent(kept), "test.json", roots, error)) << error;
    }
}

// Scripts write fields as a file would, within the same range; the state dump states the ranges.
TEST(FieldRanges, ScriptsKeepToTheRangeAndTheDumpStatesIt) {
    SceneFixture s;
    s.Build(WithComponent(R"({"type": "SphereCollider", "radius": 2})"));
    engine::Script script;
    std::string error;
    // Parsing succeeds with the bad number, since the range is checked only when the script runs
    // and writes the field.
    ASSERT_TRUE(script.Parse("set SphereCollider.radius -1\n", "t.script", error)) << error;
    engine::Script::Host host{&s.world,
                              SceneFixture::kFrameTime,
                              [&] {
                                  s.world.Frame(SceneFixture::kFrameTime);
                                  return true;
                              },
                              {}};
    EXPECT_FALSE(script.Run(host, error));
    EXPECT_NE(error.find("cannot take -1: above 0"), std::string::npos) << error;
    // Still the 2 from the scene: the refused write neither went through nor was moved to the
    // nearest allowed value.
    EXPECT_FLOAT_EQ(s.world.FindComponent<engine::SphereCollider>()->radius, 2);

    const std::string dump = engine::DumpState(s.world);
    EXPECT_NE(dump.find(R"("SphereCollider.radius": "above 0")"), std::string::npos);
    // The scene never mentions bounciness, so ranges are dumped for fields left at their defaults
    // as well.
    EXPECT_NE(dump.find(R"("SphereCollider.bounciness": "from 0 to 1")"), std::string::npos);
}
