/*
 * Lets three keys switch debug views held by other modules, and gathers the lines of two of them
 * into the one list that the drawing reads, remembering whether it filled that list so that it can
 * empty it afterwards.
 */
#include "DebugViews.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/nav/NavWorld.h"
#include "engine/render/RenderScene.h"
#include "game/common/SenseDebug.h"
#include "game/flow/Settings.h"

void DebugViews::BeginFrame() {
    if (!mWorld.Module<engine::Input>().GetKeyDown(engine::Key::F3)) return;
    if (auto* settings = mWorld.FindModule<game::Settings>()) settings->ToggleFrameTime();
}

void DebugViews::Update(double /*seconds*/) {
    engine::Input& input = mWorld.Module<engine::Input>();
    engine::NavWorld* nav = mWorld.FindModule<engine::NavWorld>();
    if (nav && input.GetKeyDown(engine::Key::F4)) nav->SetDebugView(!nav->DebugView());
    game::SenseDebug* senses = mWorld.FindModule<game::SenseDebug>();
    if (input.GetKeyDown(engine::Key::F5)) {
        // FindModule can give null, so the press goes through Module, whose reference also makes
        // sensesOn below right in this same frame.
        senses = &mWorld.Module<game::SenseDebug>();
        senses->SetOn(!senses->on);
    }
    const bool navOn = nav && nav->DebugView(), sensesOn = senses && senses->on;
    if (navOn || sensesOn) {
        // Copies into the same list each frame: its room is kept, nothing is allocated.
        auto& lines = mWorld.Module<engine::RenderScene>().DebugLines();
        if (navOn) {
            lines = nav->DebugLines();
        } else {
            lines.clear();
        }
        if (sensesOn) lines.insert(lines.end(), senses->lines.begin(), senses->lines.end());
        mLinesHanded = true;
    } else if (mLinesHanded) {
        // Runs once, in the first frame with both views off; later frames leave the list alone.
        mWorld.Module<engine::RenderScene>().DebugLines().clear();
        mLinesHanded = false;
    }
}
