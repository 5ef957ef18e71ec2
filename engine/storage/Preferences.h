#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/WorldModule.h"
#include "engine/storage/Result.h"

namespace engine {

// Integer settings under text keys, kept in one small text file and saved on every change.
// File format: one "key=value" line per entry, sorted by key, each ending in '\n'. In keys,
// '\' '=' newline and carriage return are written as \\ \= \n \r. Values are decimal int32.
// Reading also takes "\r\n" line ends, a last line without an end and blank lines.
// The program owns the device's store and lends it to its world (World::Lend).
class Preferences : public WorldModule {
public:
    // Files larger than this are treated as corrupt rather than read.
    static constexpr std::size_t kMaxFileBytes = 1 << 20;

    // A store backed by file; nothing is read until Open(), so call it before any SetInt().
    explicit Preferences(std::filesystem::path file);

    // One value of a change of several.
    struct Value {
        std::string_view key;
        int32_t value = 0;
    };

    // Loads the file, replacing what is in memory. A missing file is an empty store. Each bad
    // line is logged with its number and skipped, every good line kept; the file as it was is
    // then moved aside to "<file>.bad" and the good lines written back. A file that cannot be read
    // at all (too large, not a regular file, a symbolic link) is logged and moved aside, and the
    // store starts empty. The returned error names the first problem. The store is usable after
    // any outcome.
    Status Open();

    // The value stored under key, or defaultValue when there is none.
    int32_t GetInt(std::string_view key, int32_t defaultValue) const;

    // Whether key has a value.
    bool HasKey(std::string_view key) const;

    // Stores value under key and saves the file at once. On a failed save the value stays
    // in memory and the error is logged and returned. Empty keys are refused.
    Status SetInt(std::string_view key, int32_t value);

    // Stores several values and saves the file once: a crash leaves all of them or none.
    Status SetInts(std::span<const Value> values);

    // For a step that writes this file together with others: the file's text with `values`
    // set, memory unchanged; and, once the step is written, the same values set in memory.
    std::string TextWith(std::span<const Value> values) const;
    void SetInMemory(std::span<const Value> values);

    // Removes every value and saves the now empty file.
    Status DeleteAll();

    // Everything in the store, ordered by key.
    const std::map<std::string, int32_t, std::less<>>& Values() const { return mValues; }

    // The backing file.
    const std::filesystem::path& File() const { return mFile; }

private:
    Status Save();

    std::filesystem::path mFile;
    std::map<std::string, int32_t, std::less<>> mValues;
};

}  // namespace engine
