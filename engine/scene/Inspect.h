#pragma once
// Reading and writing the running game's state through text paths, as scripts and a debugger
// do: `scene`, `scene.index`, `timescale`, `pref KEY`, `static Class.member`, `Type.field`,
// followed by `.field`, `[i]`, `.count`, `.shown`, `.enabled`, `.position`, `.x` ... steps.
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/World.h"

namespace engine {

// A value read from the game or written into it.
struct Value {
    std::variant<std::monostate, bool, double, std::string> v;
    bool IsNull() const { return v.index() == 0; }
    std::string ToString() const;
};

// Parses `true`, `false`, `null`, a number or a double-quoted text.
bool ParseValue(std::string_view text, Value& out);
// True when `actual` equals `expected` (numbers within 1e-4).
bool Matches(const Value& actual, const Value& expected);

bool ReadPath(World& world, std::string_view path, Value& out, std::string& error);
bool WritePath(World& world, std::string_view path, const Value& value, std::string& error);
// The object a path leads to (a component stands for its object); nullptr and a message if none.
Object* ObjectAtPath(World& world, std::string_view path, std::string& error);
// Calls `Type.Operation` with an optional argument on the first component of that type.
bool CallOperation(World& world, std::string_view target, const Value& arg, std::string& error);

}  // namespace engine
