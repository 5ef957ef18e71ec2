#pragma once
// A value of a field or a process-wide variable, as text paths and scene tools read and write it.
#include <string>
#include <string_view>
#include <variant>

#include "engine/math/Math.h"

namespace engine {

// A value read from the game or written into it.
struct Value {
    std::variant<std::monostate, bool, double, std::string, Vec3> v;
    bool IsNull() const { return v.index() == 0; }
    std::string ToString() const;
};

// Parses `true`, `false`, `null`, a number or a double-quoted text.
bool ParseValue(std::string_view text, Value& out);
// True when `actual` equals `expected` (numbers, and each coordinate of a vector, within 1e-4).
bool Matches(const Value& actual, const Value& expected);

}  // namespace engine
