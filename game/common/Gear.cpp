/*
 * Keeps a count of rounds for each weapon index, read from the gear file on first use and written
 * back only by Save or SaveWith. Each public entry loads first, so a change is made on top of the
 * stored counts and not lost under a later load. SaveWith writes the preferences and the gear as
 * one step when both files share a folder.
 */
#include "game/common/Gear.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/FileStep.h"
#include "engine/storage/RecordFile.h"
#include "game/common/DataFiles.h"
#include "game/common/Names.h"

namespace game {

namespace {
constexpr const char* kList = "gear";
constexpr const char* kWhat = "gear";
constexpr int kMaxWeapons = 64;
constexpr double kMaxRounds = 1e6;
}  // namespace

void GearLocker::Load() {
    if (mLoaded) return;
    // Set before reading, because SetRounds below calls Load again and would otherwise recurse
    // without end.
    mLoaded = true;
    for (const engine::Record& r : ReadRecordFile(mWorld, kGearFile, kList, std::size_t(kMaxWeapons), kWhat)) {
        const double* weapon = r.Number("weapon");
        const double* rounds = r.Number("rounds");
        // The range test is negated so that NaN, which fails both comparisons, is refused too; the
        // floor test refuses 2.5.
        if (!weapon || !rounds || !(*weapon >= 0 && *weapon < kMaxWeapons) || *weapon != std::floor(*weapon)) {
            engine::Log("gear: an entry of " + std::string(kGearFile) + " names no weapon index and rounds; skipped");
            continue;
        }
        // Clamped before the conversion, since a double too large for an int has no defined
        // result. If a weapon is listed twice, the later entry wins.
        SetRounds(int(*weapon), int(std::clamp(*rounds, 0.0, kMaxRounds)));
    }
}

int GearLocker::Rounds(int weapon) {
    Load();
    return weapon >= 0 && std::size_t(weapon) < mRounds.size() ? mRounds[std::size_t(weapon)] : 0;
}

void GearLocker::SetRounds(int weapon, int rounds) {
    Load();
    if (weapon < 0 || weapon >= kMaxWeapons) return;
    // Setting weapon 5 in an empty list makes six slots, the first five at zero.
    if (mRounds.size() <= std::size_t(weapon)) mRounds.resize(std::size_t(weapon) + 1, 0);
    mRounds[std::size_t(weapon)] = std::max(0, rounds);
}

// Weapons at zero are left out, as a missing entry reads back as zero. It does not load by itself,
// so callers must have done so.
std::vector<std::byte> GearLocker::Encoded() const {
    std::vector<engine::Record> records;
    for (std::size_t i = 0; i < mRounds.size(); ++i)
        if (mRounds[i] > 0)
            records.push_back(engine::Record().Set("weapon", double(i)).Set("rounds", double(mRounds[i])));
    const std::string text = engine::EncodeRecords(kList, records);
    const auto* bytes = reinterpret_cast<const std::byte*>(text.data());
    return {bytes, bytes + text.size()};
}

engine::Status GearLocker::Save() {
    // Without this, saving before any read would write an empty list over the stored one.
    Load();
    if (mWorld.DataFolder().empty()) return engine::Status::Ok();
    const std::filesystem::path path = std::filesystem::path(mWorld.DataFolder()) / kGearFile;
    engine::Status status = engine::WriteFileBesideStep(path, Encoded());
    if (!status.ok) engine::Log("gear: cannot save " + path.string() + ": " + status.error);
    return status;
}

engine::Status GearLocker::SaveWith(engine::Preferences& prefs, std::span<const engine::Preferences::Value> values) {
    Load();
    const std::filesystem::path folder = std::filesystem::path(mWorld.DataFolder());
    // Compares the paths as normalised text without asking the disk, so "a/./b" matches "a/b" but
    // a link to the same folder does not.
    if (mWorld.DataFolder().empty() || prefs.File().parent_path().lexically_normal() != folder.lexically_normal()) {
        // Two folders cannot share a step record: each file on its own.
        engine::Status first = prefs.SetInts(values);
        // The gear is saved even if the preferences failed; the first error is the one returned.
        engine::Status second = Save();
        return first.ok ? second : first;
    }
    const std::string text = prefs.TextWith(values);
    const auto* textBytes = reinterpret_cast<const std::byte*>(text.data());
    const engine::StepFile files[] = {{prefs.File().filename().string(), {textBytes, textBytes + text.size()}},
                                      {kGearFile, Encoded()}};
    engine::Status status = engine::WriteFilesTogether(folder, files);
    if (!status.ok) {
        engine::Log("gear: cannot save " + (folder / kGearFile).string() + " with " + prefs.File().string() + ": " +
                    status.error);
        return status;
    }
    // The preferences in memory change only once both files are written, so a failure leaves them
    // as they were.
    prefs.SetInMemory(values);
    return status;
}

}  // namespace game
