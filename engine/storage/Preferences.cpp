/*
 * Keeps integer settings in a sorted map and mirrors them to a text file. Open reads the file and
 * passes it to ParseFile, which cuts it into lines for ParseLine; SetInt and DeleteAll change the
 * map first and then call Save, which rewrites the whole file. Escape and the escape handling in
 * ParseLine are inverses, so a change to one needs the matching change in the other. Lookups use
 * memory alone, so stored values are visible only after Open.
 */
#include "engine/storage/Preferences.h"

#include <charconv>
#include <utility>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

namespace engine {
namespace {

using ValueMap = std::map<std::string, int32_t, std::less<>>;

// Longest piece of a bad line quoted back in an error message.
constexpr std::size_t kMaxQuoted = 40;

// Leaves no raw newline or '=' in the key, so the parser can cut lines and find the separator by
// looking for those characters. The key a=b becomes a\=b.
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

std::string Quote(std::string_view text) {
    if (text.size() <= kMaxQuoted) return "'" + std::string(text) + "'";
    return "'" + std::string(text.substr(0, kMaxQuoted)) + "...'";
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
        // Steps onto the character after the backslash, so an escaped '=' is taken as part of the
        // key and not as the separator.
        if (++i == line.size()) {
            error = "key ends in a lone '\\'";
            return false;
        }
        switch (line[i]) {
            case '\\': key += '\\'; break;
            case '=': key += '='; break;
            case 'n': key += '\n'; break;
            case 'r': key += '\r'; break;
            default: error = std::string("unknown escape '\\") + line[i] + "' in key"; return false;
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

    // i still rests on the separator. With nothing after it the text is empty, which from_chars
    // rejects, so "key=" fails as not a whole number.
    std::string_view text = line.substr(i + 1);
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec == std::errc::result_out_of_range) {
        error = "value " + Quote(text) + " is outside the 32-bit range";
        return false;
    }
    // from_chars stops at the first character it cannot use, so the ptr test refuses leftovers:
    // "12x" fails, and so does "5\r" from a file with CRLF line ends.
    if (ec != std::errc() || ptr != end) {
        error = "value " + Quote(text) + " is not a whole number";
        return false;
    }
    return true;
}

// Parses a whole file; on failure error names the line and the fault.
bool ParseFile(std::string_view text, ValueMap& values, std::string& error) {
    std::size_t lineNumber = 0;
    std::size_t pos = 0;
    std::string key;
    while (pos < text.size()) {
        ++lineNumber;
        std::size_t newline = text.find('\n', pos);
        // We always end the file with a newline, so a missing one means it was cut short.
        if (newline == std::string_view::npos) {
            error = "line " + std::to_string(lineNumber) + ": no line end (file cut short?)";
            return false;
        }
        int32_t value = 0;
        std::string reason;
        if (!ParseLine(text.substr(pos, newline - pos), key, value, reason)) {
            error = "line " + std::to_string(lineNumber) + ": " + reason;
            return false;
        }
        if (!values.emplace(key, value).second) {
            // The key is escaped again so that a newline inside it does not split the message.
            error = "line " + std::to_string(lineNumber) + ": key " + Quote(Escape(key)) + " appears twice";
            return false;
        }
        pos = newline + 1;
    }
    return true;
}

}  // namespace

Preferences::Preferences(std::filesystem::path file) : mFile(std::move(file)) {}

Status Preferences::Open() {
    mValues.clear();
    ReadFileResult read = ReadWholeFile(mFile, kMaxFileBytes);
    if (read.notFound) return Status::Ok();

    std::string problem;
    if (!read.ok) {
        problem = read.error;
    } else {
        std::string_view text(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
        // Parsing goes into a local map so that entries read before a bad line do not reach the
        // store.
        ValueMap parsed;
        if (ParseFile(text, parsed, problem)) {
            mValues = std::move(parsed);
            return Status::Ok();
        }
        problem = "preferences file " + mFile.string() + " " + problem;
    }

    // Keep the bad file for inspection instead of overwriting it on the next save.
    Result<std::filesystem::path> moved = MoveAside(mFile);
    if (moved.ok) {
        Log(problem + "; moved aside to " + moved.value.string() + ", starting empty");
    } else {
        Log(problem + "; " + moved.error + ", starting empty");
    }
    return Status::Error(problem);
}

int32_t Preferences::GetInt(std::string_view key, int32_t defaultValue) const {
    auto it = mValues.find(key);
    return it == mValues.end() ? defaultValue : it->second;
}

bool Preferences::HasKey(std::string_view key) const { return mValues.find(key) != mValues.end(); }

Status Preferences::SetInt(std::string_view key, int32_t value) {
    // ParseLine refuses an empty key, so saving one would make the next Open reject the whole
    // file.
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

// Map order makes equal contents give equal text. An empty map writes an empty file, which
// ParseFile accepts as no entries.
Status Preferences::Save() {
    std::string text;
    for (const auto& [key, value] : mValues) {
        text += Escape(key);
        text += '=';
        text += std::to_string(value);
        text += '\n';
    }
    Status status = WriteFileAtomically(mFile, text);
    if (!status.ok) Log("cannot save preferences: " + status.error);
    return status;
}

}  // namespace engine
