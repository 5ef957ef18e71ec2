// JSON to fields: a component's or a record's values from a scene or template file, checked
// against the declaration of its type.
#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/core/Calls.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/scene/ContentImpl.h"

namespace engine {

using json = nlohmann::json;

namespace {

constexpr std::size_t kDescribeChars = 60;

// Writes `v` into `out` until it holds more than `limit` characters: a bad value may be huge.
void DescribeInto(const json& v, std::string& out, std::size_t limit) {
    const auto replace = json::error_handler_t::replace;  // a text cut short may end inside a character
    if (v.is_string()) {
        const auto& text = v.get_ref<const std::string&>();
        // Takes just enough bytes to pass the limit: with 60 allowed and 50 written it takes 11,
        // which with the quotes makes 63. Describe cuts only what passes the limit, so a shortened
        // text is not mistaken for a complete one.
        out += json(text.substr(0, limit + 1 - std::min(out.size(), limit))).dump(-1, ' ', false, replace);
        return;
    }
    if (!v.is_structured()) { out += v.dump(-1, ' ', false, replace); return; }
    out += v.is_object() ? '{' : '[';
    bool first = true;
    // Each nested level writes its bracket before this test, so deep nesting stops near the limit
    // just as a long list does. A closing bracket added after an early stop falls in the part
    // Describe cuts away.
    for (auto it = v.begin(); it != v.end() && out.size() <= limit; ++it) {
        if (!first) out += ',';
        first = false;
        if (v.is_object()) {
            DescribeInto(json(it.key()), out, limit);
            out += ':';
        }
        DescribeInto(*it, out, limit);
    }
    out += v.is_object() ? '}' : ']';
}

}  // namespace

// A text of 61 characters keeps its first 57 and gains three dots, 60 in all; one of exactly 60
// stays whole.
std::string Content::Impl::Describe(const json& v) {
    std::string s;
    DescribeInto(v, s, kDescribeChars);
    return s.size() > kDescribeChars ? s.substr(0, kDescribeChars - 3) + "..." : s;
}

// Takes integers as well as fractions and refuses what a float cannot hold, such as 1e39, so
// callers may narrow `out` without overflow. `out` may be written even when the result is false.
bool Content::Impl::Number(const json& v, double& out) {
    if (!v.is_number()) return false;
    out = v.get<double>();
    return std::isfinite(out) && std::fabs(out) <= std::numeric_limits<float>::max();
}

// Both bounds are included. The JSON kind decides, not the value, so 5.0 is refused.
bool Content::Impl::Integer(const json& v, long long low, long long high, long long& out) {
    // A number above the signed 64-bit range is kept unsigned; read as signed it would wrap.
    if (v.is_number_unsigned()) {
        const auto u = v.get<unsigned long long>();
        // A negative `high` is caught first, since the cast would turn it into a huge unsigned
        // bound.
        if (high < 0 || u > static_cast<unsigned long long>(high)) return false;
        out = static_cast<long long>(u);
        return out >= low;
    }
    if (!v.is_number_integer()) return false;
    out = v.get<long long>();
    return out >= low && out <= high;
}

// Counts levels of lists and objects: 7 gives 0, [] gives 1, [[7]] gives 2. The limit also ends
// the recursion, so a very deep value is not walked to its end: with limit 1, four nested lists
// report 3, enough to show that the limit is passed.
int Content::Impl::ValueDepth(const json& v, int limit) {
    if (!v.is_structured()) return 0;
    if (limit < 0) return 1;
    int deepest = 0;
    for (auto& item : v) deepest = std::max(deepest, ValueDepth(item, limit - 1));
    return deepest + 1;
}

// The length must match exactly and is checked before anything is written. A bad element later on
// leaves the earlier ones in `out`.
bool Content::Impl::Floats(const json& v, std::size_t n, float* out) {
    if (!v.is_array() || v.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        double d;
        if (!Number(v[i], d)) return false;
        out[i] = static_cast<float>(d);
    }
    return true;
}

// `c` changes only on success. "#ff8000" gives 1, about 0.5 and 0, and alpha stays 1 because 7
// characters hold only three pairs. Numbers in a list are taken as they are, without clamping.
bool Content::Impl::ParseColor(const json& v, Color& c) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        unsigned parts[4] = {0, 0, 0, 255};
        for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
            std::string hex = s.substr(1 + i * 2, 2);
            // Checked before stoul, which throws when it finds no digits and would accept a sign,
            // as in "+f".
            if (hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
            parts[i] = static_cast<unsigned>(std::stoul(hex, nullptr, 16));
        }
        c = {parts[0] / 255.0f, parts[1] / 255.0f, parts[2] / 255.0f, parts[3] / 255.0f};
        return true;
    }
    float f[4] = {1, 1, 1, 1};
    // A list of three fails the first call on its length alone, so f[3] is still 1 when the second
    // call fills the rest.
    if (Floats(v, 4, f) || Floats(v, 3, f)) { c = {f[0], f[1], f[2], f[3]}; return true; }
    return false;
}

// The JSON kind picks the argument's type: 3 becomes an int, 3.0 a float. An integer also passes
// the general number test, so its own test stands first, and one outside 32 bits is refused rather
// than turned into a float.
bool Content::Impl::ParseArg(const json& v, ArgValue& arg) {
    if (v.is_null()) arg = std::monostate{};
    else if (v.is_boolean()) arg = v.get<bool>();
    else if (v.is_number_integer()) {
        long long i;
        if (!Integer(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), i)) return false;
        arg = static_cast<int>(i);
    } else if (v.is_number()) {
        double d;
        if (!Number(v, d)) return false;
        arg = static_cast<float>(d);
    }
    else if (v.is_string()) arg = v.get<std::string>();
    else return false;
    return true;
}

// `describe` lists fields that point into `record`, so Apply writes straight into it. Keys missing
// from `v` keep their present value, and on failure the fields applied before the bad one stay
// changed. The name grows at each level, so an error names the exact value.
bool Content::Impl::ApplyRecord(Ctx& c, void* record, void (*describe)(void*, Fields&), const json& v,
                                Object& o, const std::string& field, std::string& error) {
    if (!v.is_object()) { error = Where(c, o, field) + ": expected an object, found " + Describe(v); return false; }
    Fields fs;
    describe(record, fs);
    for (auto& [key, value] : v.items()) {
        const FieldInfo* f = fs.Find(key);
        std::string name = field + "." + key;
        if (!f) { error = Where(c, o, name) + ": unknown field"; return false; }
        if (!f->designer) { error = Where(c, o, name) + ": computed at run time, cannot be set"; return false; }
        if (!Apply(c, *f, value, o, name, error)) return false;
    }
    return true;
}

// Each case writes through f.ptr, which must point to a live value of the type it casts to. Object
// and component references are only queued in c.refs, because their target may not be built yet;
// ApplyCall queues its target too. Records and lists come back here for their parts.
bool Content::Impl::Apply(Ctx& c, const FieldInfo& f, const json& v, Object& o, const std::string& field,
                          std::string& error) {
    auto bad = [&](std::string_view expected) {
        error = Where(c, o, field) + ": expected " + std::string(expected) + ", found " + Describe(v);
        return false;
    };
    double d;
    switch (f.kind) {
        case FieldKind::Bool:
        case FieldKind::BoolEntry:
            if (!v.is_boolean()) return bad("true or false");
            SetBool(f, v.get<bool>());
            return true;
        case FieldKind::Int: {
            // Tested apart from Integer so that 2.5 and 3000000000 get different messages.
            if (!v.is_number_integer()) return bad("an integer");
            long long i;
            if (!Integer(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), i))
                return bad("a 32-bit integer");
            *static_cast<int*>(f.ptr) = static_cast<int>(i);
            return true;
        }
        case FieldKind::Float:
            if (!Number(v, d)) return bad(v.is_number() ? "a number within the range of a float" : "a number");
            *static_cast<float*>(f.ptr) = static_cast<float>(d);
            return true;
        case FieldKind::Text:
            if (!v.is_string()) return bad("a text");
            *static_cast<std::string*>(f.ptr) = v.get<std::string>();
            return true;
        case FieldKind::Vec2:
            // Floats gets the address of x and writes y as the next float, so the members must lie
            // side by side in this order. Vec3 relies on the same.
            if (!Floats(v, 2, &static_cast<Vec2*>(f.ptr)->x)) return bad("[x, y]");
            return true;
        case FieldKind::Vec3:
            if (!Floats(v, 3, &static_cast<Vec3*>(f.ptr)->x)) return bad("[x, y, z]");
            return true;
        case FieldKind::Color:
            if (!ParseColor(v, *static_cast<Color*>(f.ptr))) return bad("[r, g, b(, a)] or \"#rrggbb(aa)\"");
            return true;
        case FieldKind::Enum: {
            // Stores the position of the matching name, so the second name gives 1; upper and
            // lower case differ. Anything else, a number included, ends in the message that lists
            // the names.
            if (v.is_string())
                for (std::size_t i = 0; i < f.enumNames.size(); ++i)
                    if (v.get<std::string>() == f.enumNames[i]) {
                        *static_cast<int*>(f.ptr) = static_cast<int>(i);
                        return true;
                    }
            std::string names;
            for (auto* n : f.enumNames) names += (names.empty() ? "" : ", ") + std::string(n);
            return bad("one of " + names);
        }
        case FieldKind::Object:
        case FieldKind::Component: {
            // Null queues nothing, and the field keeps what it held.
            if (v.is_null()) return true;
            if (!v.is_string()) return bad("the path of an object, or null");
            std::string path = v.get<std::string>();
            // The closure runs after this call has returned, so it keeps copies: a record's
            // FieldInfo lives in a local list of ApplyRecord and is gone by then. The field behind
            // info.ptr and the owner must stay in place until the queue has run.
            FieldInfo info = f;
            std::string name = field;
            Object* owner = &o;
            c.refs.push_back([info, path, name, owner](Ctx& cx, std::string& err) {
                std::string why;
                Object* target = Resolve(cx, path, why);
                if (!target) { err = Where(cx, *owner, name) + ": " + why; return false; }
                if (info.kind == FieldKind::Object) { *static_cast<Ref<Object>*>(info.ptr) = target; return true; }
                Component* comp = info.findOn(*target);
                if (!comp) {
                    err = Where(cx, *owner, name) + ": object \"" + path + "\" has no " + std::string(info.refType);
                    return false;
                }
                info.setRef(info.ptr, comp);
                return true;
            });
            return true;
        }
        case FieldKind::Template: {
            if (v.is_null()) return true;
            if (!v.is_string()) return bad("the path of a template file, or null");
            // Depth 15 may still name a template; at 16 even a good path is refused before
            // loading.
            if (c.depth >= kMaxTemplateDepth) { error = Where(c, o, field) + ": templates nest too deep"; return false; }
            std::string why;
            if (!c.content.LoadTemplate(v.get<std::string>(), *static_cast<TemplateRef*>(f.ptr), why)) {
                error = Where(c, o, field) + ": " + why;
                return false;
            }
            return true;
        }
        case FieldKind::Clip: {
            // Unlike null for an object or template, this null is written and clears the field. A
            // name is looked up at once, since sounds come from the library and not from the tree
            // being built.
            if (v.is_null()) { *static_cast<const AudioClip**>(f.ptr) = nullptr; return true; }
            if (!v.is_string()) return bad("the name of a sound, or null");
            const AudioClip* clip = ClipLibrary::Get().Find(v.get<std::string>());
            if (!clip) { error = Where(c, o, field) + ": no sound named " + Describe(v); return false; }
            *static_cast<const AudioClip**>(f.ptr) = clip;
            return true;
        }
        case FieldKind::Call:
            return ApplyCall(c, *static_cast<CallBinding*>(f.ptr), v, o, field, error);
        case FieldKind::Record:
            return ApplyRecord(c, f.ptr, f.describe, v, o, field, error);
        case FieldKind::List: {
            if (!v.is_array()) return bad("a list");
            // Sized once, before its elements are applied: they may queue pointers into the list's
            // storage, which a later resize could move.
            f.listResize(f.ptr, v.size());
            for (std::size_t i = 0; i < v.size(); ++i)
                if (!Apply(c, f.Element(i), v[i], o, field + "[" + std::to_string(i) + "]", error)) return false;
            return true;
        }
    }
    return bad("a known kind of value");
}

// Fills type, operation and argument now and leaves target and binding to the queue. Without "arg"
// the binding keeps the argument it has.
bool Content::Impl::ApplyCall(Ctx& c, CallBinding& call, const json& v, Object& o, const std::string& field,
                              std::string& error) {
    auto bad = [&](const std::string& why) {
        error = Where(c, o, field) + ": " + why;
        return false;
    };
    if (!v.is_object()) return bad("expected {\"target\", \"type\", \"call\", \"arg\"}, found " + Describe(v));
    // Stray keys are errors, so a misspelt "arg" is reported instead of dropped.
    for (auto& [key, value] : v.items())
        if (key != "target" && key != "type" && key != "call" && key != "arg") return bad("unknown key \"" + key + "\"");
    // `contains` goes first because [] on a const json must not be given a missing key.
    if (!v.contains("target") || !v["target"].is_string()) return bad("\"target\" must be an object path");
    if (!v.contains("type") || !v["type"].is_string()) return bad("\"type\" must be a component type");
    if (!v.contains("call") || !v["call"].is_string()) return bad("\"call\" must be an operation name");
    call.type = v["type"].get<std::string>();
    call.operation = v["call"].get<std::string>();
    if (v.contains("arg") && !ParseArg(v["arg"], call.arg)) return bad("\"arg\" must be a number, text or true/false");
    std::string path = v["target"].get<std::string>();
    CallBinding* slot = &call;
    Object* owner = &o;
    std::string name = field;
    c.refs.push_back([slot, path, owner, name](Ctx& cx, std::string& err) {
        std::string why;
        Object* target = Resolve(cx, path, why);
        if (!target) { err = Where(cx, *owner, name) + ": " + why; return false; }
        // Bind receives only the slot, so the target has to be stored before it runs.
        slot->target = target;
        if (!Bind(*slot, why)) { err = Where(cx, *owner, name) + ": " + why; return false; }
        return true;
    });
    return true;
}

// On failure the component stays attached and listed in c.made; nothing is undone here.
bool Content::Impl::ApplyComponent(Ctx& c, const json& node, Object& o, std::string& error) {
    if (!node.is_object() || !node.contains("type") || !node["type"].is_string()) {
        error = Where(c, o, "") + ": a component needs a \"type\"";
        return false;
    }
    std::string type = node["type"].get<std::string>();
    auto comp = Registry::Get().Create(type);
    if (!comp) { error = Where(c, o, "") + ": unknown component type \"" + type + "\""; return false; }
    // Taken before the move below, which empties `comp`.
    Component& ref = *comp;
    o.Attach(std::move(comp));  // staged: no hook runs yet
    c.made.push_back(&ref);
    const TypeInfo& fs = TypeInfo::Of(ref);
    for (auto& [key, value] : node.items()) {
        if (key == "type") continue;
        std::string name = type + "." + key;
        // Handled ahead of the lookup, so a declared field of this name would not be reached.
        if (key == "enabled") {
            if (!value.is_boolean()) { error = Where(c, o, name) + ": expected true or false"; return false; }
            ref.SetEnabled(value.get<bool>());
            continue;
        }
        const FieldInfo* f = fs.Find(key);
        if (!f) { error = Where(c, o, name) + ": unknown field"; return false; }
        if (!f->designer) { error = Where(c, o, name) + ": computed at run time, cannot be set"; return false; }
        // Apply calls itself for records and lists, so the depth is bounded here, before it
        // starts.
        if (ValueDepth(value, kMaxValueDepth) > kMaxValueDepth) {
            error = Where(c, o, name) + ": the value nests deeper than " + std::to_string(kMaxValueDepth) + " levels";
            return false;
        }
        if (!Apply(c, TypeInfo::At(*f, ref), value, o, name, error)) return false;
    }
    return true;
}

// Keys the node lacks leave the object as it is. Vectors are read into a local array first, so
// none is half set, but keys applied before a failure stay applied.
bool Content::Impl::ApplyTransform(Ctx& c, const json& node, Object& o, std::string& error) {
    for (const char* key : {"position", "rotation", "scale"}) {
        if (!node.contains(key)) continue;
        float v[3];
        if (!Floats(node[key], 3, v)) {
            error = Where(c, o, key) + ": expected [x, y, z], found " + Describe(node[key]);
            return false;
        }
        // A string_view compares the characters; comparing `key` itself would compare addresses.
        std::string_view k = key;
        if (k == "position") o.localPosition = {v[0], v[1], v[2]};
        else if (k == "rotation") o.localRotation = Quat::Euler(v[0], v[1], v[2]);
        else o.localScale = {v[0], v[1], v[2]};
    }
    if (node.contains("name")) {
        if (!node["name"].is_string()) { error = Where(c, o, "name") + ": expected a text"; return false; }
        o.name = node["name"].get<std::string>();
    }
    if (node.contains("tag")) {
        if (!node["tag"].is_string()) { error = Where(c, o, "tag") + ": expected a text"; return false; }
        o.tag = node["tag"].get<std::string>();
    }
    if (node.contains("layer")) {
        long long layer;
        if (!Integer(node["layer"], 0, 31, layer)) {
            error = Where(c, o, "layer") + ": expected an integer from 0 to 31";
            return false;
        }
        o.layer = static_cast<int>(layer);
    }
    if (node.contains("shown")) {
        if (!node["shown"].is_boolean()) { error = Where(c, o, "shown") + ": expected true or false"; return false; }
        o.SetShown(node["shown"].get<bool>());
    }
    return true;
}

}  // namespace engine
