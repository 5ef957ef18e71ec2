/*
 * Kills deer and buys ammunition in a fixture world, then reads the results back from the saved
 * files and through a second World opened on the same data folder. A kill travels from
 * ApplyDamage, with any zone given to ReportHitZone beforehand, into the TrophyRoom module and its
 * file; bought rounds go through GearLocker to a file of their own. Both modules are also started
 * on unreadable files, which are planted before the module is first used and must end up under a
 * .bad name. The drawing of sizes and the scoring are checked as plain functions.
 */
#include <fstream>
#include <sstream>

#include "SceneFixture.h"
#include "engine/storage/RecordFile.h"
#include "game/common/Gear.h"
#include "game/common/HuntRules.h"
#include "game/common/Names.h"
#include "game/common/Trophies.h"
#include "game/creatures/AnimalsController.h"
#include "game/creatures/TrophyHits.h"
#include "game/flow/MoneyManager.h"
#include "game/flow/WeaponsSelection.h"

namespace {

using game::Trophy;
using game::TrophyRoom;

// Binary mode keeps the bytes as they are on disk, so a file set aside can be compared exactly
// with the text written. A file that cannot be opened gives an empty string.
std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A deer `metres` ahead of the player, as a scene file makes it, in a scene that plays by the hunt
// rules.
game::AnimalsController& DeerAhead(SceneFixture& s, float metres) {
    s.Make<game::HuntRules>("Rules");
    engine::Object& player = s.Object("Player");
    player.tag = game::Tags::PLAYER_TAG;
    s.Build(
        R"({"objects": [{"name": "Deer", "position": [0, 0, )" + std::to_string(metres) +
        R"(], "components": [{"type": "AnimalsController", "species": "deer", "sizeMin": 1.5, "sizeMax": 2.1}]}]})");
    // The callers read or damage the deer straight away, so it gets its first frame here.
    s.Frames(1);
    return *s.world.FindComponent<game::AnimalsController>();
}

TEST(Trophies, AKillIsKeptInTheFileAndSurvivesARestart) {
    SceneFixture s;
    auto& deer = DeerAhead(s, 40);
    const float size = deer.trophy.size;
    EXPECT_GE(size, 1.5f);
    EXPECT_LE(size, 2.1f);
    deer.ApplyDamage(60);  // down, in the body
    // The zone is reported before the damage it belongs to. The first hit took 60 of 100 and left
    // 40, so this second one kills, and its zone is the one recorded.
    game::ReportHitZone(deer.GetObject(), "vitals");
    deer.ApplyDamage(60);
    ASSERT_TRUE(deer.is_Dead);

    // No frame runs between the kill and this read, so the record must be on disk by the time
    // ApplyDamage returns.
    auto file = engine::DecodeRecords(ReadText(s.folder / game::kTrophiesFile), "trophies", 10);
    ASSERT_TRUE(file.ok) << file.error;
    ASSERT_EQ(file.value.size(), 1u);
    const engine::Record& r = file.value[0];
    ASSERT_TRUE(r.Text("species") && r.Text("zone") && r.Number("size") && r.Number("distance") && r.Number("score"));
    EXPECT_EQ(*r.Text("species"), "deer");
    EXPECT_EQ(*r.Text("zone"), "vitals");
    EXPECT_NEAR(*r.Number("size"), size, 1e-4);
    EXPECT_NEAR(*r.Number("distance"), 40, 1e-3);
    EXPECT_EQ(*r.Number("shots"), 2);
    // Two shots, because the hit that only brought the deer down counts as well.
    const int score = game::TrophyScore(size, 1.5f, 2.1f, "vitals", 40, 2);
    EXPECT_EQ(*r.Number("score"), score);
    EXPECT_EQ(s.world.Module<TrophyRoom>().scenePoints, score);

    // A new game on the same data folder.
    engine::World next;
    // The second world is given nothing but the folder, so the trophy it lists has to come from
    // the file.
    next.SetDataFolder(s.folder.string());
    const std::vector<Trophy>& kept = next.Module<TrophyRoom>().All();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].species, "deer");
    EXPECT_EQ(kept[0].zone, "vitals");
    EXPECT_EQ(kept[0].score, score);
}

TEST(Trophies, AnUnreportedHitIsABodyHitAndTheStoryRulesStillRecord) {
    SceneFixture s;
    engine::Object& player = s.Object("Player");
    player.tag = game::Tags::PLAYER_TAG;
    auto& deer = s.Make<game::AnimalsController>("Deer");
    deer.trophy.species = "deer";
    s.Frames(1);
    // One hit takes the full 100 health, hence one shot; with no ReportHitZone call before it the
    // zone falls back to body.
    deer.ApplyDamage(100);
    const auto& kept = s.world.Module<TrophyRoom>().All();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].zone, "body");
    EXPECT_EQ(kept[0].shots, 1);
}

TEST(Trophies, ADamagedFileIsSetAsideWithAMessageAndANewOneStarted) {
    SceneFixture s;
    const std::string damaged = "{\"trophies\": [{\"species\": \"deer\", \"size\": tru";
    // The temporary stream closes at the end of this statement, so the broken text is on disk
    // before the deer is made.
    std::ofstream(s.folder / game::kTrophiesFile) << damaged;
    auto& deer = DeerAhead(s, 10);
    deer.ApplyDamage(100);

    EXPECT_EQ(ReadText(s.folder / "trophies.json.bad"), damaged);
    bool told = false;
    for (const std::string& line : engine::LoggedLines())
        told |= line.find("cannot read") != std::string::npos && line.find("trophies.json.bad") != std::string::npos;
    EXPECT_TRUE(told) << "no message names the file set aside";
    auto file = engine::DecodeRecords(ReadText(s.folder / game::kTrophiesFile), "trophies", 10);
    ASSERT_TRUE(file.ok) << file.error;
    // Just the new kill is there: nothing is salvaged from the broken text.
    EXPECT_EQ(file.value.size(), 1u);
}

TEST(Trophies, SizesComeFromTheirOwnGeneratorAndTheSpawnOrder) {
    SceneFixture s;
    const std::uint64_t before = s.world.Rand().Draws();
    auto& a = s.Make<game::AnimalsController>("A");
    auto& b = s.Make<game::AnimalsController>("B");
    for (auto* c : {&a, &b}) {
        c->trophy.species = "deer";
        c->trophy.sizeMin = 1.5f;
        c->trophy.sizeMax = 2.1f;
    }
    // No frame has run, so these two calls fix the spawn order. Both deer share the seed and the
    // range, which leaves their place in that order to make the sizes differ.
    game::EnterTrophyCreature(s.world, a.trophy);
    game::EnterTrophyCreature(s.world, b.trophy);
    EXPECT_EQ(s.world.Rand().Draws(), before) << "the game's generator drew for a size";
    EXPECT_NE(a.trophy.size, b.trophy.size);
    const std::uint32_t seed = s.world.Rand().CurrentSeed();
    // The same seed, order and range give the same size again, however many draws came before.
    EXPECT_EQ(game::DrawTrophySize(seed, 7, 1.5f, 2.1f), game::DrawTrophySize(seed, 7, 1.5f, 2.1f));
    for (std::uint32_t order = 0; order < 50; ++order) {
        const float size = game::DrawTrophySize(seed, order, 1.5f, 2.1f);
        EXPECT_TRUE(size >= 1.5f && size <= 2.1f) << size;
    }
}

TEST(TrophyScore, RewardsSizePlacementDistanceAndFewShots) {
    struct Case {
        float size;
        const char* zone;
        float distance;
        int shots;
        int expected;
    };
    for (auto [size, zone, distance, shots, expected] : {
             // The first row spells out Case so that the element type of the list can be deduced;
             // the other rows are converted to it.
             Case{2.1f, "vitals", 300, 1, 200},  // the best there is
             {1.5f, "vitals", 0, 1, 40},
             {2.1f, "legs", 0, 1, 40},
             {2.1f, "body", 0, 2, 30},
             {2.1f, "head", 600, 1, 180},  // past 300 m adds nothing more
         })
        EXPECT_EQ(game::TrophyScore(size, 1.5f, 2.1f, zone, distance, shots), expected) << zone << " " << distance;
}

TEST(Gear, BuyingABoxAddsToTheCountsAndSurvivesARestart) {
    SceneFixture s;
    // The 100 pays for two boxes at 20 each, which leaves the 60 checked below in both the running
    // total and the prefs.
    s.prefs->SetInt(game::pref::kMoneys, 100);
    ASSERT_TRUE(s.world.LoadSceneNow("MainMenu"));
    s.Frames(2);
    auto* shop = s.world.FindComponent<game::WeaponsSelection>(true);
    ASSERT_TRUE(shop);
    ASSERT_EQ(shop->currentWeapon, 0);  // the pistol: 7 rounds a magazine, boxes of two
    shop->BuyAmmo();
    shop->BuyAmmo();
    // Two boxes of two magazines of 7 rounds: 2 * 2 * 7 = 28.
    EXPECT_EQ(s.world.Module<game::GearLocker>().Rounds(0), 28);
    EXPECT_EQ(game::MoneyManager::totalMoneys, 60);
    EXPECT_EQ(s.prefs->GetInt(game::pref::kMoneys, 0), 60);
    EXPECT_NE(shop->ammoText->text.find("BOUGHT 28"), std::string::npos) << shop->ammoText->text;

    // The test does not call Save, so the purchases must have written the gear file themselves.
    engine::World next;
    next.SetDataFolder(s.folder.string());
    EXPECT_EQ(next.Module<game::GearLocker>().Rounds(0), 28);
}

TEST(Gear, ADamagedFileIsSetAsideAndNoRoundsAreOwned) {
    SceneFixture s;
    std::ofstream(s.folder / game::kGearFile) << "[1, 2";
    // The first use of the locker meets the broken file, moves it aside and starts from no rounds.
    EXPECT_EQ(s.world.Module<game::GearLocker>().Rounds(0), 0);
    EXPECT_TRUE(std::filesystem::exists(s.folder / "gear.json.bad"));
    // With the bad file out of the way the locker can save under the usual name again, and a new
    // world reads the 15 rounds back.
    s.world.Module<game::GearLocker>().SetRounds(1, 15);
    ASSERT_TRUE(s.world.Module<game::GearLocker>().Save().ok);
    engine::World next;
    next.SetDataFolder(s.folder.string());
    EXPECT_EQ(next.Module<game::GearLocker>().Rounds(1), 15);
}

}  // namespace
