#pragma once
// Component types by the names that scene files and scripts use.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {

class Registry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    static Registry& Get();

    template <class T>
    void Add() {
        mFactories[std::string(T::kType)] = [] {
            auto c = std::make_unique<T>();
            c->template Stamp<T>();
            return c;
        };
    }
    // A new component of the named type, or nullptr when the name is unknown.
    std::unique_ptr<Component> Create(std::string_view typeName) const;
    bool Has(std::string_view typeName) const { return mFactories.find(typeName) != mFactories.end(); }

private:
    std::map<std::string, Factory, std::less<>> mFactories;
};

}  // namespace engine
