#pragma once
// Small files of flat records as JSON text, for the game's own lists (trophies, gear):
// {"<list>": [{"key": number or text, ...}, ...]}. Written by the game, edited by users at
// their own risk, so reading is strict and says what is wrong.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/storage/Result.h"

namespace engine {

// One record: its fields in the order they were added.
struct Record {
    std::vector<std::pair<std::string, std::variant<double, std::string>>> fields;

    Record& Set(std::string key, double value);
    Record& Set(std::string key, std::string value);
    // The field's value, or nullptr when the record has none of that kind under `key`.
    const double* Number(std::string_view key) const;
    const std::string* Text(std::string_view key) const;
};

// The text of a file holding `records` under `list`, one record a line.
std::string EncodeRecords(std::string_view list, const std::vector<Record>& records);

// The records under `list`, at most `maxRecords` of them. Fails, saying where, on text that is no
// JSON, a top level that is no object, a missing list, an entry that is no object, or a value
// that is neither a number nor a text. Unknown top-level keys are ignored.
Result<std::vector<Record>> DecodeRecords(std::string_view text, std::string_view list, std::size_t maxRecords);

}  // namespace engine
