#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Ui.h"

namespace game {

// The trophy points taken in the running scene, beside a hunt's score on its end screen; the
// hunt's own score does not count them.
class TrophyPoints : public engine::Component {
public:
    static constexpr const char* kType = "TrophyPoints";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnEnabled() override;
    void OnFrame() override;

    engine::Ref<engine::Text> text;  // the Text on this object when none is set

private:
    void Show();
    int mShown = -1;
};

}  // namespace game
