/*
 * Keeps integer settings in a sorted map and mirrors the whole map to a text file. Open fills the
 * map through ParseFile and ParseLine, which undo the escaping TextWith applies when writing.
 * Setters change memory first and then call Save, which goes through WriteFileBesideStep so that a
 * waiting step record cannot bring back an older copy. A step that includes this file takes its
 * text from TextWith and calls SetInMemory once written. Open has to come before any setter, since
 * Save replaces the whole file with what is in memory.
 */
#include "engine/storage/Preferences.h"

#include <charconv>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/FileStep.h"

namespace engine {
namespace {

using ValueMap = std::map<std::string, int32_t, std::less<>>;

// Longest piece of a bad line quoted back in an error message.
constexpr std::size_t kMaxQuoted = 40;

// Leaves no bare '=' or line break in the key, so the first unescaped '=' on a line ends it: the
// key a=b is written as a\=b.
std::string Escape(std::string_view key) {
    std::string out;
    out.reserve(key.size());
    for (char c : key) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '=': out += "\\="; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c; break;
        }
    }
    return out;
}

// Quotes a piece of a bad line with its control characters made visible: a stray carriage
// return reads as \r rather than vanishing from the message.
std::string Quote(std::string_view text) {
    // The cut is made before escaping, so the limit counts bytes of the input and the quoted text
    // can come out longer.
    const bool cut = text.size() > kMaxQuoted;
    if (cut) text = text.substr(0, kMaxQuoted);
    std::string out = "'";
    for (char c : text) {
        // Unsigned, so bytes of UTF-8 text are not taken for control characters and the shifts
        // below give valid digits: 0x1b prints as \x1b.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\0': out += "\\0"; break;
            default:
                if (u < 0x20 || u == 0x7f) {
                    static constexpr char kHex[] = "0123456789abcdef";
                    out += "\\x";
                    out += kHex[u >> 4];
                    out += kHex[u & 15];
                } else {
                    out += c;
                }
        }
    }
    return out + (cut ? "...'" : "'");
}

// Parses one line (without its '\n'); on failure says what is wrong with it.
bool ParseLine(std::string_view line, std::string& key, int32_t& value, std::string& error) {
    key.clear();
    std::size_t i = 0;
    bool sawEquals = false;
    for (; i < line.size(); ++i) {
        char c = line[i];
        if (c == '=') {
            sawEquals = true;
            break;
        }
        if (c != '\\') {
            key += c;
            continue;
        }
        // Steps onto the escaped character, so an '=' there never reaches the test above: a\=b=5
        // gives the key a=b and the value 5.
        if (++i == line.size()) {
            error = "key ends in a lone '\\'";
            return false;
        }
        switch (line[i]) {
            case '\\': key += '\\'; break;
            case '=': key += '='; break;
            case 'n': key += '\n'; break;
            case 'r': key += '\r'; break;
            default: error = "unknown escape " + Quote(std::string("\\") + line[i]) + " in key"; return false;
        }
    }
    if (!sawEquals) {
        error = "no '=' in " + Quote(line);
        return false;
    }
    if (key.empty()) {
        error = "empty key";
        return false;
    }

    std::string_view text = line.substr(i + 1);
    const char* end = text.data() + text.size();
    // Accepts a leading minus but no plus or spaces. It stops at the first character it cannot
    // use, so "5 " leaves ptr short of end and is refused below.
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec == std::errc::result_out_of_range) {
        error = "value " + Quote(text) + " is outside the 32-bit range";
        return false;
    }
    if (ec != std::errc() || ptr != end) {
        error = "value " + Quote(text) + " is not a whole number";
        return false;
    }
    return true;
}

// Parses a whole file line by line. A bad line is skipped and described in `problems` ("line N:
// why"); every good line is kept. Lines may end in "\r\n", and the last one may have no end.
void ParseFile(std::string_view text, ValueMap& values, std::vector<std::string>& problems) {
    std::size_t lineNumber = 0;
    std::size_t pos = 0;
    std::string key;
    while (pos < text.size()) {
        // Counted before blank lines are skipped, so the number in a message matches the line in
        // the file.
        ++lineNumber;
        std::size_t newline = text.find('\n', pos);
        // For a last line without an end, pos becomes text.size() + 1, which ends the loop.
        if (newline == std::string_view::npos) newline = text.size();
        std::string_view line = text.substr(pos, newline - pos);
        pos = newline + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        int32_t value = 0;
        std::string reason;
        if (!ParseLine(line, key, value, reason)) {
            problems.push_back("line " + std::to_string(lineNumber) + ": " + reason);
            continue;
        }
        // emplace leaves an existing entry alone. A duplicate still counts as a problem, so Open
        // moves the file aside and writes it back without the repeat.
        if (!values.emplace(key, value).second) {
            problems.push_back("line " + std::to_string(lineNumber) + ": key " + Quote(Escape(key)) +
                               " appears twice; the first is kept");
        }
    }
}

}  // namespace

Preferences::Preferences(std::filesystem::path file) : mFile(std::move(file)) {}

Status Preferences::Open() {
    mValues.clear();
    // The store's file is the game's own: never read through a link, never block on a pipe.
    ReadFileResult read = ReadWholeFile(mFile, kMaxFileBytes, Links::Refuse);
    if (read.notFound) return Status::Ok();

    std::vector<std::string> problems;
    if (!read.ok) {
        problems.push_back(read.error);
    } else {
        std::string_view text(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
        ParseFile(text, mValues, problems);
        // A file without problems returns here, neither moved nor rewritten.
        if (problems.empty()) return Status::Ok();
        for (std::string& p : problems) p = "preferences file " + mFile.string() + " " + p + "; the line is skipped";
    }
    for (const std::string& p : problems) Log(p);

    // Keep the file as it was for inspection, and write back at once the lines that were good,
    // so that a run that changes nothing does not lose them.
    Result<std::filesystem::path> moved = MoveAside(mFile);
    const std::string kept = std::to_string(mValues.size()) + (mValues.size() == 1 ? " value" : " values");
    if (moved.ok) {
        Log("preferences file " + mFile.string() + " moved aside to " + moved.value.string() + "; " + kept + " kept");
        // Saves only after the move succeeded; otherwise the write would replace the one copy of
        // the damaged file. The result can be dropped because Save logs its own failure.
        if (!mValues.empty()) Save();
    } else {
        Log("preferences file " + mFile.string() + ": " + moved.error + "; " + kept + " kept");
    }
    // Both ways to this point add at least one problem, so front() is valid.
    return Status::Error(problems.front());
}

int32_t Preferences::GetInt(std::string_view key, int32_t defaultValue) const {
    // The map's std::less<> lets find take the string_view without building a string.
    auto it = mValues.find(key);
    return it == mValues.end() ? defaultValue : it->second;
}

bool Preferences::HasKey(std::string_view key) const { return mValues.find(key) != mValues.end(); }

Status Preferences::SetInt(std::string_view key, int32_t value) {
    if (key.empty()) return Status::Error("cannot store a preference under an empty key");
    auto it = mValues.find(key);
    if (it == mValues.end()) {
        mValues.emplace(std::string(key), value);
    } else {
        it->second = value;
    }
    return Save();
}

Status Preferences::DeleteAll() {
    mValues.clear();
    return Save();
}

Status Preferences::SetInts(std::span<const Value> values) {
    // All keys are checked before any value is set, so a refused call changes neither memory nor
    // the file.
    for (const Value& v : values)
        if (v.key.empty()) return Status::Error("cannot store a preference under an empty key");
    SetInMemory(values);
    return Save();
}

// Does not save, and expects keys that are not empty, since ParseLine refuses a line with an empty
// key.
void Preferences::SetInMemory(std::span<const Value> values) {
    for (const Value& v : values) {
        auto it = mValues.find(v.key);
        if (it == mValues.end()) mValues.emplace(std::string(v.key), v.value);
        else it->second = v.value;
    }
}

// Works on a copy, where given values win over stored ones: with a=1 stored, passing b=2 and a=3
// gives the lines a=3 and b=2.
std::string Preferences::TextWith(std::span<const Value> values) const {
    ValueMap all = mValues;
    for (const Value& v : values) all.insert_or_assign(std::string(v.key), v.value);
    std::string text;
    for (const auto& [key, value] : all) {
        text += Escape(key);
        text += '=';
        text += std::to_string(value);
        text += '\n';
    }
    return text;
}

// Writes the entire map each time, so a value left only in memory by a failed save reaches the
// disk with the next save that succeeds.
Status Preferences::Save() {
    const std::string text = TextWith({});
    Status status = WriteFileBesideStep(mFile, std::as_bytes(std::span<const char>(text.data(), text.size())));
    if (!status.ok) Log("cannot save preferences: " + status.error);
    return status;
}

}  // namespace engine
