// The only place (with the state dump) that reads JSON: it is slow to compile.
#include "engine/scene/Content.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/audio/Audio.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Sky.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/RigidBody.h"
#include "engine/terrain/Terrain.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Ui.h"
#include "engine/ui/VirtualButton.h"

namespace engine {

using json = nlohmann::json;

// A template file kept in parsed form. LoadTemplate makes one for a path and caches it, and
// BuildDesc walks the same JSON again for every instance, so making another copy costs no file
// read and no parsing.
class TemplateDesc {
public:
    // The full path of the file, used to begin error messages. BuildDesc copies it into the
    // context of each build, so a mistake inside a nested template is reported against the
    // template's own file and not the scene that uses it.
    std::string file;
    json root;
};

namespace {

// 16 shifted left by 20 bits is 16,777,216 bytes, that is 16 MiB. A file of exactly this size
// still passes, since ReadText refuses only what is larger.
constexpr std::size_t kMaxFileBytes = 16u << 20;
constexpr int kMaxTemplateDepth = 16;

// Reads a whole file into `text`, which is written only on success. The size is asked for first,
// so an oversized file is refused before any of it is loaded. An empty file counts as read and
// yields an empty text, which Parse then reports as a syntax error.
bool ReadText(const std::filesystem::path& path, std::string& text, std::string& error) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (ec) { error = path.string() + ": cannot read: " + ec.message(); return false; }
    if (size > kMaxFileBytes) { error = path.string() + ": file too large"; return false; }
    // Binary mode keeps line endings as they are on disk, so the byte position that Parse reports
    // for a syntax error matches the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) { error = path.string() + ": cannot open"; return false; }
    std::ostringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}

// Turns the JSON library's exceptions into the false-plus-message form used by the rest of the
// file. `out` is assigned only after the parse has succeeded, so a failure leaves it as it was.
// The parse_error handler must stand first: it derives from json::exception, and the general
// handler would otherwise take it and lose the byte position.
bool Parse(std::string_view text, const std::string& file, json& out, std::string& error) {
    try {
        out = json::parse(text);
        return true;
    } catch (const json::parse_error& e) {
        error = file + ": JSON syntax error at byte " + std::to_string(e.byte) + ": " + e.what();
        return false;
    } catch (const json::exception& e) {
        // A number too large for a double, and the like.
        error = file + ": unreadable JSON: " + e.what();
        return false;
    }
}

// Shortens a value for use in a message. Up to 60 bytes are shown whole; a longer dump is cut to
// 57 bytes plus three dots, so it also comes to 60 and a huge list cannot flood the log.
std::string Describe(const json& v) {
    std::string s = v.dump();
    return s.size() > 60 ? s.substr(0, 57) + "..." : s;
}

}  // namespace

// The builder behind Content. Its functions are all static and keep nothing between calls: what
// one build needs travels in a Ctx, and errors travel in the `error` text, which is to be read
// only when a function returns false or null.
struct Content::Impl {
    // The state of building one file, a scene or a template. Each template instance gets a Ctx of
    // its own, so its roots and waiting references never mix with those of the file that uses it.
    struct Ctx {
        World& world;
        Content& content;
        std::string file;
        int depth = 0;
        // The top objects made so far, with two uses: Resolve starts its paths here, and a failed
        // build discards its objects through this list. An object without a parent must therefore
        // be entered before anything else about it can fail.
        std::vector<Object*> roots;
        // Reference fields, resolved once the whole file exists.
        std::vector<std::function<bool(Ctx&, std::string&)>> refs;
    };

    // Builds the start of a message, such as: level.json: object "Hud/Title": field "Text.size".
    // An empty `field` leaves the last part out, for errors that concern the object as a whole.
    static std::string Where(Ctx& c, Object& o, std::string_view field) {
        std::string s = c.file + ": object \"" + o.Path() + "\"";
        if (!field.empty()) s += ": field \"" + std::string(field) + "\"";
        return s;
    }

    // Finds an object by path, starting at the roots of this file and not at the object holding
    // the reference. For "Hud/Panel/Title" it looks for a root named "Hud", then asks it for the
    // child "Panel", and that one for "Title". Any missing step gives null. If two roots share a
    // name, the one listed first wins.
    static Object* Resolve(Ctx& c, std::string_view path) {
        std::size_t slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        Object* o = nullptr;
        for (Object* r : c.roots)
            if (r->name == first) { o = r; break; }
        while (o && slash != std::string_view::npos) {
            path = path.substr(slash + 1);
            slash = path.find('/');
            // After the last slash `slash` is npos, so substr takes the whole rest of the path as
            // the final name and the loop ends after this step.
            o = o->Child(path.substr(0, slash));
        }
        return o;
    }

    static bool Number(const json& v, double& out) {
        if (!v.is_number()) return false;
        out = v.get<double>();
        return std::isfinite(out);
    }

    // Reads a list of exactly `n` finite numbers. The length is checked before anything is
    // written, but a bad element found later leaves the earlier ones already stored: [1, "a", 3]
    // sets out[0] and then fails. Callers treat false as the end of the build or read into a
    // scratch array.
    static bool Floats(const json& v, std::size_t n, float* out) {
        if (!v.is_array() || v.size() != n) return false;
        for (std::size_t i = 0; i < n; ++i) {
            double d;
            if (!Number(v[i], d)) return false;
            out[i] = static_cast<float>(d);
        }
        return true;
    }

    // Accepts "#rrggbb", "#rrggbbaa" or a list of three or four numbers. "#ff8000" gives the parts
    // 255, 128 and 0 while alpha keeps its preset 255, so the colour is about (1, 0.502, 0, 1).
    // Numbers in a list are taken as they are, without limiting them to 0..1.
    static bool ParseColor(const json& v, Color& c) {
        if (v.is_string()) {
            std::string s = v.get<std::string>();
            if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
            unsigned parts[4] = {0, 0, 0, 255};
            // A text of 7 characters gives i = 0, 1, 2 and one of 9 gives i = 0 to 3, so `parts`
            // is never overrun and a missing alpha keeps its preset.
            for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
                std::string hex = s.substr(1 + i * 2, 2);
                // The digits are checked before std::stoul because that function throws on text it
                // cannot read, and also accepts a leading space or sign.
                if (hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
                parts[i] = static_cast<unsigned>(std::stoul(hex, nullptr, 16));
            }
            c = {parts[0] / 255.0f, parts[1] / 255.0f, parts[2] / 255.0f, parts[3] / 255.0f};
            return true;
        }
        float f[4] = {1, 1, 1, 1};
        // The two tries can share `f`: a list of three fails the first one on its length, before
        // anything is written, so f[3] is still 1 and the colour is opaque.
        if (Floats(v, 4, f) || Floats(v, 3, f)) { c = {f[0], f[1], f[2], f[3]}; return true; }
        return false;
    }

    // Picks the argument's type from how the JSON value is written: 5 becomes an int, 5.0 a float,
    // and null means no argument. Integers must be tested before is_number, which is true for them
    // as well.
    static bool ParseArg(const json& v, ArgValue& arg) {
        if (v.is_null()) arg = std::monostate{};
        else if (v.is_boolean()) arg = v.get<bool>();
        else if (v.is_number_integer()) {
            // Read at 64 bits first, so that 3000000000 is seen to exceed an int instead of being
            // narrowed to a different number.
            auto i = v.get<long long>();
            if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
            arg = static_cast<int>(i);
        } else if (v.is_number()) arg = v.get<float>();
        else if (v.is_string()) arg = v.get<std::string>();
        else return false;
        return true;
    }

    // Fills a nested record through the same field descriptions that components use. Keys that are
    // absent leave their members untouched. The field name grows on the way down: a bad key
    // "speed" in the third entry of a list "waves" on a type "Spawner" is reported as
    // "Spawner.waves[2].speed".
    static bool ApplyRecord(Ctx& c, void* record, void (*describe)(void*, Fields&), const json& v,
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

    // Writes one JSON value into the memory that `f` points at, by kind. Plain values are stored
    // at once; references to objects and components are only queued in c.refs, since their target
    // may come later in the file. It calls itself for lists and, through ApplyRecord, for records.
    static bool Apply(Ctx& c, const FieldInfo& f, const json& v, Object& o, const std::string& field,
                      std::string& error) {
        // Sets the message and returns false, so that a case can report and leave with one `return
        // bad(...)`.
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
                if (!v.is_number_integer()) return bad("an integer");
                auto i = v.get<long long>();
                if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
                    return bad("a 32-bit integer");
                *static_cast<int*>(f.ptr) = static_cast<int>(i);
                return true;
            }
            case FieldKind::Float:
                if (!Number(v, d)) return bad("a number");
                *static_cast<float*>(f.ptr) = static_cast<float>(d);
                return true;
            case FieldKind::Text:
                if (!v.is_string()) return bad("a text");
                *static_cast<std::string*>(f.ptr) = v.get<std::string>();
                return true;
            case FieldKind::Vec2:
                // Floats writes through a pointer to x, which relies on the vector's floats lying
                // next to each other in order. The Vec3 case below depends on the same layout.
                if (!Floats(v, 2, &static_cast<Vec2*>(f.ptr)->x)) return bad("[x, y]");
                return true;
            case FieldKind::Vec3:
                if (!Floats(v, 3, &static_cast<Vec3*>(f.ptr)->x)) return bad("[x, y, z]");
                return true;
            case FieldKind::Color:
                if (!ParseColor(v, *static_cast<Color*>(f.ptr))) return bad("[r, g, b(, a)] or \"#rrggbb(aa)\"");
                return true;
            // An enum is stored as an int holding the position of its name: with the names "a",
            // "b", "c", the text "b" stores 1. The order of enumNames must therefore match the
            // enum's values. Matching is case-sensitive, and a value that is no text falls through
            // to the message listing the choices.
            case FieldKind::Enum: {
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
                // Null queues nothing and writes nothing, so the field keeps the value it had
                // before the file was applied.
                if (v.is_null()) return true;
                if (!v.is_string()) return bad("the path of an object, or null");
                std::string path = v.get<std::string>();
                // The description is copied because `f` belongs to a Fields or a list element that
                // is gone by the time ResolveAll runs. What stays valid is info.ptr, which points
                // into the component itself, and `owner`, which the staged tree keeps alive.
                FieldInfo info = f;
                std::string name = field;
                Object* owner = &o;
                c.refs.push_back([info, path, name, owner](Ctx& cx, std::string& err) {
                    Object* target = Resolve(cx, path);
                    if (!target) { err = Where(cx, *owner, name) + ": no object at path \"" + path + "\""; return false; }
                    // An object field takes the target directly. A component field goes on to
                    // search the target for the wanted type, and findOn and setRef do this without
                    // the code here knowing that type.
                    if (info.kind == FieldKind::Object) { *static_cast<Object**>(info.ptr) = target; return true; }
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
                if (c.depth >= kMaxTemplateDepth) { error = Where(c, o, field) + ": templates nest too deep"; return false; }
                std::string why;
                // The field receives the parsed template, not an object. LoadTemplate also
                // test-builds a template it has not seen before, so a broken one is reported while
                // the scene loads and not when something first spawns it.
                if (!c.content.LoadTemplate(c.world, v.get<std::string>(), *static_cast<TemplateRef*>(f.ptr), why)) {
                    error = Where(c, o, field) + ": " + why;
                    return false;
                }
                return true;
            }
            case FieldKind::Clip: {
                // Unlike the references above, null here does write: it clears a sound that the
                // component may have set by default.
                if (v.is_null()) { *static_cast<const AudioClip**>(f.ptr) = nullptr; return true; }
                if (!v.is_string()) return bad("the name of a sound, or null");
                // Sounds are looked up at once and not queued, so the library must already hold
                // them: Open has to load the sounds before a scene that names them is built.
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
                // The list gets its final size before any element is filled. Queued references
                // keep pointers to the elements, and a resize after that could move them and leave
                // those pointers dangling.
                f.listResize(f.ptr, v.size());
                for (std::size_t i = 0; i < v.size(); ++i)
                    if (!Apply(c, f.Element(i), v[i], o, field + "[" + std::to_string(i) + "]", error)) return false;
                return true;
            }
        }
        return bad("a known kind of value");
    }

    // Reads a binding that calls an operation on a component of another object. Type, operation
    // and argument are stored now; whether the target exists, has that component and offers that
    // operation is checked by the queued step, once all objects of the file are there.
    static bool ApplyCall(Ctx& c, CallBinding& call, const json& v, Object& o, const std::string& field,
                          std::string& error) {
        auto bad = [&](const std::string& why) {
            error = Where(c, o, field) + ": " + why;
            return false;
        };
        if (!v.is_object()) return bad("expected {\"target\", \"type\", \"call\", \"arg\"}, found " + Describe(v));
        for (auto& [key, value] : v.items())
            if (key != "target" && key != "type" && key != "call" && key != "arg") return bad("unknown key \"" + key + "\"");
        // `contains` must come before the lookup: on a const JSON object, operator[] with a
        // missing key is undefined behaviour and does not give null. The checks below follow the
        // same order.
        if (!v.contains("target") || !v["target"].is_string()) return bad("\"target\" must be an object path");
        if (!v.contains("type") || !v["type"].is_string()) return bad("\"type\" must be a component type");
        if (!v.contains("call") || !v["call"].is_string()) return bad("\"call\" must be an operation name");
        call.type = v["type"].get<std::string>();
        call.operation = v["call"].get<std::string>();
        if (v.contains("arg") && !ParseArg(v["arg"], call.arg)) return bad("\"arg\" must be a number, text or true/false");
        std::string path = v["target"].get<std::string>();
        // The queued step works on the binding inside the component through this pointer, since it
        // has to change the argument and set the target there and not in a copy.
        CallBinding* slot = &call;
        Object* owner = &o;
        std::string name = field;
        c.refs.push_back([slot, path, owner, name](Ctx& cx, std::string& err) {
            Object* target = Resolve(cx, path);
            if (!target) { err = Where(cx, *owner, name) + ": no object at path \"" + path + "\""; return false; }
            Component* comp = target->GetByType(slot->type);
            if (!comp) { err = Where(cx, *owner, name) + ": object \"" + path + "\" has no " + slot->type; return false; }
            Fields fs;
            comp->Describe(fs);
            ArgKind kind = ArgKind::None;
            // These numbers are the positions of the types in ArgValue: 1 bool, 2 int, 3 float, 4
            // text, and 0 for no argument, which stays None. Reordering the variant or adding a
            // type to it means changing this switch too.
            switch (slot->arg.index()) {
                case 1: kind = ArgKind::Bool; break;
                case 2: kind = ArgKind::Int; break;
                case 3: kind = ArgKind::Float; break;
                case 4: kind = ArgKind::Text; break;
                default: break;
            }
            if (!fs.FindOperation(slot->operation, kind)) {
                // A whole number may stand for a float argument.
                if (kind == ArgKind::Int && fs.FindOperation(slot->operation, ArgKind::Float)) {
                    // Reached only when no operation takes an int. An argument written as 5 is
                    // then stored as 5.0f, so the type held in the binding agrees with the
                    // operation that was found.
                    slot->arg = static_cast<float>(std::get<int>(slot->arg));
                } else {
                    err = Where(cx, *owner, name) + ": " + slot->type + " has no operation \"" + slot->operation +
                          "\" taking " + (kind == ArgKind::None ? "no argument" : "that argument");
                    return false;
                }
            }
            // Set last, so a binding has a target from this file only after its component,
            // operation and argument type have all been confirmed.
            slot->target = target;
            return true;
        });
        return true;
    }

    // Creates a component by its type name, attaches it and fills the fields the file gives;
    // others keep their defaults. The registry must already know the type, so
    // RegisterEngineComponents has to run before anything is built.
    static bool ApplyComponent(Ctx& c, const json& node, Object& o, std::string& error) {
        if (!node.is_object() || !node.contains("type") || !node["type"].is_string()) {
            error = Where(c, o, "") + ": a component needs a \"type\"";
            return false;
        }
        std::string type = node["type"].get<std::string>();
        auto comp = Registry::Get().Create(type);
        if (!comp) { error = Where(c, o, "") + ": unknown component type \"" + type + "\""; return false; }
        // Taken before the move below, which empties `comp`. From then on the object owns the
        // component, so a later error needs no clean-up here: it goes when the build discards its
        // roots.
        Component& ref = *comp;
        o.Attach(std::move(comp));  // staged: no hook runs yet
        Fields fs;
        ref.Describe(fs);
        for (auto& [key, value] : node.items()) {
            if (key == "type") continue;
            std::string name = type + "." + key;
            // Handled ahead of the field lookup, because it goes through SetEnabled. A component's
            // own field called "enabled" could therefore not be reached from a file.
            if (key == "enabled") {
                if (!value.is_boolean()) { error = Where(c, o, name) + ": expected true or false"; return false; }
                ref.SetEnabled(value.get<bool>());
                continue;
            }
            const FieldInfo* f = fs.Find(key);
            if (!f) { error = Where(c, o, name) + ": unknown field"; return false; }
            if (!f->designer) { error = Where(c, o, name) + ": computed at run time, cannot be set"; return false; }
            if (!Apply(c, *f, value, o, name, error)) return false;
        }
        return true;
    }

    // Applies the keys that belong to the object itself. Keys that are absent change nothing,
    // which lets a node that uses a template override just the position, say, and keep the
    // template's rotation, scale, tag and layer.
    static bool ApplyTransform(Ctx& c, const json& node, Object& o, std::string& error) {
        for (const char* key : {"position", "rotation", "scale"}) {
            if (!node.contains(key)) continue;
            // Read into a scratch array first, so that a bad third number cannot leave the object
            // with a half-changed position.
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
        // On a template instance this renames the root. References in the outer file resolve after
        // all nodes are built, so they must use the new name; those inside the template were
        // resolved earlier, under the old one.
        if (node.contains("name")) {
            if (!node["name"].is_string()) { error = Where(c, o, "name") + ": expected a text"; return false; }
            o.name = node["name"].get<std::string>();
        }
        if (node.contains("tag")) {
            if (!node["tag"].is_string()) { error = Where(c, o, "tag") + ": expected a text"; return false; }
            o.tag = node["tag"].get<std::string>();
        }
        if (node.contains("layer")) {
            const json& l = node["layer"];
            if (!l.is_number_integer() || l.get<long long>() < 0 || l.get<long long>() > 31) {
                error = Where(c, o, "layer") + ": expected an integer from 0 to 31";
                return false;
            }
            o.layer = l.get<int>();
        }
        if (node.contains("shown")) {
            if (!node["shown"].is_boolean()) { error = Where(c, o, "shown") + ": expected true or false"; return false; }
            o.SetShown(node["shown"].get<bool>());
        }
        return true;
    }

    // Builds one node and everything below it, in a fixed order: object, own values, components,
    // children. On an error it returns null without cleaning up. The partial tree still hangs from
    // a root in c.roots, or from the parent, and whoever started the build discards it.
    static Object* BuildNode(Ctx& c, const json& node, Object* parent, std::string& error) {
        std::string parentPath = parent ? parent->Path() + "/" : "";
        if (!node.is_object()) { error = c.file + ": under \"" + parentPath + "\": an object must be a JSON object"; return nullptr; }
        // Unknown keys are refused before any object is created, so a misspelt key is an error and
        // not a setting silently ignored.
        for (auto& item : node.items()) {
            const std::string key = item.key();
            static const char* kKeys[] = {"name", "tag", "layer", "shown", "position", "rotation",
                                          "scale", "components", "children", "template"};
            if (std::none_of(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return key == k; })) {
                error = c.file + ": object \"" + parentPath + node.value("name", std::string("?")) +
                        "\": unknown key \"" + key + "\"";
                return nullptr;
            }
        }
        Object* o = nullptr;
        // A node makes its object either from a template or from its own name. In the template
        // case a "name" is optional, since the template's root brings one. Components and children
        // listed in the node are then added to those of the template; they do not replace them.
        if (node.contains("template")) {
            o = BuildTemplateInstance(c, node["template"], parent, error);
            if (!o) return nullptr;
        } else {
            if (!node.contains("name") || !node["name"].is_string()) {
                error = c.file + ": under \"" + parentPath + "\": an object needs a \"name\"";
                return nullptr;
            }
            o = &c.world.CreateStaged(node["name"].get<std::string>(), parent);
        }
        // Must happen before ApplyTransform and the rest can fail, or the object would be missing
        // from the list that a failed build discards.
        if (!parent) c.roots.push_back(o);
        if (!ApplyTransform(c, node, *o, error)) return nullptr;
        if (node.contains("components")) {
            const json& comps = node["components"];
            if (!comps.is_array()) { error = Where(c, *o, "components") + ": expected a list"; return nullptr; }
            for (auto& cn : comps)
                if (!ApplyComponent(c, cn, *o, error)) return nullptr;
        }
        if (node.contains("children")) {
            const json& children = node["children"];
            if (!children.is_array()) { error = Where(c, *o, "children") + ": expected a list"; return nullptr; }
            for (auto& ch : children)
                if (!BuildNode(c, ch, o, error)) return nullptr;
        }
        return o;
    }

    // Makes a child or root from a template named in a node. Errors in finding or loading the
    // template are prefixed with the place that asked for it, while errors from BuildDesc already
    // name the template's own file.
    static Object* BuildTemplateInstance(Ctx& c, const json& path, Object* parent, std::string& error) {
        std::string where = c.file + ": under \"" + (parent ? parent->Path() : std::string()) + "\"";
        if (!path.is_string()) { error = where + ": \"template\" must be a file path"; return nullptr; }
        if (c.depth >= kMaxTemplateDepth) { error = where + ": templates nest too deep"; return nullptr; }
        TemplateRef ref;
        std::string why;
        if (!c.content.LoadTemplate(c.world, path.get<std::string>(), ref, why)) { error = where + ": " + why; return nullptr; }
        return BuildDesc(c.world, c.content, *ref.desc, parent, c.depth + 1, error);
    }

    // Builds a template's tree under `parent`, references resolved within the template.
    static Object* BuildDesc(World& w, Content& content, const TemplateDesc& desc, Object* parent, int depth,
                             std::string& error) {
        Ctx t{w, content, desc.file, depth, {}, {}};
        // The root is built without a parent even when one is wanted. That enters it in t.roots,
        // so paths inside the template start at its root and mean the same wherever the template
        // is placed.
        Object* root = BuildNode(t, desc.root, nullptr, error);
        // Resolving before the root is linked to its parent closes the template: its references
        // can reach only its own objects. The outer file can still point into it, as its
        // references are resolved later.
        if (root && !ResolveAll(t, error)) root = nullptr;
        if (!root) {
            for (Object* r : t.roots) w.Discard(*r);
            return nullptr;
        }
        if (parent) {
            // Staged objects: link by hand, no hook runs.
            root->SetParent(parent);
        }
        return root;
    }

    // Runs the queued references in the order they were met and stops at the first that fails,
    // leaving the caller to discard the tree. The queued steps must not add to c.refs themselves,
    // as that would upset the loop going over it.
    static bool ResolveAll(Ctx& c, std::string& error) {
        for (auto& r : c.refs)
            if (!r(c, error)) return false;
        c.refs.clear();
        return true;
    }

    // Builds a scene document: every node under "objects", then all references, so objects may
    // refer to each other in any order. An empty list is valid and gives no roots.
    static bool BuildRoots(Ctx& c, const json& doc, std::vector<Object*>& roots, std::string& error) {
        bool ok = true;
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
            error = c.file + ": expected {\"objects\": [...]}";
            ok = false;
        }
        if (ok)
            for (auto& [key, value] : doc.items())
                if (key != "objects") { error = c.file + ": unknown key \"" + key + "\""; ok = false; break; }
        if (ok)
            for (auto& node : doc["objects"])
                if (!BuildNode(c, node, nullptr, error)) { ok = false; break; }
        if (ok) ok = ResolveAll(c, error);
        // All failures above meet here through `ok`, so there is one place that discards what was
        // built. `roots` is assigned only on success, and the caller never receives a half-built
        // scene.
        if (!ok) {
            for (Object* r : c.roots) c.world.Discard(*r);
            return false;
        }
        roots = c.roots;
        return true;
    }
};

Content::~Content() = default;

bool Content::Open(std::string& error) {
    std::string text;
    json doc;
    auto buildFile = (mFolder / "build.json").string();
    if (!ReadText(mFolder / "build.json", text, error) || !Parse(text, buildFile, doc, error)) return false;
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array() || doc["scenes"].empty()) {
        error = buildFile + ": expected {\"scenes\": [\"name\", ...]}";
        return false;
    }
    mBuildList.clear();
    for (auto& s : doc["scenes"]) {
        if (!s.is_string()) { error = buildFile + ": scene names must be texts"; return false; }
        mBuildList.push_back(s.get<std::string>());
    }

    // Sounds come first, and a failure there skips the meshes. A bad meshes.json still fails Open,
    // but by then the sounds are already in their library and the build list is set.
    return OpenSounds(error) && OpenMeshes(error);
}

namespace {

// One sound recipe with its layers; `where` names it in messages.
bool ParseSound(const json& s, const std::string& where, SynthRecipe& r, int depth, std::string& error) {
    if (!s.is_object()) { error = where + ": expected an object"; return false; }
    // The sound itself has depth 0 and each level of layers adds one, so layers can be nested four
    // levels deep and a fifth is refused.
    if (depth > 4) { error = where + ": layers nest too deep"; return false; }
    for (auto& [key, value] : s.items()) {
        if (key == "name") {
            if (!value.is_string()) { error = where + ": \"name\" must be a text"; return false; }
            r.name = value.get<std::string>();
            continue;
        }
        if (key == "wave") {
            static const char* kWaves[] = {"sine", "square", "saw", "noise"};
            int found = -1;
            // The position found is cast to Wave below, so the names must stay in the order of
            // that enum. A value that is no text matches nothing and leaves `found` at -1.
            for (int i = 0; i < 4; ++i)
                if (value.is_string() && value.get<std::string>() == kWaves[i]) found = i;
            if (found < 0) { error = where + ": \"wave\" must be sine, square, saw or noise"; return false; }
            r.wave = static_cast<Wave>(found);
            continue;
        }
        if (key == "layers") {
            if (!value.is_array()) { error = where + ": \"layers\" must be a list"; return false; }
            // Sized once up front, so each layer is parsed directly into its final place in the
            // recipe.
            r.layers.resize(value.size());
            for (std::size_t i = 0; i < value.size(); ++i)
                if (!ParseSound(value[i], where + ": layer " + std::to_string(i + 1), r.layers[i], depth + 1, error)) return false;
            continue;
        }
        double d;
        // `d` is assigned inside the condition, after the type check. Every key not handled above
        // shares this rule, so an unknown key with a text value is reported as needing a number
        // before its name is ever looked up.
        if (!value.is_number() || !std::isfinite(d = value.get<double>()) || d < 0) {
            error = where + ": \"" + key + "\" must be a number of 0 or more";
            return false;
        }
        // A lone "frequency" also sets the end frequency: 440 gives 440 to 440, a steady pitch.
        // The look at `s` makes the result independent of the order in which the keys are visited,
        // so a given "frequencyEnd" is never overwritten.
        if (key == "length") r.length = d;
        else if (key == "frequency") { r.frequency = d; if (!s.contains("frequencyEnd")) r.frequencyEnd = d; }
        else if (key == "frequencyEnd") r.frequencyEnd = d;
        else if (key == "volume") r.volume = d;
        else if (key == "attack") r.attack = d;
        else if (key == "decay") r.decay = d;
        else if (key == "noise") r.noise = d;
        else if (key == "vibrato") r.vibrato = d;
        else if (key == "vibratoDepth") r.vibratoDepth = d;
        else if (key == "lowpass") r.lowpass = d;
        else if (key == "lowpassEnd") r.lowpassEnd = d;
        else if (key == "delay") r.delay = d;
        else if (key == "seed") r.seed = static_cast<std::uint32_t>(std::min(d, 4294967295.0));
        else { error = where + ": unknown key \"" + key + "\""; return false; }
    }
    return true;
}

// Reads three finite numbers and writes `out` only when all three are good, unlike Floats, which
// may stop halfway.
bool ParseVec3(const json& v, Vec3& out) {
    if (!v.is_array() || v.size() != 3) return false;
    float f[3];
    for (int i = 0; i < 3; ++i) {
        if (!v[i].is_number() || !std::isfinite(v[i].get<double>())) return false;
        f[i] = v[i].get<float>();
    }
    out = {f[0], f[1], f[2]};
    return true;
}

// Reads one part of a mesh recipe over the defaults already in `part`. Each key has its own range,
// and a value outside it is an error and is never clamped, so the file always says what is really
// built.
bool ParsePart(const json& p, const std::string& where, MeshPart& part, std::string& error) {
    if (!p.is_object()) { error = where + ": expected an object"; return false; }
    auto bad = [&](const std::string& key, const char* expected) {
        error = where + ": \"" + key + "\" must be " + expected;
        return false;
    };
    for (auto& [key, value] : p.items()) {
        if (key == "shape") {
            // The order must match the Shape enum, because the position is cast to it: "box" is 0
            // and "plane" is 4.
            static const char* kShapes[] = {"box", "sphere", "cylinder", "cone", "plane"};
            int found = -1;
            for (int i = 0; i < 5; ++i)
                if (value.is_string() && value.get<std::string>() == kShapes[i]) found = i;
            if (found < 0) return bad(key, "box, sphere, cylinder, cone or plane");
            part.shape = static_cast<Shape>(found);
        } else if (key == "position" || key == "rotation") {
            if (!ParseVec3(value, key == "position" ? part.position : part.rotation)) return bad(key, "[x, y, z]");
        } else if (key == "size") {
            // The sizes are compared after conversion to float, so a number too small for a float,
            // such as 1e-60, has become 0 and is refused as well.
            if (!ParseVec3(value, part.size) || part.size.x <= 0 || part.size.y <= 0 || part.size.z <= 0)
                return bad(key, "[x, y, z], each above 0");
        } else if (key == "color") {
            if (!Content::Impl::ParseColor(value, part.color)) return bad(key, "[r, g, b(, a)] or \"#rrggbb(aa)\"");
        } else if (key == "segments") {
            if (!value.is_number_integer() || value.get<long long>() < 3 || value.get<long long>() > 48)
                return bad(key, "a whole number from 3 to 48");
            part.segments = value.get<int>();
        } else if (key == "taper") {
            if (!value.is_number() || value.get<double>() < 0 || value.get<double>() > 4) return bad(key, "a number from 0 to 4");
            part.taper = value.get<float>();
        } else if (key == "jitter") {
            if (!value.is_number() || value.get<double>() < 0 || value.get<double>() > 0.5) return bad(key, "a number from 0 to 0.5");
            part.jitter = value.get<float>();
        } else if (key == "seed") {
            if (!value.is_number_integer() || value.get<long long>() < 0 || value.get<long long>() > 4294967295LL)
                return bad(key, "a whole number of 0 or more");
            part.seed = static_cast<std::uint32_t>(value.get<long long>());
        } else {
            error = where + ": unknown key \"" + key + "\"";
            return false;
        }
    }
    return true;
}

}  // namespace

bool Content::OpenSounds(std::string& error) {
    auto soundsFile = mFolder / "sounds.json";
    // A project without sounds.json is valid and simply adds no sounds. A file that exists but
    // cannot be read or parsed is an error.
    if (!std::filesystem::exists(soundsFile)) return true;
    std::string text;
    json doc;
    if (!ReadText(soundsFile, text, error) || !Parse(text, soundsFile.string(), doc, error)) return false;
    if (!doc.is_object() || !doc.contains("sounds") || !doc["sounds"].is_array()) {
        error = soundsFile.string() + ": expected {\"sounds\": [...]}";
        return false;
    }
    std::vector<AudioClip> clips;
    for (auto& s : doc["sounds"]) {
        // Runs before the entry has been checked, so it has to cope with anything: an entry that
        // is no object, or has no name, appears as "null" in the message.
        std::string where = soundsFile.string() + ": sound " + Describe(s.is_object() ? s.value("name", json()) : json());
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) { error = where + ": needs a \"name\""; return false; }
        SynthRecipe r;
        if (!ParseSound(s, where, r, 0, error)) return false;
        clips.push_back(Synthesize(r));
    }
    // Only a file read whole changes the library.
    for (auto& c : clips) ClipLibrary::Get().Add(std::move(c));
    return true;
}

// Works like OpenSounds: a missing file is fine and a faulty one stops the loading. A mesh must
// have at least one part, and unknown keys are refused both here and inside each part.
bool Content::OpenMeshes(std::string& error) {
    auto meshesFile = mFolder / "meshes.json";
    if (!std::filesystem::exists(meshesFile)) return true;
    std::string text;
    json doc;
    if (!ReadText(meshesFile, text, error) || !Parse(text, meshesFile.string(), doc, error)) return false;
    if (!doc.is_object() || !doc.contains("meshes") || !doc["meshes"].is_array()) {
        error = meshesFile.string() + ": expected {\"meshes\": [...]}";
        return false;
    }
    // Finished meshes wait here until the whole file has been read. If the tenth is faulty, the
    // nine before it are dropped and the library stays unchanged.
    std::vector<Mesh> meshes;
    for (auto& m : doc["meshes"]) {
        std::string where = meshesFile.string() + ": mesh " + Describe(m.is_object() ? m.value("name", json()) : json());
        if (!m.is_object() || !m.contains("name") || !m["name"].is_string()) { error = where + ": needs a \"name\""; return false; }
        MeshRecipe recipe;
        recipe.name = m["name"].get<std::string>();
        for (auto& [key, value] : m.items())
            if (key != "name" && key != "parts") { error = where + ": unknown key \"" + key + "\""; return false; }
        if (!m.contains("parts") || !m["parts"].is_array() || m["parts"].empty()) {
            error = where + ": needs a list of \"parts\"";
            return false;
        }
        for (std::size_t i = 0; i < m["parts"].size(); ++i) {
            MeshPart part;
            // Parts are counted from 1 in messages, so the entry at index 0 is reported as "part
            // 1".
            if (!ParsePart(m["parts"][i], where + ": part " + std::to_string(i + 1), part, error)) return false;
            recipe.parts.push_back(part);
        }
        meshes.push_back(BuildMesh(recipe));
    }
    for (auto& m : meshes) MeshLibrary::Get().Add(std::move(m));
    return true;
}

// Connects the world to this Content. Open must have run before, since it fills the list passed on
// here. Both builders capture `this`, so the Content must stay alive, and at the same address, for
// as long as the world may call them.
void Content::Attach(World& world) {
    world.SetBuildList(mBuildList);
    world.SetSceneBuilder([this](World& w, const std::string& name, std::vector<Object*>& roots, std::string& error) {
        return BuildScene(w, name, roots, error);
    });
    // This builder has no way to hand an error back, so the message goes to the log and the caller
    // gets null. The template is built from its parsed form without touching the disk, and the new
    // root has no parent yet.
    world.SetTemplateBuilder([this](World& w, const TemplateDesc& desc) -> Object* {
        std::string error;
        Object* o = Impl::BuildDesc(w, *this, desc, nullptr, 0, error);
        if (!o) Log(error);
        return o;
    });
}

// Finds a scene by name alone: "level1" is read from scenes/level1.json in the content folder. The
// file is read anew for each build; unlike templates, scenes are not cached.
bool Content::BuildScene(World& world, const std::string& name, std::vector<Object*>& roots, std::string& error) {
    auto path = mFolder / "scenes" / (name + ".json");
    std::string text;
    if (!ReadText(path, text, error)) return false;
    return BuildFromText(world, text, path.string(), roots, error);
}

// Builds a scene from text already in memory. `file` is not opened and serves only to name the
// source in error messages.
bool Content::BuildFromText(World& world, std::string_view text, const std::string& file,
                            std::vector<Object*>& roots, std::string& error) {
    json doc;
    if (!Parse(text, file, doc, error)) return false;
    Impl::Ctx c{world, *this, file, 0, {}, {}};
    return Impl::BuildRoots(c, doc, roots, error);
}

// Gives the parsed template for a path, loading it at the first request. A new one is built once
// on trial, which also loads and caches the templates it uses. `out` is written only on success.
bool Content::LoadTemplate(World& world, const std::string& path, TemplateRef& out, std::string& error) {
    // Template paths stay inside the content folder.
    std::filesystem::path rel(path);
    // The test for ".." looks at the plain text, so a file name such as "tree..json" is refused
    // too.
    if (path.empty() || rel.is_absolute() || path.find("..") != std::string::npos) {
        error = "template path \"" + path + "\" must be relative to the content folder";
        return false;
    }
    // The key is the path as written, so two spellings of one file make two entries. A hit skips
    // both the disk and the trial build, so a file edited after its first load is not read again.
    if (auto it = mTemplates.find(path); it != mTemplates.end()) {
        out = {path, it->second};
        return true;
    }
    auto full = mFolder / rel;
    std::string text;
    auto desc = std::make_shared<TemplateDesc>();
    desc->file = full.string();
    if (!ReadText(full, text, error) || !Parse(text, desc->file, desc->root, error)) return false;
    // Build it once apart to check it; a template that cannot be built is refused here.
    Object* probe = Impl::BuildDesc(world, *this, *desc, nullptr, 1, error);
    if (!probe) return false;
    // The trial object was needed only to show that the build works. It must go, or each first
    // load would leave an extra copy in the world.
    world.Discard(*probe);
    // Stored only after the trial has succeeded, so a broken template is never cached and the next
    // request reads the file again.
    mTemplates[path] = desc;
    out = {path, desc};
    return true;
}

// Makes the engine's own component types known by name. Call it before the first scene or template
// is built: ApplyComponent fails with "unknown component type" for whatever the registry lacks. A
// new engine component needs a line here before files can use it.
void RegisterEngineComponents() {
    Registry& r = Registry::Get();
    r.Add<Canvas>();
    r.Add<UiRect>();
    r.Add<Image>();
    r.Add<RawImage>();
    r.Add<Text>();
    r.Add<Group>();
    r.Add<Button>();
    r.Add<AudioSource>();
    r.Add<ClipPlayer>();
    r.Add<Animator>();
    r.Add<Terrain>();
    r.Add<Camera>();
    r.Add<MeshRenderer>();
    r.Add<Light>();
    r.Add<Sky>();
    r.Add<LineRenderer>();
    r.Add<ParticleEmitter>();
    r.Add<BoxCollider>();
    r.Add<SphereCollider>();
    r.Add<CapsuleCollider>();
    r.Add<TerrainCollider>();
    r.Add<MeshCollider>();
    r.Add<RigidBody>();
    r.Add<CharacterController>();
    r.Add<NavSurface>();
    r.Add<NavAgent>();
    r.Add<FixedJoystick>();
    r.Add<VariableJoystick>();
    r.Add<VirtualButton>();
}

}  // namespace engine
