#pragma once
// A hash of the state a run's outcome depends on: time, the scene, the random generator, the
// preferences, the process-wide values, and every object (name, tag, layer, shown flags, local
// transform) with its components' fields, the moving bodies' velocities among them. It walks the
// fields the state dump writes, hashing instead of printing; it allocates nothing once its
// buffers have grown to the scene.
#include <cstdint>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/tools/replay/Hash.h"
#include "engine/tools/replay/ReplayCodec.h"

namespace engine {

class World;

class StateHasher {
public:
    StateHasher();
    // Fills `out`: each object's hash in the world's order, then the whole state's.
    void Compute(World& world, StateHashes& out);

private:
    struct RecordTable {
        void (*describe)(void*, Fields&) = nullptr;
        std::vector<FieldInfo> fields;  // offsets from the record's start in `offset`
    };
    const RecordTable& TableOf(const FieldInfo& record);
    void Field(std::uint64_t& h, const FieldInfo& f, int depth);
    std::vector<RecordTable> mRecords;
};


}  // namespace engine
