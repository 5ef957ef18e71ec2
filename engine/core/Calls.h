#pragma once
// Operations bound to components once, then called with no name lookup: button calls, clip
// events, and the calls of scripts and tests.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Fields.h"

namespace engine {

class Object;

// An operation of one component.
struct BoundCall {
    Ref<Component> component;
    const OperationInfo* op = nullptr;
    // Calls it; false when the component is gone.
    bool operator()(const ArgValue& arg = {}) const;
};

// Binds a scene call to the first component of its type on its target and to the operation
// taking its argument (a whole number may stand for a float). False, and why, when either is missing.
bool Bind(CallBinding& call, std::string& error);
// Calls a bound scene call; false when it is unbound or its component is gone.
bool Invoke(const CallBinding& call);

// The operations of that name, taking an argument of `arg`'s kind, on the components of the
// object (all of them, or the first that has one), appended to `out`.
void BindOn(Object& object, std::string_view operation, ArgKind arg, bool allComponents, std::vector<BoundCall>& out);
// Whether some component of the object has the operation, taking an argument of that kind.
bool HasOperation(const Object& object, std::string_view operation, ArgKind arg);
// Binds and calls at once (scripts, tests): true when some component had the operation.
bool InvokeOn(Object& object, std::string_view operation, const ArgValue& arg, bool allComponents = false);

}  // namespace engine
