#pragma once
// What each kind of field does wherever fields are handled: loaded from a file or a script,
// written to the state dump, read by a script, copied from a prototype. One entry per kind.
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/anim/AnimController.h"
#include "engine/core/Fields.h"

namespace engine {

struct Value;

// Where a value being loaded comes from: a file resolves references by path once the whole
// file exists; a script cannot set them.
class FieldSource {
public:
    virtual ~FieldSource() = default;
    // The start of a message about `field`: the file, the object and the field.
    virtual std::string Where(const std::string& field) const = 0;
    // An object or component reference given by path.
    virtual bool Reference(const FieldInfo& f, const std::string& path, const std::string& field,
                           std::string& error) = 0;
    // The target of a button call, given by path; the call is bound to it once it is found.
    virtual bool CallTarget(CallBinding& call, const std::string& path, const std::string& field,
                            std::string& error) = 0;
    // A template file.
    virtual bool Template(TemplateRef& out, const std::string& path, const std::string& field, std::string& error) = 0;
    // An animation controller file.
    virtual bool Controller(ControllerRef& out, const std::string& path, const std::string& field,
                            std::string& error) = 0;
};

// Where references of a copied tree lead: to the copies of what lies inside it, else unchanged.
struct CopyRefs {
    std::function<Object*(Object*)> object;
    std::function<Component*(Component*)> component;
};

struct FieldKindOps {
    // Sets the field from `v`; false, and the message, when the value does not fit.
    bool (*load)(FieldSource& source, const FieldInfo& f, const nlohmann::json& v, const std::string& field,
                 std::string& error);
    // The field's value as files write it (references as paths, none as null).
    nlohmann::json (*save)(const FieldInfo& f);
    // Copies `from` into `to`, two fields of one declaration on different components.
    bool (*copy)(const FieldInfo& from, const FieldInfo& to, const CopyRefs& refs, std::string& error);
};

const FieldKindOps& OpsOf(FieldKind kind);

// The deepest lists and objects a field's value may nest.
constexpr int kMaxValueDepth = 32;

// Loads a field from a file's or a script's value, checking its depth first.
bool LoadField(FieldSource& source, const FieldInfo& f, const nlohmann::json& v, const std::string& field,
               std::string& error);
nlohmann::json SaveField(const FieldInfo& f);
// Button calls are bound again to their (mapped) targets; false, and why, when that fails.
bool CopyField(const FieldInfo& from, const FieldInfo& to, const CopyRefs& refs, std::string& error);

// A script's view of a field: numbers, texts, true/false, null, vectors; a list reads as its length.
Value ReadField(const FieldInfo& f);
// Writes a script's value into a field, as a file would; `path` names it in messages.
bool WriteField(const FieldInfo& f, const Value& value, const std::string& path, std::string& error);

}  // namespace engine
