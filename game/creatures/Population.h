#pragma once
// The living population of a large scene: its herds and packs (the Herd components anywhere in
// the scene) at levels of detail around the player. A herd within `nearDistance` of him is made
// into its creatures, which run their full controllers; past `leaveDistance` they are taken back
// into the herd's record and the herd walks on as one point between its need zones by the hour
// (DayHour). The same creatures come back each time, with their sizes, health and wounds; the
// dead stay dead while the scene runs.
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class NavWorld;
}

namespace game {

class Herd;

class Population : public engine::Component {
public:
    static constexpr const char* kType = "Population";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnBegin() override;
    void OnFrame() override;

    // The scene's herds, in creation order.
    const std::vector<engine::Ref<Herd>>& Herds() const { return mHerds; }

    float nearDistance = 250;   // metres from the player within which a herd's creatures are made
    float leaveDistance = 320;  // metres past which they go back to the herd (kept above nearDistance)

    // Run time.
    int creatures = 0;    // in every herd at the start
    int alive = 0;        // of them, alive now
    int kills = 0;        // died while the scene ran
    int individuals = 0;  // made into their creatures now
    int nearHerds = 0;

private:
    std::vector<engine::Ref<Herd>> mHerds;
    engine::Ref<engine::Object> mPlayer;
};

}  // namespace game
