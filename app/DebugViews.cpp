#include "DebugViews.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/nav/NavWorld.h"
#include "engine/render/RenderScene.h"
#include "game/flow/Settings.h"

void DebugViews::BeginFrame() {
    if (!mWorld.Module<engine::Input>().GetKeyDown(engine::Key::F3)) return;
    if (auto* settings = mWorld.FindModule<game::Settings>()) settings->ToggleFrameTime();
}

void DebugViews::Update(double /*seconds*/) {
    engine::NavWorld* nav = mWorld.FindModule<engine::NavWorld>();
    if (nav && mWorld.Module<engine::Input>().GetKeyDown(engine::Key::F4)) nav->SetDebugView(!nav->DebugView());
    if (nav && nav->DebugView()) {
        // A copy into the same list each frame: its room is kept, nothing is allocated.
        mWorld.Module<engine::RenderScene>().DebugLines() = nav->DebugLines();
        mLinesHanded = true;
    } else if (mLinesHanded) {
        mWorld.Module<engine::RenderScene>().DebugLines().clear();
        mLinesHanded = false;
    }
}
