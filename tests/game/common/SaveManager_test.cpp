/*
 * Runs the save component in a scene fixture and checks what reaches the disk and what comes back.
 * The store reads playerInfo.dat while MakeStore creates it, so a test that needs an existing file
 * writes it first. Restart clears the scene and the process-wide values, which leaves the file as
 * the only source for the next store. The live store is shared through SaveManager::instance, and
 * a later one must neither replace nor change it.
 */
#include <algorithm>
#include <cctype>

#include "SceneFixture.h"
#include "engine/tools/Dump.h"
#include "engine/tools/Inspect.h"
#include "game/common/Nrbf.h"
#include "game/common/SaveManager.h"

namespace {

using game::SaveManager;

// What a store must hold when there is no file, when the file cannot be read and when its array is
// null.
const std::vector<bool> kDefaultWeapons = {true, false, false, false, false, false};

std::filesystem::path DataFile(SceneFixture& s) { return s.folder / "playerInfo.dat"; }

SaveManager& MakeStore(SceneFixture& s) { return s.Make<SaveManager>("PlayerData"); }

// Ends this run's store as a restart would: the object goes, the process-wide values reset.
void Restart(SceneFixture& s) {
    for (auto* o : s.world.AllObjects()) s.world.Remove(*o);
    // The frame lets the removals take effect before the shared values are reset. References to
    // the old store must not be used after this.
    s.Frames(1);
    engine::Statics::Get().ResetAll();
}

void WriteBytes(const std::filesystem::path& path, const std::vector<std::byte>& bytes) {
    // The view gets an explicit size because the stream contains zero bytes, where a C string
    // would end.
    WriteText(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

game::PlayerDataRecord ReadBack(SceneFixture& s) {
    std::string text = ReadText(DataFile(s));
    auto decoded = game::DecodePlayerData(std::as_bytes(std::span(text.data(), text.size())));
    EXPECT_TRUE(decoded.ok) << decoded.error;
    return decoded.value;
}

}  // namespace

TEST(SaveManager, FirstRunHasTheDefaultsAndNoFileUntilTheFirstSave) {
    SceneFixture s;
    SaveManager& store = MakeStore(s);
    EXPECT_EQ(SaveManager::instance, &store);
    EXPECT_EQ(store.currentWeapon, 0);
    EXPECT_EQ(store.selectedWeapon, 0);
    EXPECT_EQ(store.money, 0);
    EXPECT_EQ(store.weaponsUnlocked, kDefaultWeapons);
    EXPECT_FALSE(std::filesystem::exists(DataFile(s)));
    // A missing file is the normal first run and stays silent, unlike an unreadable one, which
    // logs a line.
    EXPECT_TRUE(engine::LoggedLines().empty());
    ASSERT_TRUE(store.Save().ok);
    EXPECT_TRUE(std::filesystem::exists(DataFile(s)));
}

TEST(SaveManager, ValuesComeBackAfterARestart) {
    struct Case {
        int money;
        std::vector<bool> weapons;
    };
    // Lists of 6, 1 and 0 entries show that loading neither pads nor cuts a list, and that an
    // empty one does not bring back the defaults.
    const Case cases[] = {
        {-250, {true, true, false, true, false, true}},
        {2147483647, {true}},  // another length is used unchanged
        {0, {}},
    };
    for (const Case& c : cases) {
        SceneFixture s;
        SaveManager& store = MakeStore(s);
        store.currentWeapon = 4;
        store.selectedWeapon = 3;
        store.money = c.money;
        store.weaponsUnlocked = c.weapons;
        ASSERT_TRUE(store.Save().ok);
        Restart(s);
        // Makes sure the old store has been let go; otherwise the next one would be a duplicate
        // and the test would say nothing about the file.
        ASSERT_EQ(SaveManager::instance, nullptr);
        SaveManager& again = MakeStore(s);
        EXPECT_EQ(again.currentWeapon, 4);
        EXPECT_EQ(again.selectedWeapon, 3);
        EXPECT_EQ(again.money, c.money);
        EXPECT_EQ(again.weaponsUnlocked, c.weapons) << "money " << c.money;
        EXPECT_TRUE(engine::LoggedLines().empty());
    }
}

TEST(SaveManager, WritesTheFormatterRecordWithItsLibrary) {
    SceneFixture s;
    SaveManager& store = MakeStore(s);
    store.money = -100;
    ASSERT_TRUE(store.Save().ok);
    game::PlayerDataRecord expected;
    expected.money = -100;
    expected.weaponsUnlocked = kDefaultWeapons;
    std::string text = ReadText(DataFile(s));
    auto bytes = std::as_bytes(std::span(text.data(), text.size()));
    // The layout is pinned down by the encoder's own test. This comparison shows that Save hands
    // the right values and library name to it.
    EXPECT_TRUE(std::ranges::equal(bytes, game::EncodePlayerData(expected, SaveManager::kLibraryName)));
    EXPECT_NE(text.find("Assembly-CSharp"), std::string::npos);
}

TEST(SaveManager, AFileWithTheArrayNullLoadsTheSixDefaultWeapons) {
    SceneFixture s;
    game::PlayerDataRecord record;
    record.currentWeapon = 2;
    record.money = 70;
    // The unset weapon list is encoded as a null array. The different library name must not stop
    // the load.
    WriteBytes(DataFile(s), game::EncodePlayerData(record, "Other.Library"));
    SaveManager& store = MakeStore(s);
    EXPECT_EQ(store.currentWeapon, 2);
    EXPECT_EQ(store.money, 70);
    EXPECT_EQ(store.weaponsUnlocked, kDefaultWeapons);
}

TEST(SaveManager, AnUnreadableFileIsLoggedKeptAsideAndReplacedByTheNextSave) {
    game::PlayerDataRecord valid;
    valid.money = 900;
    valid.weaponsUnlocked = std::vector<bool>{true, true};
    auto truncated = game::EncodePlayerData(valid, SaveManager::kLibraryName);
    // Takes off the two bool entries and the end marker, so the file breaks off inside the array.
    truncated.resize(truncated.size() - 3);
    auto otherClass = game::EncodePlayerData(valid, SaveManager::kLibraryName);
    // Same length, another root class: "PlayerData_Storage" becomes "PlayerData_Settings".
    std::string otherText(reinterpret_cast<const char*>(otherClass.data()), otherClass.size());
    // Both words have 7 letters, so the name becomes PlayerData_Setting and its length prefix of
    // 18 still fits. The file stays well formed and is refused for its class name alone.
    otherText.replace(otherText.find("Storage"), 7, "Setting");

    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"text", "not a formatter stream at all"},
        {"empty", ""},
        {"truncated", std::string(reinterpret_cast<const char*>(truncated.data()), truncated.size())},
        {"another class", otherText},
    };
    for (const Case& c : cases) {
        SceneFixture s;
        WriteText(DataFile(s), c.bytes);
        SaveManager& store = MakeStore(s);
        EXPECT_EQ(store.money, 0) << c.name;
        EXPECT_EQ(store.weaponsUnlocked, kDefaultWeapons) << c.name;
        ASSERT_EQ(engine::LoggedLines().size(), 1u) << c.name;
        EXPECT_NE(engine::LoggedLines()[0].find("playerInfo.dat"), std::string::npos) << engine::LoggedLines()[0];
        EXPECT_NE(engine::LoggedLines()[0].find("offset"), std::string::npos) << engine::LoggedLines()[0];
        EXPECT_EQ(ReadText(s.folder / "playerInfo.dat.bad"), c.bytes) << c.name;

        store.money = 5;
        ASSERT_TRUE(store.Save().ok);
        EXPECT_EQ(ReadBack(s).money, 5) << c.name;
        // A later save must leave the copy alone, since playerInfo.dat no longer holds the old
        // bytes.
        EXPECT_EQ(ReadText(s.folder / "playerInfo.dat.bad"), c.bytes) << c.name;
    }
}

TEST(SaveManager, TheFirstStoreLivesAcrossScenesAndALaterOneGoes) {
    SceneFixture s;
    // The splash scene holds the live store.
    ASSERT_TRUE(s.world.LoadSceneNow("Splash"));
    ASSERT_NE(SaveManager::instance, nullptr);
    SaveManager& first = *SaveManager::instance;
    first.money = 300;  // not saved: the duplicate must not read it back into the live store
    ASSERT_TRUE(s.world.LoadSceneNow("MainMenu"));
    EXPECT_EQ(SaveManager::instance, &first);
    EXPECT_TRUE(s.world.FindComponent<SaveManager>());

    s.Build(R"({"objects": [{"name": "Second", "components": [{"type": "SaveManager"}]}]})");
    // The second store must not take over even before the frame in which its object goes.
    EXPECT_EQ(SaveManager::instance, &first);
    s.Frames(1);
    EXPECT_EQ(s.world.Find("Second"), nullptr);
    EXPECT_EQ(SaveManager::instance->money, 300);
    ASSERT_TRUE(s.world.LoadSceneNow("LevelSelect"));
    EXPECT_EQ(SaveManager::instance, &first);
}

TEST(SaveManager, TheWeaponsReadAndWriteThroughScriptPathsAndTheDump) {
    SceneFixture s;
    MakeStore(s);
    engine::Value v;
    std::string error;
    ASSERT_TRUE(engine::ReadPath(s.world, "SaveManager.weaponsUnlocked[0]", v, error)) << error;
    EXPECT_EQ(v.ToString(), "true");
    ASSERT_TRUE(engine::ReadPath(s.world, "static SaveManager.instance.weaponsUnlocked.count", v, error)) << error;
    EXPECT_EQ(v.ToString(), "6");
    ASSERT_TRUE(engine::WritePath(s.world, "SaveManager.weaponsUnlocked[4]", {true}, error)) << error;
    EXPECT_TRUE(SaveManager::instance->weaponsUnlocked[4]);
    // A number is not accepted for a bool, not even 1.0.
    EXPECT_FALSE(engine::WritePath(s.world, "SaveManager.weaponsUnlocked[4]", {1.0}, error));
    EXPECT_FALSE(engine::ReadPath(s.world, "SaveManager.weaponsUnlocked[6]", v, error));
    EXPECT_NE(error.find("past the end"), std::string::npos) << error;
    std::string dump = engine::DumpState(s.world);
    // Without whitespace the match does not depend on how the dump is indented. The true at index
    // 4 comes from the write above.
    dump.erase(std::remove_if(dump.begin(), dump.end(), [](char c) { return std::isspace(c); }), dump.end());
    EXPECT_NE(dump.find(R"("weaponsUnlocked":[true,false,false,false,true,false])"), std::string::npos);
}

TEST(SaveManager, TheWeaponListIsReadAndGrownSafely) {
    struct Case {
        std::vector<bool> stored;
        int index, weaponCount;
        std::vector<bool> after;
    };
    // Only an index from 0 to weaponCount - 1 changes the list, which then grows to weaponCount if
    // it is shorter. An empty list also gets weapon 0: index 3 of 6 gives true, false, false,
    // true, false, false. Index 2 of 2 leaves {true} alone.
    const Case cases[] = {
        {{}, 3, 6, {true, false, false, true, false, false}},
        {{true, true}, 1, 6, {true, true, false, false, false, false}},  // grows though already owned
        {{true}, 2, 2, {true}},                                          // outside the weapons: nothing
        {{true, false, false, false, false, false, false, true},
         2,
         6,  // longer lists keep their length
         {true, false, true, false, false, false, false, true}},
        {{false, true}, -1, 6, {false, true}},  // a negative index changes nothing
    };
    for (const Case& c : cases) {
        SceneFixture s;
        SaveManager& store = MakeStore(s);
        store.weaponsUnlocked = c.stored;
        // Weapon 0 counts as owned whatever is stored, as the empty list and the one starting with
        // false show.
        EXPECT_TRUE(store.OwnsWeapon(0));
        EXPECT_FALSE(store.OwnsWeapon(-1));
        // For the empty list the first index past the end would be 0, which counts as owned, so
        // max moves the check to 1.
        EXPECT_FALSE(store.OwnsWeapon(std::max(int(c.stored.size()), 1)));  // past the end
        store.UnlockWeapon(c.index, c.weaponCount);
        EXPECT_EQ(store.weaponsUnlocked, c.after) << "index " << c.index;
        if (c.index >= 0 && c.index < c.weaponCount) { EXPECT_TRUE(store.OwnsWeapon(c.index)); }
    }
}
