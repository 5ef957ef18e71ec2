// The dinosaurs' controller files on dinosaurs with every companion, put together from their part
// meshes as tests/data/anim/creatures.json does: their clip events reach the real operations.
#include <nlohmann/json.hpp>

#include "DinoScenes.h"
#include "game/creatures/CreatureAnimator.h"

using namespace dino_test;

namespace {

// A patrolling dinosaur of kind `kind` named "Dino", with footsteps on the voice and on their own.
std::string Dinosaur(const std::string& kind) {
    std::string text = Dino("Dino", {0, 0, 0});
    const std::size_t from = text.find(R"({"type": "Animator")");
    const std::size_t to = text.find(R"({"type": "DinosaursAnimator"})");
    text.replace(from, to - from, R"({"type": "Animator", "controller": "animations/)" + kind + R"(.json"},
      {"type": "DinosaursFootsteps", "footsounds": ["footstep2"]}, )");
    auto creatures = nlohmann::json::parse(
        ReadText(std::filesystem::path(SAURIA_TEST_DATA_DIR) / "anim" / "creatures.json"));
    for (auto& c : creatures["objects"])
        if (c["name"] == kind) {
            const std::string children = R"("children": [)";
            text.insert(text.find(children) + children.size(), c["children"][0].dump() + ", ");
        }
    return text;
}

}  // namespace

TEST(DinosaurControllers, StepOnBothSourcesAndFallOnTheSideWhenKilled) {
    for (const char* kind : {"raptor", "trex", "triceratops", "stegosaurus"}) {
        SceneFixture s;
        Level level(s, Dinosaur(kind));
        engine::Animator& anim = level.Anim();
        ASSERT_TRUE(anim.controller) << kind;
        anim.SetBool("Walk", true);  // as a patrol that is under way
        s.Seconds(3);
        EXPECT_EQ(anim.state, "Walk") << kind;
        EXPECT_GT(s.Played("footstep1"), 0) << kind << ": Play_FootstepsSound on the voice";
        EXPECT_GT(s.Played("footstep2"), 0) << kind << ": footstep on the footstep component";

        level.Dino().ApplyDamage(1000);
        s.Seconds(1.5);
        EXPECT_EQ(anim.state, "Dead") << kind;
        const engine::Vec3 up = engine::FindPart(anim.GetObject(), "Body")->localRotation * engine::Vec3::Up();
        EXPECT_LT(std::fabs(up.y), 0.05f) << kind << ": on its side";
    }
}
