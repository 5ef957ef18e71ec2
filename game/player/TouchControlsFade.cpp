/*
 * Collects the touch controls below its object once, with the opacity each was designed with, then
 * scales those opacities down until a touch has been seen. After that first touch the frame check
 * returns at once, since nothing here sets the faint state again until another begin.
 */
#include "game/player/TouchControlsFade.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/VirtualButton.h"
#include "game/player/FixedButton.h"
#include "game/player/FixedTouchField.h"

namespace game {

namespace {

bool IsControl(engine::Object& o) {
    return o.Get<engine::Joystick>() || o.Get<engine::VirtualButton>() || o.Get<FixedButton>() ||
           o.Get<FixedTouchField>();
}

}  // namespace

void TouchControlsFade::Describe(engine::Fields& f) {
    f.Designer("faintAlpha", faintAlpha).Range(0, 1);
    f.RunTime("faint", faint);
}

void TouchControlsFade::OnBegin() {
    mControls.clear();
    // Hidden controls too (the aim button's partner shows later).
    auto walk = [&](auto& self, engine::Object& o) -> void {
        // The search stops at a control, so one nested inside another is not listed and dimmed a
        // second time.
        if (IsControl(o)) {
            auto* g = o.Get<engine::Group>();
            if (!g) g = &o.Add<engine::Group>();
            mControls.push_back({g, g->alpha});
            return;  // a control's own parts fade with it
        }
        for (engine::Object* child : o.Children()) self(self, *child);
    };
    // The lambda receives itself as an argument because it cannot call itself by name.
    walk(walk, GetObject());
    faint = !GetWorld().Module<engine::Input>().TouchSeen();
    Apply();
}

void TouchControlsFade::OnFrame() {
    if (!faint || !GetWorld().Module<engine::Input>().TouchSeen()) return;
    faint = false;
    Apply();
}

void TouchControlsFade::Apply() {
    // Works from the stored opacity, not the current one, so repeated calls do not compound: 0.8
    // goes to 0.2 at a faintAlpha of 0.25, then back to 0.8.
    for (const Control& c : mControls)
        if (engine::Group* g = c.group.get()) g->alpha = c.alpha * (faint ? faintAlpha : 1.0f);
}

}  // namespace game
