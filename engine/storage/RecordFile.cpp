/*
 * Turns lists of flat records into JSON text and back. EncodeRecords writes the records as one
 * array under a named key, and DecodeRecords parses such text, checking each level before reading
 * it and stopping at the first mismatch with a message naming the place. Parsed objects come back
 * with their keys sorted, so field order does not survive the round trip.
 */
#include "engine/storage/RecordFile.h"

#include <nlohmann/json.hpp>

namespace engine {

Record& Record::Set(std::string key, double value) {
    // Appends without looking for `key`: Number and Text stop at the first match, so setting a key
    // again does not change what they return.
    fields.emplace_back(std::move(key), value);
    return *this;
}

Record& Record::Set(std::string key, std::string value) {
    fields.emplace_back(std::move(key), std::move(value));
    return *this;
}

// The pointer leads into `fields`, so a later Set, which may move the vector's storage, can
// invalidate it.
const double* Record::Number(std::string_view key) const {
    for (const auto& [k, v] : fields)
        if (k == key) return std::get_if<double>(&v);
    return nullptr;
}

const std::string* Record::Text(std::string_view key) const {
    for (const auto& [k, v] : fields)
        if (k == key) return std::get_if<std::string>(&v);
    return nullptr;
}

std::string EncodeRecords(std::string_view list, const std::vector<Record>& records) {
    std::string out = "{\n  " + nlohmann::json(std::string(list)).dump() + ": [";
    for (std::size_t i = 0; i < records.size(); ++i) {
        nlohmann::ordered_json line = nlohmann::ordered_json::object();
        for (const auto& [k, v] : records[i].fields) {
            // A NaN or infinity is dumped as null, which DecodeRecords refuses.
            if (const double* d = std::get_if<double>(&v)) line[k] = *d;
            else line[k] = std::get<std::string>(v);
        }
        out += (i ? ",\n    " : "\n    ") + line.dump();
    }
    out += records.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

Result<std::vector<Record>> DecodeRecords(std::string_view text, std::string_view list, std::size_t maxRecords) {
    using R = Result<std::vector<Record>>;
    // The last argument turns exceptions off: bad text yields a discarded value instead.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) return R::Failure("the text is not JSON");
    if (!doc.is_object()) return R::Failure("the top level is not an object");
    auto it = doc.find(std::string(list));
    if (it == doc.end()) return R::Failure("no \"" + std::string(list) + "\" list");
    if (!it->is_array()) return R::Failure("\"" + std::string(list) + "\" is not a list");
    if (it->size() > maxRecords)
        return R::Failure("\"" + std::string(list) + "\" holds " + std::to_string(it->size()) + " entries, more than " +
                          std::to_string(maxRecords));
    std::vector<Record> records;
    records.reserve(it->size());
    for (std::size_t i = 0; i < it->size(); ++i) {
        const nlohmann::json& entry = (*it)[i];
        const std::string where = std::string(list) + "[" + std::to_string(i) + "]";
        if (!entry.is_object()) return R::Failure(where + " is not an object");
        Record r;
        for (const auto& [key, value] : entry.items()) {
            // Integers become doubles too, exact up to 2^53.
            if (value.is_number()) r.Set(key, value.get<double>());
            else if (value.is_string()) r.Set(key, value.get<std::string>());
            else return R::Failure(where + "." + key + " is neither a number nor a text");
        }
        records.push_back(std::move(r));
    }
    return R::Success(std::move(records));
}

}  // namespace engine
