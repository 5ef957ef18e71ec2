/*
 * Finds the text on its own object once at creation, then rewrites it each frame; without a
 * SaveManager the text stays as it was.
 */
#include "game/flow/MoneyCounter.h"

#include "engine/core/Object.h"
#include "game/common/NumberText.h"
#include "game/common/SaveManager.h"

namespace game {

void MoneyCounter::Describe(engine::Fields& f) { f.RunTime("txt", txt); }

void MoneyCounter::OnCreate() { txt = GetObject().Get<engine::Text>(); }

void MoneyCounter::OnFrame() {
    if (!SaveManager::instance) return;
    SetNumberText(txt, "SAVED : $", SaveManager::instance->money);
}

}  // namespace game
