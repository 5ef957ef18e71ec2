/*
 * Keeps the player's weapons and money in memory and moves them to and from the player data file.
 * On the way in, the bytes are read, decoded into a PlayerDataRecord, turned into a
 * PlayerData_Storage and only then copied into the members; on the way out, Encoded runs the same
 * chain backwards. Save writes this one file, while SaveWith writes it together with the
 * preferences. OnCreate loads at once, so the members hold the file's values from creation on.
 */
#include "game/common/SaveManager.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/FileStep.h"
#include "game/common/Nrbf.h"
#include "engine/storage/Preferences.h"
#include "game/common/Names.h"

namespace game {

engine::Ref<SaveManager> SaveManager::instance;

namespace {

// Far above any real file (about 200 bytes); larger is damage, not progress.
constexpr std::size_t kMaxFileBytes = 1 << 20;

PlayerDataRecord ToRecord(const PlayerData_Storage& data) {
    PlayerDataRecord r;
    r.currentWeapon = data.currentWeapon;
    r.selectedWeapon = data.selectedWeapon;
    r.money = data.money;
    r.weaponsUnlocked = data.weaponsUnlocked;
    return r;
}

PlayerData_Storage FromRecord(PlayerDataRecord r) {
    // The values are matched to PlayerData_Storage by position, so this order must follow the
    // struct's. Three of them are plain ints, and a swapped pair would still compile.
    return {r.currentWeapon, r.selectedWeapon, r.money, std::move(r.weaponsUnlocked)};
}

}  // namespace

void SaveManager::Describe(engine::Fields& f) {
    f.RunTime("currentWeapon", currentWeapon);
    f.RunTime("selectedWeapon", selectedWeapon);
    f.RunTime("money", money);
    f.RunTime("weaponsUnlocked", weaponsUnlocked);
    f.Operation("Load", &SaveManager::Load);
    f.Operation("Save", &SaveManager::Save);
}

void SaveManager::OnCreate() {
    // A later store marks its own object for removal and leaves `instance` pointing at the first
    // one. It still runs the lines below.
    if (instance && instance != this) GetWorld().Remove(GetObject());
    else instance = this;
    GetWorld().Keep(GetObject());
    Load();
}

void SaveManager::OnRemove() {
    // Only the live store clears the reference. Without the test, the removal of a later duplicate
    // would leave the game with no store.
    if (instance == this) instance = nullptr;
}

std::string SaveManager::FilePath() const {
    return (std::filesystem::path(GetWorld().DataFolder()) / kPlayerDataFile).string();
}

// Copies into the members only after the whole file has been decoded, so a damaged file cannot
// leave a mix of old and new values. On both the missing and the unreadable path the members stay
// as they were before the call.
void SaveManager::Load() {
    const std::string path = FilePath();
    engine::ReadFileResult file = engine::ReadWholeFile(path, kMaxFileBytes, engine::Links::Refuse);
    if (file.notFound) return;
    std::string why = file.error;
    if (file.ok) {
        DecodeResult decoded = DecodePlayerData(file.bytes);
        if (decoded.ok) {
            PlayerData_Storage data = FromRecord(std::move(decoded.value));
            money = data.money;
            currentWeapon = data.currentWeapon;
            selectedWeapon = data.selectedWeapon;
            // An array of another length is used as it is.
            weaponsUnlocked = data.weaponsUnlocked ? std::move(*data.weaponsUnlocked) : DefaultWeapons();
            return;
        }
        // Reached only when the read succeeded, so the decoder's message takes the place of the
        // read error in the log line below.
        why = decoded.error;
    }
    // Keep the unreadable bytes for a look later; the next save writes a fresh file.
    auto aside = engine::MoveAside(path);
    engine::Log(
        "player data: cannot read " + path + ": " + why + "; starting from the defaults" +
        (aside.ok ? ", the file is kept as " + aside.value.string() : ", and it cannot be kept aside: " + aside.error));
}

bool SaveManager::OwnsWeapon(int index) const {
    if (index == 0) return true;
    // The sign is tested before the cast, since a negative index would turn into a huge size_t.
    // The size test guards vector<bool>'s unchecked operator[].
    return index > 0 && std::size_t(index) < weaponsUnlocked.size() && weaponsUnlocked[std::size_t(index)];
}

void SaveManager::UnlockWeapon(int index, int weaponCount) {
    if (index < 0 || index >= weaponCount) return;
    // Grows but never shrinks the list, so entries from a file with more weapons survive. With a
    // list of 3, UnlockWeapon(4, 6) grows it to 6 and then sets entries 0 and 4. The check above
    // guarantees at least one weapon, so entry 0 exists.
    if (weaponsUnlocked.size() < std::size_t(weaponCount)) weaponsUnlocked.resize(std::size_t(weaponCount), false);
    weaponsUnlocked[0] = true;
    weaponsUnlocked[std::size_t(index)] = true;
}

std::vector<std::byte> SaveManager::Encoded() const {
    // The list is put in the optional even when the file held null, so a save writes an array in
    // place of that null.
    PlayerData_Storage data{currentWeapon, selectedWeapon, money, weaponsUnlocked};
    return EncodePlayerData(ToRecord(data), kLibraryName);
}

engine::Status SaveManager::Save() {
    const std::string path = FilePath();
    engine::Status status = engine::WriteFileBesideStep(path, Encoded());
    if (!status.ok) engine::Log("player data: cannot save " + path + ": " + status.error);
    return status;
}

engine::Status SaveManager::SaveWith(engine::Preferences& prefs, std::span<const engine::Preferences::Value> values) {
    const std::filesystem::path path = FilePath();
    const std::filesystem::path folder = path.parent_path();
    if (prefs.File().parent_path().lexically_normal() != folder.lexically_normal()) {
        // Two folders cannot share a step record: each file on its own, as well as it goes.
        engine::Status first = prefs.SetInts(values);
        engine::Status second = Save();
        // Both writes are attempted whatever the first one gives. When both fail, the preferences'
        // error is the one returned.
        return first.ok ? second : first;
    }
    const std::string text = prefs.TextWith(values);
    const auto* textBytes = reinterpret_cast<const std::byte*>(text.data());
    const engine::StepFile files[] = {{prefs.File().filename().string(), {textBytes, textBytes + text.size()}},
                                      {kPlayerDataFile, Encoded()}};
    engine::Status status = engine::WriteFilesTogether(folder, files);
    if (!status.ok) {
        engine::Log("player data: cannot save " + path.string() + " with " + prefs.File().string() + ": " +
                    status.error);
        return status;
    }
    // Memory changes only after both files are written, so the early return above leaves the
    // preferences' values as they were.
    prefs.SetInMemory(values);
    return status;
}

}  // namespace game
