#pragma once
// What --verify prints where a replay parts from its recording: the frame, the two hashes, the
// objects whose hashes differ (or that only one side has) with their fields as replayed, and,
// given a state dump of the recording at that frame, each field whose value differs.
#include <cstdint>
#include <string>

#include "engine/tools/replay/ReplayCodec.h"

namespace engine {

class World;

// `recordedDump`: the JSON of a state dump written by the recording's side at `frame`, or empty.
std::string DescribeMismatch(World& world, std::uint64_t frame, const StateHashes& recorded,
                             const StateHashes& replayed, const std::string& recordedDump);

// The differences between two state dumps as lines ("Level/Player: FirstPersonController.speed:
// recorded 5, replayed 9"), looking only at the named objects when `paths` is not empty.
std::string DiffDumps(const std::string& recordedDump, const std::string& replayedDump,
                      const std::vector<std::string>& paths);

}  // namespace engine
