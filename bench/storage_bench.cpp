/*
 * Times three storage jobs: encoding a player record to bytes, decoding those bytes, and saving
 * one preference to a file in a temporary folder. Both codec runs use the same sample record and
 * library name, so their figures describe the same data.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "TempFolder.h"
#include "game/common/Nrbf.h"
#include "engine/storage/Preferences.h"

namespace {

constexpr std::string_view kLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

game::PlayerDataRecord SampleRecord() {
    game::PlayerDataRecord record;
    record.currentWeapon = 2;
    record.selectedWeapon = 3;
    record.money = 12500;
    record.weaponsUnlocked = std::vector<bool>{true, true, false, true, false, false};
    return record;
}

void BM_EncodePlayerData(benchmark::State& state) {
    const game::PlayerDataRecord record = SampleRecord();
    for (auto _ : state) benchmark::DoNotOptimize(game::EncodePlayerData(record, kLibrary));
}
BENCHMARK(BM_EncodePlayerData);

void BM_DecodePlayerData(benchmark::State& state) {
    // Encoded once before the loop, so only decoding is timed.
    const auto bytes = game::EncodePlayerData(SampleRecord(), kLibrary);
    for (auto _ : state) benchmark::DoNotOptimize(game::DecodePlayerData(bytes));
}
BENCHMARK(BM_DecodePlayerData);

// Each SetInt writes, syncs and renames the whole file: dominated by fsync.
void BM_PreferencesSetInt(benchmark::State& state) {
    const TempFolder folder;
    if (folder.path.empty()) {
        state.SkipWithError("cannot create a temporary folder");
        return;
    }
    engine::Preferences prefs(folder.path / "prefs.txt");
    // The argument is how many other keys the file holds: 0 and 50 compare saving 1 key with
    // saving 51.
    for (int i = 0; i < state.range(0); ++i) prefs.SetInt("key" + std::to_string(i), i);
    int32_t value = 0;
    for (auto _ : state) {
        // The value rises each pass, so no save repeats the one before.
        if (!prefs.SetInt("volume", ++value).ok) {
            state.SkipWithError("save failed");
            break;
        }
    }
}
BENCHMARK(BM_PreferencesSetInt)->Arg(0)->Arg(50);

}  // namespace
