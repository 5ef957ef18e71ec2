#include "engine/core/Registry.h"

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
    for (auto& e : mEntries) e.reset();
}

const FieldInfo* Fields::Find(std::string_view name) const {
    for (auto& f : items)
        if (f.name == name) return &f;
    return nullptr;
}

const OperationInfo* Fields::FindOperation(std::string_view name, ArgKind arg) const {
    for (auto& o : ops)
        if (o.name == name && o.arg == arg) return &o;
    return nullptr;
}

const OperationInfo* Fields::FindOperation(std::string_view name) const {
    for (auto& o : ops)
        if (o.name == name) return &o;
    return nullptr;
}

}  // namespace engine
