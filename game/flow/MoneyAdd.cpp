/*
 * Polls two keys each frame and moves the money held by the shared SaveManager by one step up or
 * down, saving after each press. Without a SaveManager instance the keys do nothing.
 */
#include "game/flow/MoneyAdd.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/common/Names.h"
#include "game/common/SaveManager.h"

namespace game {

namespace {
constexpr int kStep = 100;

// Adds in 64 bits so that the sum cannot overflow before the clamp: 2147483600 + 100 gives
// 2147483700, which is cut to 2147483647.
int AddSaturating(int money, int delta) {
    return static_cast<int>(std::clamp<int64_t>(int64_t{money} + delta, std::numeric_limits<int32_t>::min(),
                                                std::numeric_limits<int32_t>::max()));
}
}  // namespace

void MoneyAdd::OnFrame() {
    SaveManager* store = SaveManager::instance;
    if (!store) return;
    const engine::Input& in = GetWorld().Module<engine::Input>();
    // E wins when both go down in the same frame.
    int delta = 0;
    if (in.GetKeyDown(key::kAddMoney)) delta = kStep;
    else if (in.GetKeyDown(key::kTakeMoney)) delta = -kStep;
    if (delta == 0) return;
    store->money = AddSaturating(store->money, delta);
    store->Save();
}

}  // namespace game
