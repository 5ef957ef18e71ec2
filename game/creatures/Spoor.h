#pragma once
// The sign a creature leaves where the hunt's tracking rule holds: a track every `trackSpacing`
// metres of its way, and the blood drops of its Wounds while they bleed.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace game {

class Wounds;

class Spoor : public engine::Component {
public:
    static constexpr const char* kType = "Spoor";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnCreate() override;
    void OnBegin() override;
    void OnFrame() override;

    float trackSpacing = 1.2f;  // metres between two tracks

    float trackWay = 0;  // run time: metres since the last track
    float bloodWay = 0;  // metres since the last drop, times the drops a metre

private:
    engine::Ref<Wounds> mWounds;
    engine::Vec3 mLast;
};

}  // namespace game
