#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Ui.h"

namespace game {

// Shows the two stored hunt high scores once, before its first frame.
class HighScores : public engine::Component {
public:
    static constexpr const char* kType = "HighScores";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnBegin() override;

    engine::Ref<engine::Text> HighScoreDay;
    engine::Ref<engine::Text> HighScoreNight;
};

}  // namespace game
