#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Ui.h"

namespace game {

// On a desktop played with keys, mouse or pad the on-screen controls below this object (the
// joysticks, the look area, the hold buttons) stand faint, so that they do not hide the level;
// the first finger on the screen brings them back in full for the rest of the run.
class TouchControlsFade : public engine::Component {
public:
    static constexpr const char* kType = "TouchControlsFade";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnBegin() override;
    void OnFrame() override;

    float faintAlpha = 0.25f;  // 0..1, the controls' opacity until a touch
    bool faint = true;         // run time: shown faint now

private:
    void Apply();
    struct Control {
        engine::Ref<engine::Group> group;
        float alpha;
    };
    std::vector<Control> mControls;
};

}  // namespace game
