#pragma once
// Process-wide values of the game, registered by name ("Class.member") with their start values,
// so that a test or a new run can reset all of them at once.
#include <deque>
#include <functional>
#include <string_view>

#include "engine/core/Fields.h"

namespace engine {

class Statics {
public:
    struct Entry {
        std::string_view name;
        FieldInfo field;
        std::function<void()> reset;
    };

    static Statics& Get();

    // Registers a value; `name` must be a literal. Registering a name again is ignored.
    template <class T>
    void Add(std::string_view name, T& value, T start) {
        if (Find(name)) return;
        Fields f;
        f.RunTime(name, value);
        mEntries.push_back({name, f.items.front(), [&value, start] { value = start; }});
    }
    const Entry* Find(std::string_view name) const;
    void ResetAll();
    const std::deque<Entry>& Entries() const { return mEntries; }

private:
    std::deque<Entry> mEntries;
};

}  // namespace engine
