#pragma once
// The hour of the day that the creatures' herds keep to. A day clock writes it as its day turns;
// without one it stays where the scene, a test or a script put it.
namespace game {

struct DayHour {
    static float hour;  // 0 to 24; any other value is read wrapped into that day
};

// `hour` wrapped into [0, 24).
float WrapHour(float hour);

}  // namespace game
