/*
 * Moves a list of records between memory and one file under the world's data folder. Reading goes
 * from bytes to text to records, and a failure at either stage takes the same way out: the file is
 * moved aside, one log line says why, and the caller gets an empty list. Writing encodes the list
 * it is handed as the file's whole content, so a caller must pass all its records, not just the
 * changed ones.
 */
#include "game/common/DataFiles.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/ReadFile.h"
#include "engine/core/World.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/FileStep.h"

namespace game {

namespace {
// A trophy line is about 150 bytes: far above a lifetime of hunting.
constexpr std::size_t kMaxFileBytes = 4 << 20;
}  // namespace

std::vector<engine::Record> ReadRecordFile(const engine::World& world, std::string_view fileName, std::string_view list,
                                           std::size_t maxRecords, std::string_view what) {
    if (world.DataFolder().empty()) return {};
    const std::filesystem::path path = std::filesystem::path(world.DataFolder()) / fileName;
    engine::ReadFileResult file = engine::ReadWholeFile(path, kMaxFileBytes, engine::Links::Refuse);
    // No file yet is a normal start, so it returns before the move and the log line.
    if (file.notFound) return {};
    std::string why = file.error;
    if (file.ok) {
        // The view borrows `file.bytes`, so decoding has to finish while `file` is alive.
        const std::string_view text(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
        auto decoded = engine::DecodeRecords(text, list, maxRecords);
        if (decoded.ok) return std::move(decoded.value);
        why = decoded.error;
    }
    // WriteRecordFile uses this same path, so a later save would replace the old content if it
    // stayed here.
    auto aside = engine::MoveAside(path);
    engine::Log(std::string(what) + ": cannot read " + path.string() + ": " + why + "; starting a new list" +
                (aside.ok ? ", the old file is kept as " + aside.value.string()
                          : ", and it cannot be kept aside: " + aside.error));
    return {};
}

engine::Status WriteRecordFile(const engine::World& world, std::string_view fileName, std::string_view list,
                               const std::vector<engine::Record>& records, std::string_view what) {
    if (world.DataFolder().empty()) return engine::Status::Ok();
    const std::filesystem::path path = std::filesystem::path(world.DataFolder()) / fileName;
    const std::string text = engine::EncodeRecords(list, records);
    const auto* bytes = reinterpret_cast<const std::byte*>(text.data());
    engine::Status status = engine::WriteFileBesideStep(path, {bytes, text.size()});
    if (!status.ok) engine::Log(std::string(what) + ": cannot save " + path.string() + ": " + status.error);
    return status;
}

}  // namespace game
