/*
 * Checks two separate amounts of money. MoneyManager keeps a static total backed by the stored
 * Moneys value and shows it on a tagged text, while SaveManager holds the player data money, which
 * MoneyAdd changes by key and writes to playerInfo.dat and MoneyCounter displays. The total's text
 * follows physics steps and the counter's follows frames, so the number of frames run before a
 * check matters.
 */
#include <limits>

#include "SceneFixture.h"
#include "game/common/Nrbf.h"
#include "engine/ui/Ui.h"
#include "game/flow/MoneyManager.h"
#include "game/common/SaveManager.h"

namespace {

using game::MoneyManager;
using game::SaveManager;

// moneyText points at Decoy on purpose, while Total carries the Moneys tag, so the tests can see
// which of the two the manager writes to.
constexpr const char* kMenu = R"({"objects": [
  {"name": "PlayerData", "components": [{"type": "SaveManager"}]},
  {"name": "Economy", "components": [{"type": "MoneyManager", "moneyText": "Canvas/Decoy"}, {"type": "MoneyAdd"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Total", "tag": "Moneys", "components": [{"type": "Text"}]},
    {"name": "Decoy", "components": [{"type": "Text", "text": "untouched"}]},
    {"name": "Counter", "components": [{"type": "Text"}, {"type": "MoneyCounter"}]}]}
]})";

struct Menu {
    explicit Menu(SceneFixture& s) {
        s.Build(kMenu);
        s.Frames(2);  // the first physics step comes in the second frame
        total = s.world.Find("Total")->Get<engine::Text>();
        counter = s.world.Find("Counter")->Get<engine::Text>();
    }
    engine::Text* total;
    engine::Text* counter;
};

// Reads the amount back from disk, so a change made only in memory is noticed. A file that cannot
// be decoded marks the test as failed but still returns the decoded value's money, because the
// ASSERT macros cannot be used in a function that returns a value.
int MoneyInFile(SceneFixture& s) {
    std::string text = ReadText(s.folder / "playerInfo.dat");
    auto decoded = game::DecodePlayerData(std::as_bytes(std::span(text.data(), text.size())));
    EXPECT_TRUE(decoded.ok) << decoded.error;
    return decoded.value.money;
}

}  // namespace

TEST(MoneyManager, ShowsTheStoredTotalOnTheTaggedText) {
    struct Case {
        std::optional<int> stored;
        const char* shown;
    };
    // The sign comes after the dollar sign, so -40 reads $-40. With nothing stored the total is 0.
    for (auto [stored, shown] : {Case{std::nullopt, "MONEY  : $0"}, {250, "MONEY  : $250"}, {-40, "MONEY  : $-40"}}) {
        SceneFixture s;
        if (stored) s.prefs->SetInt("Moneys", *stored);
        Menu m(s);
        EXPECT_EQ(m.total->text, shown);
        EXPECT_EQ(MoneyManager::totalMoneys, stored.value_or(0));
        // The scene's own choice of text is replaced by the tagged one.
        EXPECT_EQ(s.world.Find("Decoy")->Get<engine::Text>()->text, "untouched");
    }
}

TEST(MoneyManager, TheTotalShowsAtTheNextPhysicsStepAndHoldsWhileTimeStops) {
    SceneFixture s;
    Menu m(s);
    MoneyManager::totalMoneys = 75;  // as the shop lowers it
    // Two frames, so that a physics step falls among them; the text does not change before one.
    s.Frames(2);
    EXPECT_EQ(m.total->text, "MONEY  : $75");
    s.world.SetTimeScale(0);
    MoneyManager::totalMoneys = 10;
    SaveManager::instance->money = 30;
    // With time stopped no physics step comes, however many frames run, so the total stays at 75
    // although the static is already 10.
    s.Frames(5);
    EXPECT_EQ(m.total->text, "MONEY  : $75");
    EXPECT_EQ(m.counter->text, "SAVED : $30");  // the counter goes on every frame
}

TEST(MoneyManager, CreditAddsToTheStoredTotalAndSaturates) {
    struct Case {
        int stored;
        int amount;
        int expected;
    };
    const int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    // The last two cases would leave the range of int, which is undefined behaviour for a plain
    // signed addition. The sum has to stop at the limit instead: five below the maximum plus 100
    // gives the maximum.
    for (auto [stored, amount, expected] :
         {Case{0, 100, 100}, {500, -150, 350}, {kMax - 5, 100, kMax}, {kMin, -1, kMin}}) {
        SceneFixture s;
        // Only the stored value is set, not the static total, so the credit must start from the
        // store. No MoneyManager component is needed for it.
        s.prefs->SetInt("Moneys", stored);
        MoneyManager::Credit(s.world, amount);
        EXPECT_EQ(MoneyManager::totalMoneys, expected) << stored << " + " << amount;
        EXPECT_EQ(s.prefs->GetInt("Moneys", 0), expected) << stored << " + " << amount;
    }
}

TEST(MoneyAdd, EAndFChangeThePlayerDataMoneyAndSaveIt) {
    SceneFixture s;
    Menu m(s);
    EXPECT_EQ(m.counter->text, "SAVED : $0");
    // Starting the scene must not create the file; the first key press does.
    EXPECT_FALSE(std::filesystem::exists(s.folder / "playerInfo.dat"));

    s.Tap(engine::Key::F);
    EXPECT_EQ(SaveManager::instance->money, -100);
    EXPECT_EQ(m.counter->text, "SAVED : $-100");
    EXPECT_EQ(MoneyInFile(s), -100);

    // Both in one frame: E only.
    s.world.Module<engine::Input>().SetKey(engine::Key::E, true);
    s.world.Module<engine::Input>().SetKey(engine::Key::F, true);
    s.Frames(1);
    // From -100, E alone gives 0. F alone would give -200, and both together would leave -100.
    EXPECT_EQ(SaveManager::instance->money, 0);
    // Held keys do nothing more.
    s.Frames(3);
    s.world.Module<engine::Input>().SetKey(engine::Key::E, false);
    s.world.Module<engine::Input>().SetKey(engine::Key::F, false);
    // The keys must be seen as released for a frame, so that the tap after it counts as a new
    // press.
    s.Frames(1);
    s.Tap(engine::Key::E);
    EXPECT_EQ(SaveManager::instance->money, 100);
    EXPECT_EQ(m.counter->text, "SAVED : $100");
    EXPECT_EQ(MoneyInFile(s), 100);
    // The two counts stay apart.
    EXPECT_EQ(MoneyManager::totalMoneys, 0);
    // The player data went through -100, 0 and 100 without Moneys ever being written.
    EXPECT_FALSE(s.prefs->HasKey("Moneys"));
}

TEST(MoneyAdd, WithoutALiveStoreTheKeysDoNothing) {
    SceneFixture s;
    // The scene has no SaveManager, so there is no money to change or show: the counter keeps its
    // "?" and no file appears.
    s.Build(R"({"objects": [{"name": "Economy", "components": [{"type": "MoneyAdd"}]},
        {"name": "Counter", "components": [{"type": "Text", "text": "?"}, {"type": "MoneyCounter"}]}]})");
    s.Tap(engine::Key::E);
    EXPECT_EQ(s.world.Find("Counter")->Get<engine::Text>()->text, "?");
    EXPECT_FALSE(std::filesystem::exists(s.folder / "playerInfo.dat"));
}
