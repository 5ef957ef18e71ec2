#pragma once
// Reading and writing the running game's state through text paths, as scripts and a debugger
// do: `scene`, `scene.index`, `timescale`, `pref KEY`, `static Class.member`, `#Type` (how many
// components of the type there are), `Type.field` (the first component of the type) or
// `Type[i].field` (the i-th, in creation order), followed by `.field`, `[i]`, `.count`,
// `.shown`, `.enabled`, `.position`, `.rotation`, `.x` ... steps. Components counted and
// indexed are those not removed, hidden ones included.
#include <string>
#include <string_view>
#include "engine/content/Value.h"
#include "engine/core/World.h"

namespace engine {

bool ReadPath(World& world, std::string_view path, Value& out, std::string& error);
// Writes a field or a process-wide value. Writing `.position` or `.rotation` (Euler degrees) of
// an object, or a coordinate of one, moves the object, and its colliders with it at once: a
// character controller's capsule is where the object now is (a teleport).
bool WritePath(World& world, std::string_view path, const Value& value, std::string& error);
// The object a path leads to (a component stands for its object); nullptr and a message if none.
Object* ObjectAtPath(World& world, std::string_view path, std::string& error);
// Calls `PATH.Operation` with an optional argument on the component that PATH names
// (`Type.Operation`: the first of that type; `Type[i].Operation`: the i-th).
bool CallOperation(World& world, std::string_view target, const Value& arg, std::string& error);

}  // namespace engine
