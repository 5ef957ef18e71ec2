/*
 * Holds the shared hour and folds numbers into one day: -1 becomes 23, 25 becomes 1.
 */
#include "game/common/DayHour.h"

#include <cmath>

namespace game {

float DayHour::hour = 8;

float WrapHour(float hour) {
    // NaN and infinity have no usable remainder, so they count as midnight.
    if (!std::isfinite(hour)) return 0;
    const float wrapped = std::fmod(hour, 24.0f);
    return wrapped < 0 ? wrapped + 24 : wrapped;
}

}  // namespace game
