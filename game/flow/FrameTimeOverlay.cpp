/*
 * Averages the frame times over a short period and writes them to a text panel. SetShown finds the
 * overlay or builds its canvas, panel and label; OnFrame adds up times while the panel shows, and
 * Refresh writes the averages and starts the next period. `mSince`, `mFrames` and `mSum` describe
 * the same period, so they are reset together.
 */
#include "game/flow/FrameTimeOverlay.h"

#include <cstdio>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

namespace {
constexpr int kSortOrder = 1000;  // above every scene's canvases
}

void FrameTimeOverlay::Describe(engine::Fields& f) {
    f.Designer("panel", panel);
    f.Designer("text", text);
    f.Designer("refreshSeconds", refreshSeconds).Above(0);
}

// Starts the first period at creation, so the world's earlier running time does not count in it.
void FrameTimeOverlay::OnCreate() { mSince = GetWorld().RealTime(); }

// An unset panel reads as hidden, which also keeps OnFrame idle.
bool FrameTimeOverlay::IsShown() const { return panel && panel->Shown(); }

void FrameTimeOverlay::SetShown(engine::World& world, bool shown) {
    FrameTimeOverlay* overlay = world.FindComponent<FrameTimeOverlay>(true);
    // Hiding an overlay that was never made builds nothing.
    if (!overlay && !shown) return;
    if (!overlay) {
        engine::Object& root = world.Create("FrameTimeOverlay");
        root.Add<engine::Canvas>().sortOrder = kSortOrder;
        engine::Object& panel = world.Create("Panel", &root);
        auto& rect = panel.Add<engine::UiRect>();
        // The bottom-left corner: the menus' scores and the HUD's money are at the top left.
        rect.anchor = rect.pivot = {0, 1};
        rect.position = {8, -8};
        rect.size = {430, 112};
        auto& backing = panel.Add<engine::Image>();
        backing.color = {0, 0, 0, 0.6f};
        backing.raycastTarget = false;
        engine::Object& label = world.Create("Text", &panel);
        auto& labelRect = label.Add<engine::UiRect>();
        labelRect.stretch = true;
        labelRect.position = {10, 4};
        auto& t = label.Add<engine::Text>();
        t.fontSize = 19;
        t.color = {0.95f, 0.92f, 0.75f, 1};
        t.alignment = engine::TextAlign::Left;
        t.text.reserve(256);  // rewritten in place: no allocation a frame
        overlay = &root.Add<FrameTimeOverlay>();
        overlay->panel = &panel;
        overlay->text = &t;
        world.Keep(root);
    }
    if (overlay->panel) overlay->panel->SetShown(shown);
    // Fills the text at once instead of leaving it empty or stale for a period.
    if (shown) overlay->Refresh();
}

void FrameTimeOverlay::OnFrame() {
    if (!IsShown()) return;
    const engine::FrameTimes& last = GetWorld().LastFrameTimes();
    mSum.logic += last.logic;
    mSum.physics += last.physics;
    mSum.navigation += last.navigation;
    mSum.drawing += last.drawing;
    ++mFrames;
    // The small allowance absorbs rounding in the clock's difference: a period that comes out a
    // hair under 0.5 s still ends on this frame, not the next.
    if (GetWorld().RealTime() - mSince >= refreshSeconds - 1e-9) Refresh();
}

void FrameTimeOverlay::Refresh() {
    const double seconds = GetWorld().RealTime() - mSince;
    int objects = 0;
    GetWorld().EachObject([&](engine::Object&) { ++objects; });
    // At least 1, so the averages never divide by zero.
    const double n = mFrames > 0 ? mFrames : 1;
    const engine::FrameTimes& last = GetWorld().LastFrameTimes();
    // Before the first full period the last frame stands for the average.
    const engine::FrameTimes avg = mFrames > 0 ? engine::FrameTimes{mSum.logic / n, mSum.physics / n,
                                                                    mSum.navigation / n, mSum.drawing / n}
                                               : last;
    const double lastSeconds = GetWorld().RealFrameTime();
    // 30 frames in 0.5 s give 60. With no frames counted, the last frame's length stands in: 0.02
    // s gives 50. With neither, it shows 0.
    const double fps = seconds > 0 && mFrames > 0 ? mFrames / seconds : lastSeconds > 0 ? 1 / lastSeconds : 0;
    char line[256];
    // The size bounds the write: a longer text would be cut off, not overrun `line`.
    std::snprintf(line, sizeof line,
                  "%.0f FPS   %.2f ms\nlogic %.2f   physics %.2f\nnavigation %.2f   drawing %.2f\n%d objects", fps,
                  avg.Total(), avg.logic, avg.physics, avg.navigation, avg.drawing, objects);
    if (text) text->text.assign(line);
    mSince = GetWorld().RealTime();
    mFrames = 0;
    mSum = {};
}

}  // namespace game
