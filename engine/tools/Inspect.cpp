/*
 * Resolves text paths against a live world and reads, writes or calls what they lead to. Start
 * picks the first place from the head of the path and SplitSteps cuts the remainder into steps;
 * Walk then applies them one by one to a Cursor, which stands on a plain value, an object, a
 * component or a field. The public functions differ mainly in what they do with the final cursor,
 * and WritePath also settles some paths before any walk. Field cursors point into live memory, so
 * a cursor is for use at once, not for keeping.
 */
#include "engine/tools/Inspect.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Registry.h"
#include "engine/core/Statics.h"
#include "engine/content/FieldKinds.h"
#include "engine/physics/Physics.h"
#include "engine/storage/Preferences.h"

namespace engine {

namespace {

// Where a walk stands. A Value cursor holds a copy, so writing to it could not reach the game; a
// Field cursor holds a pointer to the storage itself. Copies of a cursor share vec, which keeps
// field.ptr valid when a pseudo-field's cursor is passed on by value.
struct Cursor {
    enum class Kind { Value, Object, Component, Field } kind = Kind::Value;
    Object* object = nullptr;
    Component* component = nullptr;
    FieldInfo field;
    Value value;
    // Backing store for pseudo-fields (a position), so that `.x` steps work on them.
    std::shared_ptr<Vec3> vec;
    // What of `object` the pseudo-field stands for, so that writing it moves the object.
    enum class Transform { None, Position, Rotation, LocalPosition } transform = Transform::None;
};

struct Step {
    std::string name;  // empty for an index step
    long index = -1;
};

// Cuts the part of a path after its start into names and indices: ".items[2].x" gives "items",
// index 2 and "x". Dots only separate, so one after a bracket adds no empty step.
bool SplitSteps(std::string_view s, std::vector<Step>& steps, std::string& error) {
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '.') {
            ++i;
            continue;
        }
        if (s[i] == '[') {
            std::size_t close = s.find(']', i);
            // A minus sign parses as part of the number, so negative results are refused by the n
            // < 0 test. That keeps -1 free to mark a step that is a name.
            long n = -1;
            if (close == std::string_view::npos ||
                std::from_chars(s.data() + i + 1, s.data() + close, n).ec != std::errc() || n < 0) {
                error = "bad index in \"" + std::string(s) + "\"";
                return false;
            }
            steps.push_back({"", n});
            i = close + 1;
            continue;
        }
        std::size_t end = s.find_first_of(".[", i);
        if (end == std::string_view::npos) end = s.size();
        steps.push_back({std::string(s.substr(i, end - i)), -1});
        i = end;
    }
    return true;
}

Cursor FromObject(Object* o) {
    Cursor c;
    c.kind = Cursor::Kind::Object;
    c.object = o;
    return c;
}

Cursor FromComponent(Component* comp) {
    Cursor c;
    c.kind = Cursor::Kind::Component;
    c.component = comp;
    c.object = &comp->GetObject();
    return c;
}

Cursor FromValue(Value v) {
    Cursor c;
    c.value = std::move(v);
    return c;
}

// Wraps a computed vector as if it were a field. The pointer leads to the copy in vec and not to
// the object, so a write needs WriteTransform to carry it back.
Cursor FromVec(Vec3 v) {
    Cursor c;
    c.kind = Cursor::Kind::Field;
    c.vec = std::make_shared<Vec3>(v);
    c.field.kind = FieldKind::Vec3;
    c.field.ptr = c.vec.get();
    c.field.designer = false;
    return c;
}

// A field cursor that holds a reference moves on to what it refers to.
Cursor Deref(Cursor c) {
    if (c.kind != Cursor::Kind::Field) return c;
    // A null reference is returned as the unchanged field cursor. Apply and ObjectAtPath rely on
    // this: a cursor that is still a reference after Deref is null, and they say so in their
    // message.
    if (c.field.kind == FieldKind::Object) {
        Object* o = static_cast<Ref<Object>*>(c.field.ptr)->get();
        return o ? FromObject(o) : c;
    }
    if (c.field.kind == FieldKind::Component) {
        Component* comp = c.field.getRef(c.field.ptr);
        return comp ? FromComponent(comp) : c;
    }
    return c;
}

// Resolves one name on an object, and the order of the tests decides what a name means: the
// built-in steps come first, then a component of that type, then a child of that name. A child
// called "tag" is therefore hidden by the object's own tag.
bool ObjectStep(Cursor& c, const std::string& name, std::string& error) {
    // Kept apart from the cursor because the branches below overwrite c and some need the object
    // afterwards.
    Object* o = c.object;
    if (name == "shown") {
        c = FromValue({o->Shown()});
        c.object = o;
        c.field.name = "shown";
        return true;
    }
    if (name == "name") {
        c = FromValue({o->name});
        return true;
    }
    if (name == "tag") {
        c = FromValue({o->tag});
        return true;
    }
    if (name == "path") {
        c = FromValue({o->Path()});
        return true;
    }
    // The object and the kind of transform are set after FromVec, which starts a new cursor;
    // WriteTransform refuses a cursor that lacks either.
    auto transform = [&](Vec3 v, Cursor::Transform t) {
        c = FromVec(v);
        c.object = o;
        c.transform = t;
        return true;
    };
    if (name == "position") return transform(o->Position(), Cursor::Transform::Position);
    if (name == "rotation") return transform(o->Rotation().EulerAngles(), Cursor::Transform::Rotation);
    if (name == "localPosition") return transform(o->localPosition, Cursor::Transform::LocalPosition);
    if (Component* comp = o->GetByType(name)) {
        c = FromComponent(comp);
        return true;
    }
    if (Object* child = o->Child(name)) {
        c = FromObject(child);
        return true;
    }
    error = "object \"" + o->Path() + "\" has no \"" + name + "\"";
    return false;
}

bool Apply(Cursor& c, const Step& s, std::string& error) {
    // References are followed before a step, not after it, so the last step of a path may leave
    // the cursor on the reference itself.
    c = Deref(std::move(c));
    if (c.kind == Cursor::Kind::Component) {
        if (s.name == "enabled") {
            Component* comp = c.component;
            c = FromValue({comp->Enabled()});
            c.component = comp;
            c.field.name = "enabled";
            return true;
        }
        if (const FieldInfo* f = TypeInfo::Of(*c.component).Find(s.name)) {
            Component* comp = c.component;
            c = Cursor{};
            c.kind = Cursor::Kind::Field;
            c.field = TypeInfo::At(*f, *comp);
            c.component = comp;
            return true;
        }
        // Names the component does not have go to its object, which is why "Type.position" works.
        // A field of the component with the same name is found first and wins.
        return ObjectStep(c, s.name, error);
    }
    if (c.kind == Cursor::Kind::Object) return ObjectStep(c, s.name, error);
    if (c.kind == Cursor::Kind::Field) {
        const FieldInfo& f = c.field;
        // Deref has already followed references that lead somewhere, so only a null one gets here.
        if (f.kind == FieldKind::Object || f.kind == FieldKind::Component) {
            error = "\"" + std::string(f.name) + "\" is null";
            return false;
        }
        if (f.kind == FieldKind::List) {
            std::size_t n = f.listSize(f.ptr);
            if (s.name == "count") {
                c = FromValue({double(n)});
                return true;
            }
            if (s.index < 0) {
                error = "list \"" + std::string(f.name) + "\" takes [i] or .count";
                return false;
            }
            // With 3 entries, indices 0 to 2 pass. The test comes before Element, so no entry past
            // the end is asked for.
            if (std::size_t(s.index) >= n) {
                error = "index " + std::to_string(s.index) + " is past the end of \"" + std::string(f.name) + "\" (" +
                        std::to_string(n) + " entries)";
                return false;
            }
            // f refers to c.field, so the element is made in full before it overwrites the field
            // it came from.
            FieldInfo e = f.Element(std::size_t(s.index));
            c.field = e;
            return true;
        }
        if (f.kind == FieldKind::Record) {
            Fields fs;
            f.describe(f.ptr, fs);
            // The entry is copied into the cursor because fs, which owns it, ends with this block.
            // An unknown name falls through to the general message below.
            if (const FieldInfo* sub = fs.Find(s.name)) {
                c.field = *sub;
                return true;
            }
        }
        auto comp = [&](float* base, std::string_view names) {
            // The position of the letter is the offset in floats from the first member: "z" in
            // "xyz" is 2, so the pointer is base + 2. The length test is needed because find also
            // accepts "xy", and finds the empty name of an index step at 0.
            std::size_t k = names.find(s.name);
            if (s.name.size() != 1 || k == std::string_view::npos) return false;
            FieldInfo e;
            e.name = f.name;
            e.kind = FieldKind::Float;
            e.ptr = base + k;
            e.designer = f.designer;
            c.field = e;
            return true;
        };
        if (f.kind == FieldKind::Vec2 && comp(&static_cast<Vec2*>(f.ptr)->x, "xy")) return true;
        if (f.kind == FieldKind::Vec3 && comp(&static_cast<Vec3*>(f.ptr)->x, "xyz")) return true;
        if (f.kind == FieldKind::Color && comp(&static_cast<Color*>(f.ptr)->r, "rgba")) return true;
        error = "\"" + std::string(f.name) + "\" has no \"" + s.name + "\"";
        return false;
    }
    error = "a plain value has no \"" + s.name + "\"";
    return false;
}

// An object and a component both read as the object's path, so a value alone does not tell which
// of them the path led to.
Value CursorValue(const Cursor& c) {
    switch (c.kind) {
        case Cursor::Kind::Value: return c.value;
        case Cursor::Kind::Object: return {c.object->Path()};
        case Cursor::Kind::Component: return {c.object->Path()};
        case Cursor::Kind::Field: return ReadField(c.field);
    }
    return {};
}

// The index-th component of the type in creation order; `count` says how many there are.
Component* NthComponent(World& w, std::string_view type, long index, long& count) {
    Component* found = nullptr;
    count = 0;
    w.EachComponent([&](Component& comp) {
        if (comp.TypeName() != type) return;
        // The walk goes on after a match because callers want the full count for their messages.
        // An index of -1 matches nothing, which CountStart uses to count alone.
        if (count == index) found = &comp;
        ++count;
    });
    return found;
}

// `#Type`: the number of components of a type. A name that no type has is a mistake, not 0.
bool CountStart(World& w, std::string_view type, std::string_view rest, Cursor& c, std::string& error) {
    if (!rest.empty()) {
        error = "#" + std::string(type) + " is a number: it has no steps";
        return false;
    }
    long count = 0;
    NthComponent(w, type, -1, count);
    // Zero is a proper answer for a registered type with no components in the scene; the registry
    // is asked only then, to tell it from a misspelt name.
    if (count == 0 && !Registry::Get().Has(type)) {
        error = "no component type \"" + std::string(type) + "\"";
        return false;
    }
    c = FromValue({double(count)});
    return true;
}

// Splits "Type.rest" and finds where to start.
bool Start(World& w, std::string_view path, Cursor& c, std::vector<Step>& steps, std::string& error) {
    // "Type[2].x" splits into the head "Type" and the rest "[2].x". Without a dot or bracket the
    // head is the whole path and the rest is empty.
    auto firstEnd = path.find_first_of(".[");
    std::string head(path.substr(0, firstEnd));
    std::string_view rest = firstEnd == std::string_view::npos ? "" : path.substr(firstEnd);
    if (head == "scene") {
        if (rest == ".index") c = FromValue({double(w.SceneIndex())});
        else if (rest.empty() || rest == ".name") c = FromValue({w.SceneName()});
        else {
            error = "scene has only .name and .index";
            return false;
        }
        return true;
    }
    if (head == "timescale") {
        c = FromValue({double(w.TimeScale())});
        return rest.empty();
    }
    // The test and the key use the whole path and not the head, since the head ends at the first
    // dot: "pref a.b" must read the key "a.b".
    if (path.substr(0, 5) == "pref ") {
        if (!w.FindModule<engine::Preferences>()) {
            error = "no preferences store";
            return false;
        }
        std::string key(path.substr(5));
        // A missing key gives a default Value, so a reader can tell it from a stored 0, which
        // GetInt's fallback would hide.
        if (!w.Module<engine::Preferences>().HasKey(key)) c = FromValue({});
        else c = FromValue({double(w.Module<engine::Preferences>().GetInt(key, 0))});
        return true;
    }
    if (path.substr(0, 7) == "static ") {
        std::string_view name = path.substr(7);
        // The longest registered name that the path begins with ("Class.member").
        const Statics::Entry* best = nullptr;
        // The character after the name must end it: "Game.score" fits "Game.score.x" and
        // "Game.score[1]" but not "Game.scores".
        for (auto& e : Statics::Get().Entries())
            if (name.substr(0, e.name.size()) == e.name &&
                (name.size() == e.name.size() || name[e.name.size()] == '.' || name[e.name.size()] == '['))
                if (!best || e.name.size() > best->name.size()) best = &e;
        if (!best) {
            error = "no process-wide value \"" + std::string(name) + "\"";
            return false;
        }
        c.kind = Cursor::Kind::Field;
        c.field = best->field;
        return SplitSteps(name.substr(best->name.size()), steps, error);
    }
    if (head.starts_with('#')) return CountStart(w, std::string_view(head).substr(1), rest, c, error);
    // Stays 0 when no bracket follows the type, so "Type.field" means the first component.
    long index = 0;
    if (rest.starts_with('[')) {
        std::size_t close = rest.find(']');
        if (close == std::string_view::npos ||
            std::from_chars(rest.data() + 1, rest.data() + close, index).ec != std::errc() || index < 0) {
            error = "bad index in \"" + std::string(path) + "\"";
            return false;
        }
        rest = rest.substr(close + 1);
    }
    long count = 0;
    Component* comp = NthComponent(w, head, index, count);
    if (!comp) {
        if (count == 0) error = "no component of type \"" + head + "\" in the scene";
        else error = "no " + head + "[" + std::to_string(index) + "]: the scene has " + std::to_string(count);
        return false;
    }
    c = FromComponent(comp);
    return SplitSteps(rest, steps, error);
}

// Runs the whole path and leaves the cursor on its last step without following a reference there.
// ReadPath, ObjectAtPath and CallOperation call Deref themselves; WritePath does not, so that
// writing to a reference field changes the reference and not what it refers to.
bool Walk(World& w, std::string_view path, Cursor& c, std::string& error) {
    if (path.empty()) {
        error = "an empty path";
        return false;
    }
    std::vector<Step> steps;
    if (!Start(w, path, c, steps, error)) {
        // Start gives no message when "timescale" is followed by steps, so a general one is filled
        // in here.
        if (error.empty()) error = "bad path \"" + std::string(path) + "\"";
        return false;
    }
    for (auto& s : steps)
        if (!Apply(c, s, error)) return false;
    return true;
}

bool AsNumber(const Value& v, double& d) {
    if (auto* p = std::get_if<double>(&v.v)) {
        d = *p;
        return true;
    }
    return false;
}

bool IsReference(const Cursor& c) {
    return c.kind == Cursor::Kind::Field && (c.field.kind == FieldKind::Object || c.field.kind == FieldKind::Component);
}

// Writes a position or rotation pseudo-field (or one coordinate of it) back into its object.
bool WriteTransform(World& w, const Cursor& c, std::string_view path, const Value& value, std::string& error) {
    if (c.transform == Cursor::Transform::None || !c.object) {
        error = "\"" + std::string(path) + "\" cannot be written";
        return false;
    }
    // c.field.ptr points into *c.vec, at the whole vector or at one float of it, and the full
    // vector is then given to the object. With an object at (1, 2, 3), writing 5 to ".position.y"
    // changes the copy to (1, 5, 3) and SetPosition gets all three numbers.
    double d = 0;
    if (auto* v = std::get_if<Vec3>(&value.v); v && c.field.kind == FieldKind::Vec3) {
        *static_cast<Vec3*>(c.field.ptr) = *v;
    } else if (AsNumber(value, d) && c.field.kind == FieldKind::Float) {
        *static_cast<float*>(c.field.ptr) = static_cast<float>(d);
    } else {
        error = "\"" + std::string(path) + "\" takes " + (c.field.kind == FieldKind::Vec3 ? "X Y Z" : "a number");
        return false;
    }
    Object& o = *c.object;
    switch (c.transform) {
        case Cursor::Transform::Position: o.SetPosition(*c.vec); break;
        case Cursor::Transform::Rotation: o.SetRotation(Quat::Euler(*c.vec)); break;
        case Cursor::Transform::LocalPosition: o.localPosition = *c.vec; break;
        case Cursor::Transform::None: break;
    }
    // Colliders, a character controller's capsule among them, stand where the object now is:
    // queries see it there at once and the next move starts from there.
    if (w.FindModule<engine::PhysicsWorld>()) w.Module<engine::PhysicsWorld>().SyncTransforms();
    return true;
}

}  // namespace

bool ReadPath(World& w, std::string_view path, Value& out, std::string& error) {
    Cursor c;
    if (!Walk(w, path, c, error)) return false;
    // Following a final reference makes it read as the path of its target.
    out = CursorValue(Deref(c));
    return true;
}

Object* ObjectAtPath(World& w, std::string_view path, std::string& error) {
    Cursor c;
    if (!Walk(w, path, c, error)) return nullptr;
    c = Deref(c);
    if (c.kind == Cursor::Kind::Object || c.kind == Cursor::Kind::Component) return c.object;
    if (IsReference(c)) error = "\"" + std::string(path) + "\" is null";
    else error = "\"" + std::string(path) + "\" is not an object";
    return nullptr;
}

// Handles first the targets that a walk would yield only as copied values: the time scale,
// preferences, and the shown and enabled switches. What remains must end on a field or on a
// transform's pseudo-field.
bool WritePath(World& w, std::string_view path, const Value& value, std::string& error) {
    double d = 0;
    if (path == "timescale") {
        if (!AsNumber(value, d)) {
            error = "timescale takes a number";
            return false;
        }
        w.SetTimeScale(static_cast<float>(d));
        return true;
    }
    if (path.substr(0, 5) == "pref ") {
        // The range is checked before the cast, because converting a double that does not fit in
        // an int32_t is undefined. Comparing with floor refuses 2.5 and also NaN, which equals
        // nothing; infinities fail the range.
        if (!AsNumber(value, d) || d != std::floor(d) || d < -2147483648.0 || d > 2147483647.0) {
            error = "a preference takes a 32-bit integer";
            return false;
        }
        auto status = w.Module<engine::Preferences>().SetInt(path.substr(5), static_cast<int32_t>(d));
        if (!status.ok) error = status.error;
        return status.ok;
    }
    // Writable steps at the end of a path: `.shown` and `.enabled`.
    auto dot = path.rfind('.');
    if (dot != std::string_view::npos && (path.substr(dot) == ".shown" || path.substr(dot) == ".enabled")) {
        auto* b = std::get_if<bool>(&value.v);
        if (!b) {
            error = std::string(path.substr(dot + 1)) + " takes true or false";
            return false;
        }
        // Only the part before the switch is walked, to reach the object or component that has the
        // setter. If it ends on something else, such as a record with its own field called
        // "shown", control goes on to the general walk below.
        Cursor c;
        if (!Walk(w, path.substr(0, dot), c, error)) return false;
        c = Deref(c);
        if (path.substr(dot) == ".shown" && (c.kind == Cursor::Kind::Object || c.kind == Cursor::Kind::Component)) {
            c.object->SetShown(*b);
            return true;
        }
        if (path.substr(dot) == ".enabled" && c.kind == Cursor::Kind::Component) {
            c.component->SetEnabled(*b);
            return true;
        }
    }
    Cursor c;
    if (!Walk(w, path, c, error)) return false;
    // Must come before the ordinary write: a pseudo-field is also of kind Field, and WriteField
    // would change only the copy. Coordinates pass here too, since a step to ".x" replaces c.field
    // and leaves vec in place.
    if (c.vec) return WriteTransform(w, c, path, value, error);
    if (c.kind != Cursor::Kind::Field) {
        error = "\"" + std::string(path) + "\" cannot be written";
        return false;
    }
    return WriteField(c.field, value, std::string(path), error);
}

bool CallOperation(World& w, std::string_view target, const Value& arg, std::string& error) {
    // The last dot parts the operation from the path, so "Door[1].Open" walks "Door[1]" and calls
    // "Open".
    auto dot = target.rfind('.');
    if (dot == std::string_view::npos) {
        error = "call takes Type.Operation";
        return false;
    }
    std::string_view path = target.substr(0, dot);
    std::string op(target.substr(dot + 1));
    Cursor c;
    if (!Walk(w, path, c, error)) return false;
    c = Deref(c);
    if (c.kind != Cursor::Kind::Component) {
        error = "\"" + std::string(path) + "\" is not a component";
        return false;
    }
    Component* comp = c.component;
    const std::string type(comp->TypeName());
    const TypeInfo& fs = TypeInfo::Of(*comp);
    ArgValue a;
    ArgKind kind = ArgKind::None;
    if (auto* b = std::get_if<bool>(&arg.v)) {
        a = *b;
        kind = ArgKind::Bool;
    }
    if (auto* s = std::get_if<std::string>(&arg.v)) {
        a = *s;
        kind = ArgKind::Text;
    }
    if (auto* d = std::get_if<double>(&arg.v)) {
        // A whole number prefers an operation that takes an int and falls back to float when there
        // is none: 3 is passed as int 3 or as 3.0f, while 2.5 always goes as a float.
        if (*d == std::floor(*d) && fs.FindOperation(op, ArgKind::Int)) {
            a = static_cast<int>(*d);
            kind = ArgKind::Int;
        } else {
            a = static_cast<float>(*d);
            kind = ArgKind::Float;
        }
    }
    const OperationInfo* info = fs.FindOperation(op, kind);
    if (!info) {
        error = type + " has no operation \"" + op + "\" taking " +
                (kind == ArgKind::None ? "no argument" : arg.ToString());
        return false;
    }
    info->call(*comp, a);
    return true;
}

}  // namespace engine
