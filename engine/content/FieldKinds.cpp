/*
 * Gives each kind of field three operations, loading from JSON, saving to JSON and copying, in one
 * table indexed by the kind. LoadField, SaveField and CopyField pick the row and call it, and
 * records and lists come back to the table for their members and elements. Loaders check the JSON,
 * then write through the field's raw pointer; object paths, templates, controllers and call
 * targets are handed to the FieldSource. ReadField and WriteField serve scripts by passing a Value
 * through the same JSON functions, so a script meets the same type and range checks as a file.
 */
#include "engine/content/FieldKinds.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/core/Calls.h"
#include "engine/core/Object.h"
#include "engine/content/ContentImpl.h"
#include "engine/content/Value.h"

namespace engine {

using json = nlohmann::json;
using Impl = Content::Impl;

namespace {

// The limits of an int, kept as long long so that LoadInt can test a value before narrowing it:
// 3000000000 is refused, not wrapped to a negative number.
constexpr long long kIntMin = std::numeric_limits<int>::min();
constexpr long long kIntMax = std::numeric_limits<int>::max();

// Builds the message and returns false, so that a loader can refuse a value in one return
// statement.
bool Bad(FieldSource& s, const std::string& field, const json& v, std::string_view expected, std::string& error) {
    error = s.Where(field) + ": expected " + std::string(expected) + ", found " + Impl::Describe(v);
    return false;
}

// The cast is unchecked: the type named here must be the one f.ptr points to. The table ensures
// this by pairing each kind with functions written for its type, and a wrong pairing would read or
// write foreign memory.
template <class T>
T& As(const FieldInfo& f) {
    return *static_cast<T*>(f.ptr);
}

// Serves the kinds that need no mapping of references: a plain assignment that cannot report
// failure. For a clip it copies the pointer, so both fields share one AudioClip.
template <class T>
bool CopyValue(const FieldInfo& from, const FieldInfo& to, const CopyRefs&, std::string&) {
    As<T>(to) = As<T>(from);
    return true;
}

// Reads n floats in a row from p. Callers pass the address of a vector's x or a color's r, so
// those members must lie side by side in declaration order.
json Floats(const float* p, int n) {
    json a = json::array();
    for (int i = 0; i < n; ++i) a.push_back(p[i]);
    return a;
}

// --- plain values ---

bool LoadBool(FieldSource& s, const FieldInfo& f, const json& v, const std::string& field, std::string& error) {
    if (!v.is_boolean()) return Bad(s, field, v, "true or false", error);
    // GetBool and SetBool take the whole FieldInfo instead of a bool pointer, as these functions
    // also serve BoolEntry, the last row of the table.
    SetBool(f, v.get<bool>());
    return true;
}
json SaveBool(const FieldInfo& f) { return GetBool(f); }
bool CopyBool(const FieldInfo& from, const FieldInfo& to, const CopyRefs&, std::string&) {
    SetBool(to, GetBool(from));
    return true;
}

bool LoadInt(FieldSource& s, const FieldInfo& f, const json& v, const std::string& field, std::string& error) {
    // JSON keeps 3 and 3.0 apart, so a file that writes 3.0 is refused here although the number is
    // whole. WriteField turns whole doubles into integers for this reason.
    if (!v.is_number_integer()) return Bad(s, field, v, "an integer", error);
    long long i;
    if (!Impl::Integer(v, kIntMin, kIntMax, i)) return Bad(s, field, v, "a 32-bit integer", error);
    // The value fits an int by now, so turning it into a double for the range test is exact, and
    // the cast below loses nothing.
    if (!f.InRange(double(i))) return Bad(s, field, v, "an integer " + f.RangeText(), error);
    As<int>(f) = static_cast<int>(i);
    return true;
}
json SaveInt(const FieldInfo& f) { return As<int>(f); }

bool LoadFloat(FieldSource& s, const FieldInfo& f, const json& v, const std::string& field, std::string& error) {
    double d;
    // Number also fails for a number that a float cannot hold, so the message depends on whether v
    // was a number at all.
    if (!Impl::Number(v, d))
        return Bad(s, field, v, v.is_number() ? "a number within the range of a float" : "a number", error);
    if (!f.InRange(d)) return Bad(s, field, v, "a number " + f.RangeText(), error);
    As<float>(f) = static_cast<float>(d);
    return true;
}
json SaveFloat(const FieldInfo& f) { return As<float>(f); }

bool LoadText(FieldSource& s, const FieldInfo& f, const json& v, const std::string& field, std::string& error) {
    if (!v.is_string()) return Bad(s, field, v, "a text", error);
    As<std::string>(f) = v.get<std::string>();
    return true;
}
json SaveText(const FieldInfo& f) { return As<std::string>(f); }

// Each number of a vector within the field's range; the field is written only when all are.
template <std::size_t N>
bool LoadFloats(FieldSource& s, const FieldInfo& f, const json& v, const std::string& field, const char* shape,
                float* out, std::string& error) {
    float read[N];
    if (!Impl::Floats(v, N, read)) return Bad(s, field, v, shape, error);
    for (float x : read)
        if (!f.InRange(x)) return Bad(s, field, v, std::string(shape) + ", each " + f.RangeText(), error);
    std::copy(read, read + N, out);
    return true;
}

bool LoadVec2(FieldSource& s, const FieldInfo& f, const json& v, const std::string& field, std::string& error) {
    return LoadFloats<2>(s, f, v, field, "[x, y]", &As<Vec2>(f).x, error);
}
json SaveVec2(const FieldInfo& f) { return Floats(&As<Vec2>(f).x, 2); }

bool LoadVec3(FieldSource& s, const FieldInfo& f, const json& v, const std::string& field, std::string& error) {
    return LoadFloats<3>(s, f, v, field, "[x, y, z]", &As<Vec3>(f).x, error);
}
json SaveVec3(const FieldInfo& f) { return Floats(&As<Vec3>(f).x, 3); }

bool LoadColor(FieldSource& s, const FieldInfo& f, const json& v, const std::string& field, std::string& error) {
    if (!Impl::ParseColor(v, As<Color>(f))) return Bad(s, field, v, "[r, g, b(, a)] or \"#rrggbb(aa)\"", error);
    return true;
}
// Writes four numbers, alpha included, even when the color was loaded from the "#rrggbb" form.
json SaveColor(const FieldInfo& f) { return Floats(&As<Color>(f).r, 4); }

// The field stores the position of the name in enumNames: with the names "Low" and "High", "High"
// stores 1. Reordering the names therefore changes what an already stored number means.
bool LoadEnum(FieldSource& s, const FieldInfo& f, const json& v, const std::string& field, std::string& error) {
    if (v.is_string())
        for (std::size_t i = 0; i < f.enumNames.size(); ++i)
            if (v.get<std::string>() == f.enumNames[i]) {
                As<int>(f) = static_cast<int>(i);
                return true;
            }
    // Reached both by a value that is not text and by an unknown name; the message lists every
    // accepted name.
    std::string names;
    for (auto* n : f.enumNames) names += (names.empty() ? "" : ", ") + std::string(n);
    return Bad(s, field, v, "one of " + names, error);
}
// The bounds test keeps a number with no name from indexing outside the list; such a number is
// written as it is.
json SaveEnum(const FieldInfo& f) {
    int i = As<int>(f);
    if (i >= 0 && std::size_t(i) < f.enumNames.size()) return f.enumNames[std::size_t(i)];
    return i;
}

// --- references ---

bool LoadRef(FieldSource& s, const FieldInfo& f, const json& v, const std::string& field, std::string& error) {
    // A null succeeds without writing, so the field keeps what it held before. LoadController and
    // LoadClip, in contrast, clear theirs.
    if (v.is_null()) return true;
    if (!v.is_string()) return Bad(s, field, v, "the path of an object, or null", error);
    // The source decides when the path is resolved. With a file the target may not exist yet, so
    // success here does not mean that the field is already set.
    return s.Reference(f, v.get<std::string>(), field, error);
}
json SaveObject(const FieldInfo& f) {
    Object* o = As<Ref<Object>>(f).get();
    return o ? json(o->Path()) : json(nullptr);
}
// A reference into the copied tree must lead to the copy, not the original: a panel that points to
// its own child ends up pointing to the copied child. The mapping is asked only about a target
// that exists.
bool CopyObject(const FieldInfo& from, const FieldInfo& to, const CopyRefs& refs, std::string&) {
    Object* target = As<Ref<Object>>(from).get();
    As<Ref<Object>>(to) = target ? refs.object(target) : nullptr;
    return true;
}
// Only the path of the owning object is written, so two components on the same object give the
// same text.
json SaveComponent(const FieldInfo& f) {
    Component* c = f.getRef(f.ptr);
    return c ? json(c->GetObject().Path()) : json(nullptr);
}
// Goes through getRef and setRef because nothing here names the component type that the reference
// is declared with.
bool CopyComponent(const FieldInfo& from, const FieldInfo& to, const CopyRefs& refs, std::string&) {
    Component* target = from.getRef(from.ptr);
    to.setRef(to.ptr, target ? refs.component(target) : nullptr);
    return true;
}

bool LoadTemplate(FieldSource& s, const FieldInfo& f, const json& v, const std::string& field, std::string& error) {
    if (v.is_null()) return true;
    if (!v.is_string()) return Bad(s, field, v, "the path of a template file, or null", error);
    return s.Template(As<TemplateRef>(f), v.get<std::string>(), field, error);
}
// Whether a template is set is decided by desc; a path without a desc is written as null.
// SaveController follows the same rule.
json SaveTemplate(const FieldInfo& f) {
    auto& t = As<TemplateRef>(f);
    return t.desc ? json(t.path) : json(nullptr);
}

bool LoadController(FieldSource& s, const FieldInfo& f, const json& v, const std::string& field, std::string& error) {
    if (v.is_null()) {
        As<ControllerRef>(f) = {};
        return true;
    }
    if (!v.is_string()) return Bad(s, field, v, "the path of a controller file, or null", error);
    return s.Controller(As<ControllerRef>(f), v.get<std::string>(), field, error);
}
json SaveController(const FieldInfo& f) {
    auto& c = As<ControllerRef>(f);
    return c.desc ? json(c.path) : json(nullptr);
}

bool LoadClip(FieldSource& s, const FieldInfo& f, const json& v, const std::string& field, std::string& error) {
    if (v.is_null()) {
        As<const AudioClip*>(f) = nullptr;
        return true;
    }
    if (!v.is_string()) return Bad(s, field, v, "the name of a sound, or null", error);
    // The field keeps the library's pointer, not a copy, so the clip must outlive the field. The
    // sound must also be in the library before the field is loaded, since an unknown name is an
    // error.
    const AudioClip* clip = ClipLibrary::Get().Find(v.get<std::string>());
    if (!clip) {
        error = s.Where(field) + ": no sound named " + Impl::Describe(v);
        return false;
    }
    As<const AudioClip*>(f) = clip;
    return true;
}
json SaveClip(const FieldInfo& f) {
    auto* c = As<const AudioClip*>(f);
    return c ? json(c->name) : json(nullptr);
}

// The case numbers are positions in the ArgValue variant and must follow its order, or std::get
// throws. An int argument 5 has index 2 and is written as 5; index 0 falls to the default and
// gives null.
json SaveArg(const ArgValue& a) {
    switch (a.index()) {
        case 1: return std::get<bool>(a);
        case 2: return std::get<int>(a);
        case 3: return std::get<float>(a);
        case 4: return std::get<std::string>(a);
        default: return nullptr;
    }
}

bool LoadCall(FieldSource& s, const FieldInfo& f, const json& v, const std::string& field, std::string& error) {
    auto bad = [&](const std::string& why) {
        error = s.Where(field) + ": " + why;
        return false;
    };
    auto& call = As<CallBinding>(f);
    if (!v.is_object()) return bad("expected {\"target\", \"type\", \"call\", \"arg\"}, found " + Impl::Describe(v));
    // Refusing unknown keys turns a misspelling such as "args" into an error instead of a call
    // that silently lacks its argument.
    for (auto& [key, value] : v.items())
        if (key != "target" && key != "type" && key != "call" && key != "arg")
            return bad("unknown key \"" + key + "\"");
    if (!v.contains("target") || !v["target"].is_string()) return bad("\"target\" must be an object path");
    if (!v.contains("type") || !v["type"].is_string()) return bad("\"type\" must be a component type");
    if (!v.contains("call") || !v["call"].is_string()) return bad("\"call\" must be an operation name");
    // Type, operation and argument go in before CallTarget, because Bind reads them from the call
    // once the target is known. Without an "arg" key the argument stays as it was.
    call.type = v["type"].get<std::string>();
    call.operation = v["call"].get<std::string>();
    if (v.contains("arg") && !Impl::ParseArg(v["arg"], call.arg))
        return bad("\"arg\" must be a number, text or true/false");
    return s.CallTarget(call, v["target"].get<std::string>(), field, error);
}
// Writes the same four keys whatever the state of the call: a missing target or argument appears
// as null.
json SaveCall(const FieldInfo& f) {
    auto& c = As<CallBinding>(f);
    Object* target = c.target.get();
    return {{"target", target ? json(target->Path()) : json(nullptr)},
            {"type", c.type},
            {"call", c.operation},
            {"arg", SaveArg(c.arg)}};
}
// The component and operation bound in the source are not copied, since they lead to the
// original's component. The copy takes the names and the argument, maps the target, and is bound
// anew.
bool CopyCall(const FieldInfo& from, const FieldInfo& to, const CopyRefs& refs, std::string& error) {
    auto& src = As<CallBinding>(from);
    auto& dst = As<CallBinding>(to);
    dst.type = src.type;
    dst.operation = src.operation;
    dst.arg = src.arg;
    Object* target = src.target.get();
    dst.target = target ? refs.object(target) : nullptr;
    // Without a target there is nothing to bind and the copy counts as a success; otherwise the
    // result and message are those of Bind.
    return !dst.target || Bind(dst, error);
}

// --- records and lists ---

bool LoadRecord(FieldSource& s, const FieldInfo& f, const json& v, const std::string& field, std::string& error) {
    if (!v.is_object()) return Bad(s, field, v, "an object", error);
    Fields fs;
    // The described fields point into this record, so loading one writes straight into it. Keys
    // missing from the JSON leave their fields alone, and those loaded before a failing key stay
    // changed.
    f.describe(f.ptr, fs);
    for (auto& [key, value] : v.items()) {
        const FieldInfo* sub = fs.Find(key);
        std::string name = field + "." + key;
        if (!sub) {
            error = s.Where(name) + ": unknown field";
            return false;
        }
        if (!sub->designer) {
            error = s.Where(name) + ": computed at run time, cannot be set";
            return false;
        }
        // Calls the table directly instead of LoadField, because the depth of the whole value,
        // this part included, was checked at the start. The name grows on the way down, as in
        // "door.speed", so that messages point to the exact spot.
        if (!OpsOf(sub->kind).load(s, *sub, value, name, error)) return false;
    }
    return true;
}
// Writes every described field, also the run-time ones that LoadRecord refuses to set.
json SaveRecord(const FieldInfo& f) {
    Fields fs;
    f.describe(f.ptr, fs);
    json o = json::object();
    for (auto& sub : fs.items) o[std::string(sub.name)] = SaveField(sub);
    return o;
}
// Fields are paired by position, not by name, so both records must describe the same fields in the
// same order.
bool CopyRecord(const FieldInfo& from, const FieldInfo& to, const CopyRefs& refs, std::string& error) {
    Fields a, b;
    from.describe(from.ptr, a);
    to.describe(to.ptr, b);
    for (std::size_t i = 0; i < a.items.size() && i < b.items.size(); ++i)
        if (!CopyField(a.items[i], b.items[i], refs, error)) return false;
    return true;
}

bool LoadList(FieldSource& s, const FieldInfo& f, const json& v, const std::string& field, std::string& error) {
    if (!v.is_array()) return Bad(s, field, v, "a list", error);
    // The list takes its new length first, so that Element(i) has something to point to. If an
    // element fails, the list keeps that length, with the earlier elements already loaded.
    f.listResize(f.ptr, v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        FieldInfo e = f.Element(i);
        if (!OpsOf(e.kind).load(s, e, v[i], field + "[" + std::to_string(i) + "]", error)) return false;
    }
    return true;
}
json SaveList(const FieldInfo& f) {
    json a = json::array();
    for (std::size_t i = 0, n = f.listSize(f.ptr); i < n; ++i) a.push_back(SaveField(f.Element(i)));
    return a;
}
bool CopyList(const FieldInfo& from, const FieldInfo& to, const CopyRefs& refs, std::string& error) {
    const std::size_t n = from.listSize(from.ptr);
    // Must come before the loop: Element leads into the list's storage, which a resize may move.
    to.listResize(to.ptr, n);
    for (std::size_t i = 0; i < n; ++i)
        if (!CopyField(from.Element(i), to.Element(i), refs, error)) return false;
    return true;
}

// In the order of FieldKind.
const FieldKindOps kOps[] = {
    {LoadBool, SaveBool, CopyBool},                              // Bool
    {LoadInt, SaveInt, CopyValue<int>},                          // Int
    {LoadFloat, SaveFloat, CopyValue<float>},                    // Float
    {LoadText, SaveText, CopyValue<std::string>},                // Text
    {LoadVec2, SaveVec2, CopyValue<Vec2>},                       // Vec2
    {LoadVec3, SaveVec3, CopyValue<Vec3>},                       // Vec3
    {LoadColor, SaveColor, CopyValue<Color>},                    // Color
    {LoadEnum, SaveEnum, CopyValue<int>},                        // Enum
    {LoadRef, SaveObject, CopyObject},                           // Object
    {LoadRef, SaveComponent, CopyComponent},                     // Component
    {LoadTemplate, SaveTemplate, CopyValue<TemplateRef>},        // Template
    {LoadController, SaveController, CopyValue<ControllerRef>},  // Controller
    {LoadClip, SaveClip, CopyValue<const AudioClip*>},           // Clip
    {LoadCall, SaveCall, CopyCall},                              // Call
    {LoadRecord, SaveRecord, CopyRecord},                        // Record
    {LoadList, SaveList, CopyList},                              // List
    {LoadBool, SaveBool, CopyBool},                              // BoolEntry
};
// Checks only the number of rows and relies on BoolEntry being the last kind. Two swapped rows
// would still compile and run the wrong functions on a field's memory.
static_assert(std::size(kOps) == std::size_t(FieldKind::BoolEntry) + 1, "one entry per kind of field");

// A script cannot name what a reference, call or template would need.
class ScriptSource : public FieldSource {
public:
    explicit ScriptSource(const std::string& path) : mPath(path) {}
    // Leaves out the field name, since the path a script uses already names the field.
    std::string Where(const std::string&) const override { return "\"" + mPath + "\""; }
    bool Reference(const FieldInfo&, const std::string&, const std::string&, std::string& error) override {
        return Refuse(error);
    }
    bool CallTarget(CallBinding&, const std::string&, const std::string&, std::string& error) override {
        return Refuse(error);
    }
    bool Template(TemplateRef&, const std::string&, const std::string&, std::string& error) override {
        return Refuse(error);
    }
    bool Controller(ControllerRef&, const std::string&, const std::string&, std::string& error) override {
        return Refuse(error);
    }

private:
    // The one answer of all four overrides. WriteField turns away the kinds that would need them
    // before it makes a source.
    bool Refuse(std::string& error) const {
        error = "\"" + mPath + "\" cannot be written from a script";
        return false;
    }
    // A reference, not a copy: the string must outlive the source, as the path parameter of
    // WriteField does.
    const std::string& mPath;
};

}  // namespace

// The kind is used as an index with no bounds check, so it must be a declared FieldKind.
const FieldKindOps& OpsOf(FieldKind kind) { return kOps[std::size_t(kind)]; }

bool LoadField(FieldSource& source, const FieldInfo& f, const json& v, const std::string& field, std::string& error) {
    // Measured once for the whole value before any loader recurses into it, which bounds the
    // recursion: 32 levels pass, 33 are refused.
    if (Impl::ValueDepth(v, kMaxValueDepth) > kMaxValueDepth) {
        error = source.Where(field) + ": the value nests deeper than " + std::to_string(kMaxValueDepth) + " levels";
        return false;
    }
    return OpsOf(f.kind).load(source, f, v, field, error);
}

json SaveField(const FieldInfo& f) { return OpsOf(f.kind).save(f); }

// The row is chosen by the kind of `from` alone, so `to` must have the same kind and type.
bool CopyField(const FieldInfo& from, const FieldInfo& to, const CopyRefs& refs, std::string& error) {
    return OpsOf(from.kind).copy(from, to, refs, error);
}

Value ReadField(const FieldInfo& f) {
    // Handled before saving, so a list of three reads as 3 without its elements being converted.
    if (f.kind == FieldKind::List) return {double(f.listSize(f.ptr))};
    // Going through the saved form makes an enum read as its name, a reference as its path and an
    // int as a double.
    const json v = SaveField(f);
    if (v.is_boolean()) return {v.get<bool>()};
    if (v.is_number()) return {v.get<double>()};
    if (v.is_string()) return {v.get<std::string>()};
    // A vector is saved as an array, which none of the tests above accept, so its value is taken
    // from the field itself. Whatever else gives an array, an object or null, such as a color or
    // an empty reference, reads as null.
    if (f.kind == FieldKind::Vec3) return {As<Vec3>(f)};
    return {};
}

bool WriteField(const FieldInfo& f, const Value& value, const std::string& path, std::string& error) {
    switch (f.kind) {
        case FieldKind::Object:
        case FieldKind::Component:
        case FieldKind::Template:
        case FieldKind::Controller:
        case FieldKind::Call:
        case FieldKind::Record:
        case FieldKind::List: error = "\"" + path + "\" cannot be written from a script"; return false;
        default: break;
    }
    json v;
    // Script numbers are doubles: 3.0 becomes the integer 3, which LoadInt accepts, while 2.5
    // stays a fraction and is refused there. The limit of 9.0e18 lies below the largest long long,
    // about 9.22e18, so the cast is defined; NaN and infinity stay doubles. A null Value leaves v
    // null, which LoadClip takes as no sound.
    if (auto* b = std::get_if<bool>(&value.v)) v = *b;
    else if (auto* s = std::get_if<std::string>(&value.v)) v = *s;
    else if (auto* p = std::get_if<Vec3>(&value.v)) v = json::array({p->x, p->y, p->z});
    else if (auto* d = std::get_if<double>(&value.v)) {
        // A whole number is an integer to the fields that take one.
        if (*d == std::floor(*d) && std::fabs(*d) < 9.0e18) v = static_cast<long long>(*d);
        else v = *d;
    }
    ScriptSource source(path);
    std::string why;
    if (OpsOf(f.kind).load(source, f, v, path, why)) return true;
    // The loader's own message is dropped for one that shows the value as the script gave it, with
    // the allowed range when the field has one.
    error = "\"" + path + "\" cannot take " + value.ToString();
    if (f.HasRange()) error += ": " + f.RangeText();
    return false;
}

}  // namespace engine
