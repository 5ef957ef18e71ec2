/*
 * Mirrors the stored money total in the static totalMoneys and writes it to a text. OnBegin loads
 * the total, OnStep displays it, and Credit updates store and static together, so the next step
 * shows the new amount.
 */
#include "game/flow/MoneyManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/storage/Preferences.h"
#include "game/common/Names.h"
#include "game/common/NumberText.h"

namespace game {

int MoneyManager::totalMoneys = 0;
int MoneyManager::theMoney = 0;

void MoneyManager::Describe(engine::Fields& f) { f.Designer("moneyText", moneyText); }

void MoneyManager::OnBegin() {
    totalMoneys = GetWorld().Module<engine::Preferences>().GetInt(pref::kMoneys, 0);
    theMoney = 0;
    engine::Object* display = GetWorld().FindWithTag(tag::kMoneys);
    // With no tagged object the reference becomes null, even if a designer had set it.
    moneyText = display ? display->Get<engine::Text>() : nullptr;
}

void MoneyManager::OnStep() { SetNumberText(moneyText, "MONEY  : $", totalMoneys); }

void MoneyManager::Credit(engine::World& world, int amount) {
    // Widened to 64 bits before adding, so the clamp below sees the true sum and not an overflowed
    // one.
    const int64_t total = int64_t{world.Module<engine::Preferences>().GetInt(pref::kMoneys, 0)} + amount;
    totalMoneys = static_cast<int>(
        std::clamp<int64_t>(total, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    world.Module<engine::Preferences>().SetInt(pref::kMoneys, totalMoneys);
}

}  // namespace game
