#pragma once
// The places the creatures of a scene need, which its population fills: where a herd feeds,
// drinks and rests. A zone is `discovered` once the player has seen its creatures there; the map
// page shows the discovered ones.
#include <string>
#include <vector>

#include "engine/core/WorldModule.h"
#include "engine/math/Math.h"

namespace game {

enum class NeedKind { FEED, DRINK, REST };
inline constexpr const char* kNeedKindNames[] = {"FEED", "DRINK", "REST"};

struct NeedZone {
    std::string name;       // as the map's legend shows it: "North meadow"
    engine::Vec3 position;  // world, its middle
    float radius = 30;      // metres
    NeedKind kind = NeedKind::FEED;
    bool discovered = false;
};

class NeedZones : public engine::WorldModule {
public:
    // Adds a zone; its index stays its number until the scene changes.
    std::size_t Add(NeedZone zone) {
        zones.push_back(std::move(zone));
        ++revision;
        return zones.size() - 1;
    }
    void Discover(std::size_t index) {
        if (index >= zones.size() || zones[index].discovered) return;
        zones[index].discovered = true;
        ++revision;
    }
    void SceneChanged() override {
        zones.clear();
        ++revision;
    }

    std::vector<NeedZone> zones;
    int revision = 0;  // grows with every change: the map draws its picture again
};

}  // namespace game
