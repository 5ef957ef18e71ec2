/*
 * Makes components from type names and looks up their fields and operations by name. TypeInfo::Of
 * builds one table per component class by running Describe on a live component, and on a second
 * one from the Registry when it can, to tell members from process-wide values. In the table a
 * member is an offset, while a shared value keeps its address. Statics holds registered values and
 * can put them all back to their start values.
 */
#include "engine/core/Registry.h"

#include <cstdio>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Statics.h"

namespace engine {

Registry& Registry::Get() {
    static Registry registry;
    return registry;
}

std::unique_ptr<Component> Registry::Create(std::string_view typeName) const {
    auto it = mFactories.find(typeName);
    return it == mFactories.end() ? nullptr : it->second();
}

Statics& Statics::Get() {
    static Statics statics;
    return statics;
}

const Statics::Entry* Statics::Find(std::string_view name) const {
    for (auto& e : mEntries)
        if (e.name == name) return &e;
    return nullptr;
}

void Statics::ResetAll() {
    // Each reset writes through a reference taken in Statics::Add, so a registered value must
    // still exist when this runs.
    for (auto& e : mEntries) e.reset();
}

namespace {
std::string Number(double v) {
    char text[32];
    // Nine significant digits without trailing zeros: 0.5 gives "0.5" and 3.0 gives "3".
    std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}
}  // namespace

// With min 0 and max 10 this gives "from 0 to 10", or "above 0 and at most 10" when aboveMin is
// set. Infinite bounds are left out, and with none left the text is empty.
std::string FieldInfo::RangeText() const {
    const bool low = min > -std::numeric_limits<double>::infinity();
    const bool high = max < std::numeric_limits<double>::infinity();
    if (low && high && !aboveMin) return "from " + Number(min) + " to " + Number(max);
    if (low && high) return "above " + Number(min) + " and at most " + Number(max);
    if (low) return (aboveMin ? "above " : "of at least ") + Number(min);
    if (high) return "of at most " + Number(max);
    return {};
}

const FieldInfo* Fields::Find(std::string_view name) const {
    for (auto& f : items)
        if (f.name == name) return &f;
    return nullptr;
}

const OperationInfo* Fields::FindOperation(std::string_view name, ArgKind arg) const {
    // Operations may share a name and differ in argument kind, so both must match; the overload
    // without a kind takes the first of that name.
    for (auto& o : ops)
        if (o.name == name && o.arg == arg) return &o;
    return nullptr;
}

const OperationInfo* Fields::FindOperation(std::string_view name) const {
    for (auto& o : ops)
        if (o.name == name) return &o;
    return nullptr;
}

const FieldInfo* TypeInfo::Find(std::string_view name) const {
    for (auto& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view name, ArgKind arg) const {
    for (auto& o : ops)
        if (o.name == name && o.arg == arg) return &o;
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view name) const {
    for (auto& o : ops)
        if (o.name == name) return &o;
    return nullptr;
}

const TypeInfo& TypeInfo::Of(Component& component) {
    // Tables live for the whole run: bound calls keep pointers to their operations.
    static std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> tables;
    // typeid of a reference gives the object's real class, so a derived component gets its own
    // table.
    auto& slot = tables[std::type_index(typeid(component))];
    if (slot) return *slot;
    Fields fs;
    component.Describe(fs);
    // A second component of the type tells members from process-wide values, which keep one
    // address. Types made only in code fall back to the distance from the component.
    Fields other;
    auto twin = Registry::Get().Create(component.TypeName());
    // The twin may be missing or of another class when the name is not registered so; `other` then
    // stays empty.
    if (Component* t = twin.get(); t && typeid(*t) == typeid(component)) t->Describe(other);
    const bool compare = other.items.size() == fs.items.size();
    slot = std::make_unique<TypeInfo>();
    const char* base = reinterpret_cast<const char*>(&component);
    for (std::size_t i = 0; i < fs.items.size(); ++i) {
        FieldInfo f = fs.items[i];
        f.offset = static_cast<const char*>(f.ptr) - base;
        // Comparing by index needs Describe to list fields in the same order each time. In the
        // fallback, offset 40 counts as a member, while -8 or 70000 counts as shared.
        f.shared = compare ? other.items[i].ptr == f.ptr : (f.offset < 0 || f.offset >= (1 << 16));
        // The pointer leads into this one component, which the table may outlive.
        if (!f.shared) f.ptr = nullptr;
        slot->fields.push_back(f);
    }
    slot->ops = std::move(fs.ops);
    return *slot;
}

}  // namespace engine
