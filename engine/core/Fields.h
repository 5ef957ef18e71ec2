#pragma once
// Each component type declares its fields and operations once, in Describe(Fields&). The same
// declaration serves scene files, templates, the state dump, scripts and error messages.
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/math/Math.h"

namespace engine {

class Object;
class Component;
template <class T>
T* ComponentAs(Component* c);
class Fields;
class TemplateDesc;

// A template object: a description stored in its own file, copied into the scene at run time.
struct TemplateRef {
    std::string path;
    std::shared_ptr<const TemplateDesc> desc;
    explicit operator bool() const { return desc != nullptr; }
};


// The argument of an operation bound to a button or an animation event.
using ArgValue = std::variant<std::monostate, bool, int, float, std::string>;
enum class ArgKind { None, Bool, Int, Float, Text };

struct OperationInfo;

// A call of a named operation on the first component of a type on a target object, as a scene
// file writes it; the loader binds it to the component and the operation once.
struct CallBinding {
    Ref<Object> target;
    std::string type;
    std::string operation;
    ArgValue arg;
    Ref<Component> component;           // bound: the component called
    const OperationInfo* op = nullptr;  // bound: its operation
};

enum class FieldKind;

// The kind of a field whose type a module defines (a sound clip, an animation controller): the
// module's header says it beside the type, `known` true and `kind` its kind.
template <class T>
struct ModuleFieldKind {
    static constexpr bool known = false;
};

enum class FieldKind {
    Bool,
    Int,
    Float,
    Text,
    Vec2,
    Vec3,
    Color,
    Enum,
    Object,
    Component,
    Template,
    Controller,
    Clip,
    Call,
    Record,
    List,
    BoolEntry  // one entry of a std::vector<bool>: `ptr` is the vector, `entry` the index
};

struct FieldInfo {
    std::string_view name;
    FieldKind kind = FieldKind::Int;
    void* ptr = nullptr;
    bool designer = true;
    // Component references: the type name and typed access to the Ref<T> slot.
    std::string_view refType;
    Component* (*getRef)(const void* slot) = nullptr;
    bool (*setRef)(void* slot, Component* value) = nullptr;  // false when of another type
    Component* (*findOn)(Object& object) = nullptr;          // the first of the type on an object
    // Enumerations: the names of the values 0, 1, ...
    std::span<const char* const> enumNames;
    // Records: the nested declaration.
    void (*describe)(void* record, Fields& fields) = nullptr;
    // Lists: element kind and access (element details share the fields above).
    FieldKind elemKind = FieldKind::Int;
    std::size_t (*listSize)(const void* list) = nullptr;
    void (*listResize)(void* list, std::size_t n) = nullptr;
    void* (*listAt)(void* list, std::size_t i) = nullptr;
    // Bool lists: the entry a BoolEntry field stands for.
    std::size_t entry = 0;
    // The values a number field takes (vectors and lists: each of their numbers); by default any
    // that fits its type. `aboveMin`: the least value itself is refused (a radius above 0).
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    bool aboveMin = false;
    bool HasRange() const {
        return min > -std::numeric_limits<double>::infinity() || max < std::numeric_limits<double>::infinity();
    }
    bool InRange(double v) const { return (aboveMin ? v > min : v >= min) && v <= max; }
    // The range as messages and the dump say it: "from 0 to 100", "above 0", "of at least 1".
    std::string RangeText() const;
    // In a type's table: where the field lies from the start of the component, unless it is
    // `shared` by every component of the type (a process-wide value), when `ptr` holds it.
    std::ptrdiff_t offset = 0;
    bool shared = false;

    // The same field seen as one element of its list.
    FieldInfo Element(std::size_t i) const {
        FieldInfo e = *this;
        e.kind = elemKind;
        e.ptr = listAt(ptr, i);
        e.entry = i;
        e.listSize = nullptr;
        return e;
    }
};

// Reads and writes a Bool or BoolEntry field.
inline bool GetBool(const FieldInfo& f) {
    if (f.kind == FieldKind::BoolEntry) return (*static_cast<const std::vector<bool>*>(f.ptr))[f.entry];
    return *static_cast<const bool*>(f.ptr);
}
inline void SetBool(const FieldInfo& f, bool value) {
    if (f.kind == FieldKind::BoolEntry) (*static_cast<std::vector<bool>*>(f.ptr))[f.entry] = value;
    else *static_cast<bool*>(f.ptr) = value;
}

struct OperationInfo {
    std::string_view name;
    ArgKind arg = ArgKind::None;
    // Calls the operation on a component of the type that declared it; an argument of another
    // kind is ignored.
    std::function<void(Component&, const ArgValue&)> call;
};

template <class T>
concept Describable = requires(T& t, Fields& f) {
    t.Describe(f);
};

// States the range of the field just declared, for loading, scripts, the dump and messages:
// `f.Designer("health", health).Range(0, 100)`. Bounds are inclusive but for Above.
class FieldRange {
public:
    FieldRange(std::vector<FieldInfo>& items, std::size_t at) : mItems(items), mAt(at) {}
    FieldRange& Range(double low, double high) {
        Min(low);
        return Max(high);
    }
    FieldRange& Min(double low) {
        Info().min = low;
        Info().aboveMin = false;
        return *this;
    }
    FieldRange& Above(double low) {
        Info().min = low;
        Info().aboveMin = true;
        return *this;
    }
    FieldRange& Max(double high) {
        Info().max = high;
        return *this;
    }

private:
    FieldInfo& Info() { return mItems[mAt]; }
    std::vector<FieldInfo>& mItems;
    std::size_t mAt;
};

class Fields {
public:
    // A field that level designers set in scene files and templates; a number field may state
    // its range on the result.
    template <class T>
    FieldRange Designer(std::string_view name, T& member) {
        Add(name, member, true);
        return {items, items.size() - 1};
    }
    template <class E>
    void Designer(std::string_view name, E& member, std::span<const char* const> names) {
        AddEnum(name, member, names, true);
    }
    // A field the component computes: shown in the dump and to scripts, never loaded.
    template <class T>
    void RunTime(std::string_view name, T& member) {
        Add(name, member, false);
    }
    template <class E>
    void RunTime(std::string_view name, E& member, std::span<const char* const> names) {
        AddEnum(name, member, names, false);
    }

    // A public operation, callable by buttons, animation events and scripts: a member function
    // taking nothing, or one bool, int, float or text (`Arg` picks among overloads).
    template <class Arg = void, class C, class R>
    requires std::is_void_v<Arg>
    void Operation(std::string_view name, R (C::*fn)()) {
        ops.push_back({name, ArgKind::None, [fn](Component& c, const ArgValue&) { (static_cast<C&>(c).*fn)(); }});
    }
    template <class Arg, class C, class R>
    requires(!std::is_void_v<Arg>) void Operation(std::string_view name, R (C::*fn)(std::type_identity_t<Arg>)) {
        ops.push_back({name, KindOf<Arg>(), [fn](Component& c, const ArgValue& v) {
                           if (auto* a = std::get_if<Arg>(&v)) (static_cast<C&>(c).*fn)(*a);
                       }});
    }
    template <class Arg, class C, class R>
    requires(!std::is_void_v<Arg>) void Operation(std::string_view name, R (C::*fn)(const std::type_identity_t<Arg>&)) {
        ops.push_back({name, KindOf<Arg>(), [fn](Component& c, const ArgValue& v) {
                           if (auto* a = std::get_if<Arg>(&v)) (static_cast<C&>(c).*fn)(*a);
                       }});
    }
    // Overloads that take a view of text.
    template <class Arg, class C, class R>
    requires std::is_same_v<Arg, std::string>
    void Operation(std::string_view name, R (C::*fn)(std::string_view)) {
        ops.push_back({name, ArgKind::Text, [fn](Component& c, const ArgValue& v) {
                           if (auto* a = std::get_if<std::string>(&v)) (static_cast<C&>(c).*fn)(*a);
                       }});
    }

    const FieldInfo* Find(std::string_view name) const;
    const OperationInfo* FindOperation(std::string_view name, ArgKind arg) const;
    const OperationInfo* FindOperation(std::string_view name) const;

    std::vector<FieldInfo> items;
    std::vector<OperationInfo> ops;

private:
    static FieldInfo Base(std::string_view name, void* ptr, bool designer) {
        FieldInfo f;
        f.name = name;
        f.ptr = ptr;
        f.designer = designer;
        return f;
    }

    template <class Arg>
    static constexpr ArgKind KindOf() {
        if constexpr (std::is_same_v<Arg, bool>) return ArgKind::Bool;
        else if constexpr (std::is_same_v<Arg, int>) return ArgKind::Int;
        else if constexpr (std::is_same_v<Arg, float>) return ArgKind::Float;
        else {
            static_assert(std::is_same_v<Arg, std::string>);
            return ArgKind::Text;
        }
    }

    template <class E>
    void AddEnum(std::string_view name, E& member, std::span<const char* const> names, bool designer) {
        static_assert(std::is_enum_v<E> && sizeof(E) == sizeof(int));
        FieldInfo f = Base(name, &member, designer);
        f.kind = FieldKind::Enum;
        f.enumNames = names;
        items.push_back(f);
    }

    template <class T>
    struct IsComponentRef : std::false_type {};
    template <class C>
    struct IsComponentRef<Ref<C>> : std::bool_constant<!std::is_same_v<C, Object>> {
        using Type = C;
    };

    template <class T>
    static void Describe(FieldInfo& f) {
        static_assert(!std::is_pointer_v<T> || ModuleFieldKind<T>::known,
                      "scene references are Ref<T>: a raw pointer dangles once its target is removed");
        if constexpr (std::is_same_v<T, bool>) f.kind = FieldKind::Bool;
        else if constexpr (std::is_same_v<T, int>) f.kind = FieldKind::Int;
        else if constexpr (std::is_same_v<T, float>) f.kind = FieldKind::Float;
        else if constexpr (std::is_same_v<T, std::string>) f.kind = FieldKind::Text;
        else if constexpr (std::is_same_v<T, Vec2>) f.kind = FieldKind::Vec2;
        else if constexpr (std::is_same_v<T, Vec3>) f.kind = FieldKind::Vec3;
        else if constexpr (std::is_same_v<T, Color>) f.kind = FieldKind::Color;
        else if constexpr (std::is_same_v<T, Ref<Object>>) f.kind = FieldKind::Object;
        else if constexpr (std::is_same_v<T, TemplateRef>) f.kind = FieldKind::Template;
        else if constexpr (ModuleFieldKind<T>::known) f.kind = ModuleFieldKind<T>::kind;
        else if constexpr (std::is_same_v<T, CallBinding>) f.kind = FieldKind::Call;
        else if constexpr (IsComponentRef<T>::value) {
            using C = typename IsComponentRef<T>::Type;
            f.kind = FieldKind::Component;
            f.refType = C::kType;
            f.getRef = [](const void* slot) -> Component* { return static_cast<const Ref<C>*>(slot)->get(); };
            f.setRef = [](void* slot, Component* c) {
                C* typed = ComponentAs<C>(c);
                if (c && !typed) return false;
                *static_cast<Ref<C>*>(slot) = typed;
                return true;
            };
            f.findOn = [](Object& o) -> Component* {
                return FirstComponentOn(o, [](Component* c) { return ComponentAs<C>(c) != nullptr; });
            };
        } else if constexpr (Describable<T>) {
            f.kind = FieldKind::Record;
            f.describe = [](void* r, Fields& fs) { static_cast<T*>(r)->Describe(fs); };
        } else {
            static_assert(sizeof(T) == 0, "unsupported field type");
        }
    }

    template <class T>
    void Add(std::string_view name, T& member, bool designer) {
        FieldInfo f = Base(name, &member, designer);
        if constexpr (std::is_same_v<T, std::vector<bool>>) {
            // Its entries have no address: each stands for the vector and an index.
            f.elemKind = FieldKind::BoolEntry;
            f.kind = FieldKind::List;
            f.listSize = [](const void* l) { return static_cast<const T*>(l)->size(); };
            f.listResize = [](void* l, std::size_t n) { static_cast<T*>(l)->resize(n); };
            f.listAt = [](void* l, std::size_t) -> void* { return l; };
        } else if constexpr (requires { typename T::value_type; } && !std::is_same_v<T, std::string>) {
            using E = typename T::value_type;
            Describe<E>(f);
            f.elemKind = f.kind;
            f.kind = FieldKind::List;
            f.listSize = [](const void* l) { return static_cast<const T*>(l)->size(); };
            f.listResize = [](void* l, std::size_t n) { static_cast<T*>(l)->resize(n); };
            f.listAt = [](void* l, std::size_t i) -> void* { return &(*static_cast<T*>(l))[i]; };
        } else {
            Describe<T>(f);
        }
        items.push_back(f);
    }

    // The first component of the object that `matches`; defined with Object, so that a field
    // declaration compiles and links in any file, whether or not it sees Object.
    static Component* FirstComponentOn(Object& o, bool (*matches)(Component*));
};

// The fields and operations of one component type, described once from the first component of
// the type that asks. Fields are kept as offsets; At() gives the field of a given component.
class TypeInfo {
public:
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> ops;

    const FieldInfo* Find(std::string_view name) const;
    const OperationInfo* FindOperation(std::string_view name, ArgKind arg) const;
    const OperationInfo* FindOperation(std::string_view name) const;
    // The field of `component` (which must be of this type).
    static FieldInfo At(const FieldInfo& f, Component& component) {
        FieldInfo bound = f;
        if (!f.shared) bound.ptr = reinterpret_cast<char*>(&component) + f.offset;
        return bound;
    }
    // The table of the component's type.
    static const TypeInfo& Of(Component& component);
};

// The kind of an argument value.
inline ArgKind KindOf(const ArgValue& v) {
    switch (v.index()) {
        case 1: return ArgKind::Bool;
        case 2: return ArgKind::Int;
        case 3: return ArgKind::Float;
        case 4: return ArgKind::Text;
        default: return ArgKind::None;
    }
}

}  // namespace engine
