/*
 * Changes several files of one folder as a unit by writing a checksummed record of all their new
 * bytes before touching any of them. WriteFilesTogether builds that record, and ApplyAndForget
 * then writes the files from memory and removes it. FinishInterruptedStep reads a leftover record
 * back through ParseRecord and runs the same ApplyAndForget, which can be repeated because each
 * write replaces a whole file with the same bytes. WriteFileBesideStep merges a single file into a
 * record still waiting. The only state between calls is the record on disk.
 */
#include "engine/storage/FileStep.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/core/Fnv1a.h"
#include "engine/core/Log.h"
#include "engine/core/ReadFile.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Persist.h"

namespace engine {
namespace {

// "sauria step 1\n", then per file "<name> <size>\n" and its bytes, then "end <hash>\n", the
// hash (FNV-1a, 64 bits, in hex) covering every byte before "end".
constexpr std::string_view kMagic = "sauria step 1\n";
constexpr std::string_view kEnd = "end ";

std::uint64_t Fnv1a(std::string_view bytes) { return engine::Fnv1a(bytes.data(), bytes.size()); }

// Fills from the last digit backwards, so the result has sixteen digits with leading zeros: 255
// gives 00000000000000ff. The fixed width lets ParseRecord compare check sums as text.
std::string Hex(std::uint64_t v) {
    char text[17];
    for (int i = 15; i >= 0; --i, v >>= 4) text[i] = "0123456789abcdef"[v & 15];
    text[16] = '\0';
    return text;
}

// Keeps a step's writes inside its folder and its file lines readable: a slash could lead
// elsewhere, a line break would split the line, and the record's own name would overwrite the
// record while it is being applied.
bool IsPlainName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name == kStepRecordName) return false;
    for (char ch : name) {
        // Where char is signed, bytes from 0x80 up would be negative and fail the test against
        // 0x20; unsigned, they pass, so UTF-8 names are accepted.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '/' || c == ' ' || c < 0x20 || c == 0x7f) return false;
    }
    return true;
}

std::string_view AsText(std::span<const std::byte> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Parses a record; false and why when it is not one this game wrote whole.
bool ParseRecord(std::string_view text, std::vector<StepFile>& files, std::string& why) {
    // On failure files may already hold entries read before the fault, so callers use it only when
    // the result is true.
    if (text.substr(0, kMagic.size()) != kMagic) return why = "it does not start as a step record", false;
    std::size_t pos = kMagic.size();
    while (true) {
        // pos is at the start of a line on every pass, because file bytes are skipped by their
        // size; line breaks inside them are never searched.
        const std::size_t newline = text.find('\n', pos);
        if (newline == std::string_view::npos) return why = "cut short at byte " + std::to_string(pos), false;
        const std::string_view line = text.substr(pos, newline - pos);
        if (line.substr(0, kEnd.size()) == kEnd) {
            if (line.substr(kEnd.size()) != Hex(Fnv1a(text.substr(0, pos))))
                return why = "its check sum is wrong", false;
            if (newline + 1 != text.size()) return why = "bytes follow its end", false;
            return true;
        }
        const std::size_t space = line.rfind(' ');
        std::size_t size = 0;
        const char* sizeEnd = line.data() + line.size();
        // from_chars must stop exactly at the line's end, so "a 12x" is refused. With no digits at
        // all it also stops there, hence the separate test for a line ending in the space.
        if (space == std::string_view::npos || std::from_chars(line.data() + space + 1, sizeEnd, size).ptr != sizeEnd ||
            space + 1 == line.size())
            return why = "bad file line at byte " + std::to_string(pos), false;
        const std::string_view name = line.substr(0, space);
        if (!IsPlainName(name)) return why = "file name at byte " + std::to_string(pos) + " is not a plain name", false;
        if (size > kMaxStepFileBytes || files.size() == kMaxStepFiles) return why = "more than a step holds", false;
        pos = newline + 1;
        // pos is at most text.size() here, so the subtraction cannot wrap, whereas adding a huge
        // size to pos could.
        if (text.size() - pos < size) return why = "cut short in " + std::string(name), false;
        StepFile f;
        f.name = name;
        const auto* data = reinterpret_cast<const std::byte*>(text.data() + pos);
        f.bytes.assign(data, data + size);
        files.push_back(std::move(f));
        pos += size;
    }
}

// The limit comes to 8 * (1048576 + 4096) = 8421376 bytes.
ReadFileResult ReadRecord(const std::filesystem::path& folder) {
    // The largest record a step writes, with room for its lines.
    constexpr std::size_t kMaxRecordBytes = kMaxStepFiles * (kMaxStepFileBytes + 4096);
    return ReadWholeFile(folder / kStepRecordName, kMaxRecordBytes, Links::Refuse);
}

// The record must go last: an early return leaves it in place, so the whole step can be applied
// again later. A record that is already gone counts as removed.
Status ApplyAndForget(const std::filesystem::path& folder, std::span<const StepFile> files) {
    for (const StepFile& f : files) {
        Status s = WriteFileAtomically(folder / f.name, f.bytes);
        if (!s.ok) return s;
    }
    const std::filesystem::path record = folder / kStepRecordName;
    if (::unlink(record.c_str()) != 0 && errno != ENOENT)
        return Status::Error("cannot remove " + record.string() + ": " + std::strerror(errno));
    FolderChanged(folder);
    return Status::Ok();
}

}  // namespace

Status WriteFilesTogether(const std::filesystem::path& folder, std::span<const StepFile> files) {
    if (files.size() > kMaxStepFiles)
        return Status::Error("a step of " + std::to_string(files.size()) + " files is too large");
    std::string record(kMagic);
    for (const StepFile& f : files) {
        // Every file is checked before the first write, so a refused step leaves the disk as it
        // was.
        if (!IsPlainName(f.name) || f.bytes.size() > kMaxStepFileBytes)
            return Status::Error("cannot write " + f.name + " in a step: not a plain name or too large");
        record += f.name + ' ' + std::to_string(f.bytes.size()) + '\n';
        record += AsText(f.bytes);
    }
    // The right side is evaluated before the append, so the hash covers the record without its end
    // line, the same range ParseRecord hashes.
    record += std::string(kEnd) + Hex(Fnv1a(record)) + '\n';
    Status s = WriteFileAtomically(folder / kStepRecordName, record);
    if (!s.ok) return s;
    // The record in place is the step made: what fails now is finished when the folder next opens.
    Status applied = ApplyAndForget(folder, files);
    if (!applied.ok) Log(applied.error + "; the step is finished when " + folder.string() + " next opens");
    return Status::Ok();
}

Status WriteFileBesideStep(const std::filesystem::path& file, std::span<const std::byte> bytes) {
    const std::filesystem::path folder = file.parent_path();
    ReadFileResult read = ReadRecord(folder);
    std::vector<StepFile> files;
    std::string why;
    if (!read.ok) return WriteFileAtomically(file, bytes);  // no step under way, or none readable
    if (!ParseRecord(AsText(read.bytes), files, why)) {
        FinishInterruptedStep(folder);  // a damaged record applies to nothing: aside, as on open
        return WriteFileAtomically(file, bytes);
    }
    const std::string name = file.filename().string();
    // The file joins under its bare name and then has to meet the step's limits on name, size and
    // count, which WriteFilesTogether checks.
    auto same = std::find_if(files.begin(), files.end(), [&](const StepFile& f) { return f.name == name; });
    if (same == files.end()) same = files.insert(files.end(), StepFile{name, {}});
    same->bytes.assign(bytes.begin(), bytes.end());
    return WriteFilesTogether(folder, files);
}

Status FinishInterruptedStep(const std::filesystem::path& folder) {
    const std::filesystem::path record = folder / kStepRecordName;
    ReadFileResult read = ReadRecord(folder);
    if (read.notFound) return Status::Ok();
    std::vector<StepFile> files;
    std::string why = read.error;
    if (read.ok && ParseRecord(AsText(read.bytes), files, why)) {
        Status s = ApplyAndForget(folder, files);
        if (!s.ok) Log("cannot finish the step that " + record.string() + " records: " + s.error);
        return s;
    }
    // Moving the record away also frees its name, so the next open does not meet the same damage
    // again.
    Result<std::filesystem::path> aside = MoveAside(record);
    std::string problem = "step record " + record.string() + " refused (" + why + "); nothing of it is applied";
    Log(problem + (aside.ok ? ", it is kept as " + aside.value.string() : "; " + aside.error));
    return Status::Error(problem);
}

}  // namespace engine
