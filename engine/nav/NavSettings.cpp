/*
 * Forces bake settings into fixed limits and reports what it changed, one message for each value,
 * through a single template for float and int.
 */
#include "engine/nav/NavSettings.h"

#include <cmath>

namespace engine {

namespace {

template <class T>
void Limit(const char* name, T& value, T lo, T hi, std::vector<std::string>& messages) {
    T fixed = value;
    if (!(fixed >= lo)) fixed = lo;  // also catches NaN
    if (fixed > hi) fixed = hi;
    if (fixed == value) return;
    messages.push_back(std::string("nav settings: ") + name + " " + std::to_string(value) + " is outside " +
                       std::to_string(lo) + ".." + std::to_string(hi) + ", using " + std::to_string(fixed));
    value = fixed;
}

}  // namespace

void ClampNavSettings(NavBakeSettings& s, std::vector<std::string>& messages) {
    Limit("agentRadius", s.agentRadius, 0.0f, 5.0f, messages);
    Limit("agentHeight", s.agentHeight, 0.1f, 20.0f, messages);
    Limit("agentClimb", s.agentClimb, 0.0f, 5.0f, messages);
    Limit("maxSlope", s.maxSlope, 0.0f, 85.0f, messages);
    Limit("cellSize", s.cellSize, 0.05f, 4.0f, messages);
    Limit("cellHeight", s.cellHeight, 0.02f, 2.0f, messages);
    Limit("tileSize", s.tileSize, 16, 1024, messages);
    Limit("maxWaterDepth", s.maxWaterDepth, 0.0f, 100.0f, messages);
}

}  // namespace engine
