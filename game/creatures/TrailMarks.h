#pragma once
// The sign creatures leave on the ground where the hunt's tracking rule holds: blood drops of the
// wounded and the tracks of every creature. One pool per scene, made at the first mark: its marks
// are reused oldest first, so a long hunt holds a bounded number of them, and tracks fade out over
// `trackSeconds`.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/WorldModule.h"
#include "engine/math/Math.h"

namespace game {

class TrailMarks : public engine::Component {
public:
    static constexpr const char* kType = "TrailMarks";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnCreate() override;
    void OnFrame() override;

    // The scene's pool, made on first use.
    static TrailMarks& Of(engine::World& world);

    void AddBlood(engine::Vec3 at);
    // A print where a creature stood, turned to its heading (degrees).
    void AddTrack(engine::Vec3 at, float heading);

    struct Mark {
        engine::Ref<engine::Object> object;
        double laidAt = 0;  // game seconds
    };
    const std::vector<Mark>& Blood() const { return mBlood; }
    const std::vector<Mark>& Tracks() const { return mTracks; }

    int maxBlood = 400;        // drops on the ground at once
    int maxTracks = 800;       // prints on the ground at once
    float bloodSeconds = 900;  // a drop stays this long
    float trackSeconds = 240;  // a print fades out over this long
    int bloodLaid = 0;         // run time: drops laid since the scene began
    int tracksLaid = 0;

private:
    engine::Object& Lay(std::vector<Mark>& marks, std::size_t& next, int max, const char* name, const char* mesh,
                        engine::Color color, engine::Vec3 at, float heading);
    void Age(std::vector<Mark>& marks, float seconds, bool fade);

    std::vector<Mark> mBlood, mTracks;
    std::size_t mNextBlood = 0, mNextTrack = 0;
    double mAgedAt = 0;
};

struct TrailMarksInScene : engine::WorldModule {
    engine::Ref<TrailMarks> marks;
};

}  // namespace game
