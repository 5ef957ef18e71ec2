#pragma once
// What each kind of field does wherever fields are handled: one entry per kind.
#include <functional>
#include <string>

#include "engine/core/Fields.h"

namespace engine {

// Where references of a copied tree lead: to the copies of what lies inside it, else unchanged.
struct CopyRefs {
    std::function<Object*(Object*)> object;
    std::function<Component*(Component*)> component;
};

// Copies the value of `from` into `to`, two fields of one declaration on different components.
// Button calls are bound again to their (mapped) targets; false, and why, when that fails.
bool CopyField(const FieldInfo& from, const FieldInfo& to, const CopyRefs& refs, std::string& error);

}  // namespace engine
