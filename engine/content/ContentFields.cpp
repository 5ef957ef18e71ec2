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
#include "engine/content/ContentImpl.h"
#include "engine/content/FieldKinds.h"

namespace engine {

using json = nlohmann::json;

namespace {

// Describe gives back at most this many characters, the three dots of a shortened value included.
constexpr std::size_t kDescribeChars = 60;

// Writes `v` into `out` until it holds more than `limit` characters: a bad value may be huge.
void DescribeInto(const json& v, std::string& out, std::size_t limit) {
    const auto replace = json::error_handler_t::replace;  // a text cut short may end inside a character
    if (v.is_string()) {
        const auto& text = v.get_ref<const std::string&>();
        // One character more than the room left is taken, so a text that was cut still carries
        // `out` past the limit and Describe knows to shorten it. With `out` empty and a limit of
        // 60, a text of 500 gives 61 characters, 63 with its quotes. The min keeps the unsigned
        // subtraction from wrapping when `out` is already over the limit.
        out += json(text.substr(0, limit + 1 - std::min(out.size(), limit))).dump(-1, ' ', false, replace);
        return;
    }
    if (!v.is_structured()) {
        out += v.dump(-1, ' ', false, replace);
        return;
    }
    out += v.is_object() ? '{' : '[';
    bool first = true;
    // The size is tested before each step down, and each level has added its bracket by then, so
    // the limit also ends the recursion into a deeply nested value. A list left early still gets
    // its closing bracket, which Describe cuts off with the rest.
    for (auto it = v.begin(); it != v.end() && out.size() <= limit; ++it) {
        if (!first) out += ',';
        first = false;
        if (v.is_object()) {
            // The key takes the path of a text value, which quotes, escapes and shortens it.
            DescribeInto(json(it.key()), out, limit);
            out += ':';
        }
        DescribeInto(*it, out, limit);
    }
    out += v.is_object() ? '}' : ']';
}

}  // namespace

std::string Content::Impl::Describe(const json& v) {
    std::string s;
    DescribeInto(v, s, kDescribeChars);
    // Exactly 60 characters pass unchanged; 61 or more become the first 57 and three dots.
    return s.size() > kDescribeChars ? s.substr(0, kDescribeChars - 3) + "..." : s;
}

bool Content::Impl::Number(const json& v, double& out) {
    if (!v.is_number()) return false;
    out = v.get<double>();
    // 1e39 is a finite double but above the largest float, about 3.4e38. It is refused here
    // because callers cast the result to float, which is undefined for a value out of range. `out`
    // may be written even when the answer is false.
    return std::isfinite(out) && std::fabs(out) <= std::numeric_limits<float>::max();
}

bool Content::Impl::Integer(const json& v, long long low, long long high, long long& out) {
    // A number above the signed 64-bit range is kept unsigned; read as signed it would wrap.
    if (v.is_number_unsigned()) {
        const auto u = v.get<unsigned long long>();
        // A negative `high` must be caught before the cast, which would turn it into a huge
        // unsigned number and let every value through.
        if (high < 0 || u > static_cast<unsigned long long>(high)) return false;
        out = static_cast<long long>(u);
        return out >= low;
    }
    // A number written with a fraction, such as 3.0, is stored as floating point and refused, even
    // though it is whole.
    if (!v.is_number_integer()) return false;
    out = v.get<long long>();
    return out >= low && out <= high;
}

// A plain value counts 0, an empty list 1 and [[1]] 2. A result above `limit` means that the value
// nests too deep, not how deep it goes: with a limit of 1, ten nested lists give 3, because the
// walk turns back there.
int Content::Impl::ValueDepth(const json& v, int limit) {
    if (!v.is_structured()) return 0;
    if (limit < 0) return 1;
    int deepest = 0;
    for (auto& item : v) deepest = std::max(deepest, ValueDepth(item, limit - 1));
    return deepest + 1;
}

// The length is checked before anything is written, but a bad element leaves the ones before it in
// `out`: [1, 2, "x"] fails with two floats stored.
bool Content::Impl::Floats(const json& v, std::size_t n, float* out) {
    if (!v.is_array() || v.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        double d;
        if (!Number(v[i], d)) return false;
        out[i] = static_cast<float>(d);
    }
    return true;
}

bool Content::Impl::ParseColor(const json& v, Color& c) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        // Alpha starts at 255, so "#ff8000" gives 255, 128, 0 and 255: an opaque colour. Seven
        // characters run the loop three times, nine run it four times and replace the alpha.
        unsigned parts[4] = {0, 0, 0, 255};
        for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
            std::string hex = s.substr(1 + i * 2, 2);
            // The digits are checked first because stoul alone would take "+f" or " f" and would
            // throw on "zz".
            if (hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
            parts[i] = static_cast<unsigned>(std::stoul(hex, nullptr, 16));
        }
        c = {float(parts[0]) / 255.0f, float(parts[1]) / 255.0f, float(parts[2]) / 255.0f, float(parts[3]) / 255.0f};
        return true;
    }
    float f[4] = {1, 1, 1, 1};
    // A list of three fails the first call on its length, before `f` is touched, so its alpha
    // stays 1. The numbers are used as they stand, not held to the range 0 to 1.
    if (Floats(v, 4, f) || Floats(v, 3, f)) {
        c = {f[0], f[1], f[2], f[3]};
        return true;
    }
    return false;
}

bool Content::Impl::ParseArg(const json& v, ArgValue& arg) {
    if (v.is_null()) arg = std::monostate{};
    else if (v.is_boolean()) arg = v.get<bool>();
    else if (v.is_number_integer()) {
        long long i;
        // Whole numbers are tested before numbers in general, since they count as both: 5 becomes
        // an int and 5.0 a float. One too large for an int, such as 3000000000, is refused and not
        // turned into a float.
        if (!Integer(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), i)) return false;
        arg = static_cast<int>(i);
    } else if (v.is_number()) {
        double d;
        if (!Number(v, d)) return false;
        arg = static_cast<float>(d);
    } else if (v.is_string()) arg = v.get<std::string>();
    else return false;
    return true;
}

namespace {

// A file's values: references wait until the whole file exists.
class FileSource : public FieldSource {
public:
    using Ctx = Content::Impl::Ctx;
    FileSource(Ctx& c, Object& o) : mCtx(c), mObject(o) {}

    std::string Where(const std::string& field) const override { return Content::Impl::Where(mCtx, mObject, field); }

    bool Reference(const FieldInfo& f, const std::string& path, const std::string& field, std::string&) override {
        Object* owner = &mObject;
        // The lookup runs after this call has returned, so the field's description, path and name
        // are captured by value. `f.ptr` is still the address of the real field: the component
        // must stay where it is until the queue has run. True here means only that the reference
        // was queued; a wrong path is reported when it is resolved.
        mCtx.refs.push_back([f, path, field, owner](Ctx& cx, std::string& err) {
            std::string why;
            Object* target = Content::Impl::Resolve(cx, path, why);
            if (!target) {
                err = Content::Impl::Where(cx, *owner, field) + ": " + why;
                return false;
            }
            // An Object field takes the target itself; the other kinds need a component of the
            // right type on it, found through the field's own `findOn`.
            if (f.kind == FieldKind::Object) {
                *static_cast<Ref<Object>*>(f.ptr) = target;
                return true;
            }
            Component* comp = f.findOn(*target);
            if (!comp) {
                err = Content::Impl::Where(cx, *owner, field) + ": object \"" + path + "\" has no " +
                      std::string(f.refType);
                return false;
            }
            f.setRef(f.ptr, comp);
            return true;
        });
        return true;
    }

    bool CallTarget(CallBinding& call, const std::string& path, const std::string& field, std::string&) override {
        // The binding itself is filled in later through this pointer, so it must not move or be
        // destroyed before the references are resolved.
        CallBinding* slot = &call;
        Object* owner = &mObject;
        mCtx.refs.push_back([slot, path, owner, field](Ctx& cx, std::string& err) {
            std::string why;
            Object* target = Content::Impl::Resolve(cx, path, why);
            if (!target) {
                err = Content::Impl::Where(cx, *owner, field) + ": " + why;
                return false;
            }
            slot->target = target;
            if (!Bind(*slot, why)) {
                err = Content::Impl::Where(cx, *owner, field) + ": " + why;
                return false;
            }
            return true;
        });
        return true;
    }

    bool Template(TemplateRef& out, const std::string& path, const std::string& field, std::string& error) override {
        // Unlike object references, a template is loaded at once, so the depth is tested before
        // the load: a file already at depth 16 loads no further one.
        if (mCtx.depth >= Content::Impl::kMaxTemplateDepth) {
            error = Where(field) + ": templates nest too deep";
            return false;
        }
        std::string why;
        if (mCtx.content.LoadTemplate(path, out, why)) return true;
        error = Where(field) + ": " + why;
        return false;
    }

    bool Controller(ControllerRef& out, const std::string& path, const std::string& field,
                    std::string& error) override {
        std::string why;
        if (mCtx.content.LoadController(path, out, why)) return true;
        error = Where(field) + ": " + why;
        return false;
    }

private:
    Ctx& mCtx;
    Object& mObject;
};

}  // namespace

// Creates the component, attaches it, then fills its fields one by one. When a field fails, the
// component stays attached with the fields set so far, and it is up to the caller to deal with the
// object.
bool Content::Impl::ApplyComponent(Ctx& c, const json& node, Object& o, std::string& error) {
    if (!node.is_object() || !node.contains("type") || !node["type"].is_string()) {
        error = Where(c, o, "") + ": a component needs a \"type\"";
        return false;
    }
    std::string type = node["type"].get<std::string>();
    auto comp = Registry::Get().Create(type);
    if (!comp) {
        error = Where(c, o, "") + ": unknown component type \"" + type + "\"";
        return false;
    }
    // Taken before the move below, which leaves `comp` empty.
    Component& ref = *comp;
    o.Attach(std::move(comp));  // staged: no hook runs yet
    c.made.push_back(&ref);
    const TypeInfo& fs = TypeInfo::Of(ref);
    FileSource source(c, o);
    for (auto& [key, value] : node.items()) {
        if (key == "type") continue;
        std::string name = type + "." + key;
        // The switched-on flag belongs to the component itself and is handled before the declared
        // fields are searched, so a declared field of this name would not be reached.
        if (key == "enabled") {
            if (!value.is_boolean()) {
                error = Where(c, o, name) + ": expected true or false";
                return false;
            }
            ref.SetEnabled(value.get<bool>());
            continue;
        }
        const FieldInfo* f = fs.Find(key);
        if (!f) {
            error = Where(c, o, name) + ": unknown field";
            return false;
        }
        if (!f->designer) {
            error = Where(c, o, name) + ": computed at run time, cannot be set";
            return false;
        }
        if (!LoadField(source, TypeInfo::At(*f, ref), value, name, error)) return false;
    }
    return true;
}

// A key that is absent leaves the object's value alone. The keys are applied as they are read, so
// a failure keeps the changes made before it.
bool Content::Impl::ApplyTransform(Ctx& c, const json& node, Object& o, std::string& error) {
    for (const char* key : {"position", "rotation", "scale"}) {
        if (!node.contains(key)) continue;
        float v[3];
        if (!Floats(node[key], 3, v)) {
            error = Where(c, o, key) + ": expected [x, y, z], found " + Describe(node[key]);
            return false;
        }
        std::string_view k = key;
        if (k == "position") o.localPosition = {v[0], v[1], v[2]};
        else if (k == "rotation") o.localRotation = Quat::Euler(v[0], v[1], v[2]);
        else o.localScale = {v[0], v[1], v[2]};
    }
    if (node.contains("name")) {
        if (!node["name"].is_string()) {
            error = Where(c, o, "name") + ": expected a text";
            return false;
        }
        o.name = node["name"].get<std::string>();
    }
    if (node.contains("tag")) {
        if (!node["tag"].is_string()) {
            error = Where(c, o, "tag") + ": expected a text";
            return false;
        }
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
        if (!node["shown"].is_boolean()) {
            error = Where(c, o, "shown") + ": expected true or false";
            return false;
        }
        o.SetShown(node["shown"].get<bool>());
    }
    return true;
}

}  // namespace engine
