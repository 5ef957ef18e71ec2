#pragma once
// The frame-time overlay in the top left corner: frames per second, the frame's milliseconds
// split into logic, physics, navigation and drawing, and the count of live objects. It lives on
// an object of its own kept across scenes, made the first time it is shown; the text follows
// twice a second. Frames per second count the world's real time (a script's fixed frame time in
// a scripted run); the milliseconds are the processor's.
#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/ui/Ui.h"

namespace game {

class FrameTimeOverlay : public engine::Component {
public:
    static constexpr const char* kType = "FrameTimeOverlay";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnCreate() override;
    void OnFrame() override;

    // Shows or hides the world's overlay, making it first if there is none.
    static void SetShown(engine::World& world, bool shown);
    bool IsShown() const;

    engine::Ref<engine::Object> panel;  // what shows and hides: the backing and the text
    engine::Ref<engine::Text> text;
    float refreshSeconds = 0.5f;  // real seconds between updates of the text

private:
    void Refresh();

    double mSince = 0;  // the world's real time of the last update
    int mFrames = 0;
    engine::FrameTimes mSum;
};

}  // namespace game
