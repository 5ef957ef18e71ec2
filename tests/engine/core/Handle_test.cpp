/*
 * Checks what references read once their target is removed, and how operations are called by name.
 * A reference has to turn empty at the end of the frame that removes its target and stay so, and
 * the game and tool code holding it must keep working. The last test covers clip events, which
 * find a component's operation by its name.
 */
#include "SceneFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/Calls.h"
#include "engine/tools/Dump.h"
#include "engine/tools/Inspect.h"
#include "engine/ui/Ui.h"
#include "game/common/SaveManager.h"
#include "game/player/HealthScript.h"

namespace {

// Counts the calls that reach it.
class Counter : public engine::Component {
public:
    static constexpr const char* kType = "Counter";
    std::string_view TypeName() const override { return kType; }
    // Makes Count callable by name. The clip events and InvokeOn below find it only through this.
    void Describe(engine::Fields& f) override { f.Operation("Count", &Counter::Count); }
    void Count() { ++count; }
    int count = 0;
};

}  // namespace

TEST(Ref, ReadsEmptyOnceItsTargetIsRemovedAndNeverAliasesAReusedSlot) {
    SceneFixture s;
    auto& counter = s.Make<Counter>("Target");
    engine::Ref<engine::Object> object = &counter.GetObject();
    engine::Ref<Counter> component = &counter;
    engine::Ref<engine::Component> base = component;
    EXPECT_EQ(base.get(), &counter);

    s.world.Remove(counter.GetObject());
    EXPECT_EQ(object.get(), &counter.GetObject()) << "removal takes effect at the end of the frame";
    s.Frames(1);
    EXPECT_EQ(object, nullptr);
    EXPECT_FALSE(component);
    EXPECT_FALSE(base);
    // Assigned stays true after the target has gone, so it cannot stand in for a null check.
    EXPECT_TRUE(object.Assigned());

    // New objects take the freed slots with a new generation.
    for (int i = 0; i < 8; ++i) s.Make<Counter>("New");
    EXPECT_EQ(object.get(), nullptr);
    EXPECT_EQ(component.get(), nullptr);
}

TEST(Ref, ReferencesToRemovedObjectsReadAsNotSetEverywhere) {
    SceneFixture s;
    s.Build(R"({"objects": [
      {"name": "Player", "tag": "Player", "components": [
        {"type": "HealthScript", "deathScreen": "Canvas/Death", "UIScreen": "Canvas/Hud", "hurtScreen": "Canvas/Hurt"}]},
      {"name": "Store", "components": [{"type": "SaveManager"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Death", "shown": false},
        {"name": "Hud"},
        {"name": "Hurt", "components": [{"type": "UiRect"}, {"type": "Image"}]},
        {"name": "Panel", "components": [{"type": "UiRect"}, {"type": "Group"}]},
        {"name": "Button", "components": [{"type": "UiRect"}, {"type": "Image"},
          {"type": "Button", "onClick": [{"target": "Canvas/Panel", "type": "Group", "call": "Hide"}]}]}]}
    ]})");
    s.Frames(1);
    auto* health = s.world.FindComponent<game::HealthScript>();
    auto* button = s.world.FindComponent<engine::Button>();
    // The references must be set at this point, or the checks for empty ones after the removal
    // would prove nothing.
    ASSERT_TRUE(health && button && game::SaveManager::instance);
    ASSERT_TRUE(health->deathScreen && health->UIScreen && health->hurtScreen);

    engine::Object* canvas = s.world.Find("Canvas");
    // Only the children referred to are removed. Canvas and Button stay, because the button is
    // clicked afterwards.
    for (const char* child : {"Death", "Hud", "Hurt", "Panel"}) s.world.Remove(*canvas->Child(child));
    s.world.Remove(*s.world.Find("Store"));
    s.Frames(1);

    EXPECT_FALSE(health->deathScreen);
    EXPECT_FALSE(health->UIScreen);
    EXPECT_FALSE(health->hurtScreen);
    EXPECT_FALSE(game::SaveManager::instance);
    EXPECT_FALSE(button->onClick[0].target);
    EXPECT_FALSE(button->onClick[0].component);

    // The dump, the death sequence, the operations and the button all run on empty references.
    std::string dump = engine::DumpState(s.world);
    EXPECT_NE(dump.find("\"deathScreen\": null"), std::string::npos);
    health->ApplyDamage(200);
    s.Seconds(1.5);
    button->Click();
    // Invoke reports that nothing was called, while the click before it simply has no effect.
    EXPECT_FALSE(engine::Invoke(button->onClick[0]));
    std::string error;
    engine::Value value;
    // A reference gone empty is still a readable value, printed as null, so reading it is no
    // error.
    ASSERT_TRUE(engine::ReadPath(s.world, "HealthScript.deathScreen", value, error)) << error;
    EXPECT_EQ(value.ToString(), "null");
}

TEST(Ref, ClipEventsAreBoundOnceBeforeTheFirstFrame) {
    SceneFixture s;
    engine::Object& dino = s.Object("Dino");
    auto& animator = dino.Add<engine::Animator>();
    animator.states = {{"Walk", 0.5f, 1, true, {{0.1f, "Count"}, {0.3f, "Count"}}}};
    // Called by hand because the states were filled in after Add, which had already run this hook.
    // Counter is added only afterwards, so events bound here for good would miss it.
    animator.OnCreate();
    auto& counter = dino.Add<Counter>();
    s.Seconds(1);
    // The clip of half a second repeats, so one second plays it twice: 2 rounds of 2 events make 4
    // calls.
    EXPECT_EQ(counter.count, 4);
    // Still a single call after two rounds; binding again in each round would have made the list
    // grow.
    EXPECT_EQ(animator.states[0].events[0].calls.size(), 1u);

    // Events reach every component that has the operation, none that lacks it.
    engine::Object& other = s.Object("Other");
    other.Add<Counter>();
    EXPECT_FALSE(engine::InvokeOn(other, "Missing", {}));
    EXPECT_TRUE(engine::InvokeOn(other, "Count", {}));
    EXPECT_EQ(other.Get<Counter>()->count, 1);
}
