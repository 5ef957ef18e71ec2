#pragma once
// Several files of one folder changed as one step: after a crash or a kill at any moment, the
// folder holds either every old file or, once it is opened again, every new one.
#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "engine/storage/Result.h"

namespace engine {

// One file of a step: its plain name in the step's folder and its new bytes.
struct StepFile {
    std::string name;
    std::vector<std::byte> bytes;
};

// The record of a step under way, in the step's folder.
constexpr const char* kStepRecordName = "unfinished.step";

// Limits of a step record: a step is a few small files.
constexpr std::size_t kMaxStepFiles = 8;
constexpr std::size_t kMaxStepFileBytes = 1 << 20;

// Writes the record of the whole step first (atomically), then each file atomically, then
// removes the record. A kill before the record is in place changes nothing; one after it is
// completed by FinishInterruptedStep. Names must be plain file names, at most kMaxStepFiles of
// at most kMaxStepFileBytes each. Fails, changing nothing, only when the record cannot be
// written; once it is, the step is made, and a file that cannot be written now is logged and
// written when the folder next opens.
Status WriteFilesTogether(const std::filesystem::path& folder, std::span<const StepFile> files);

// Writes one file of a folder that may hold a step's record left by a failed write: with no
// record, WriteFileAtomically; with one, the file joins the step (its bytes replace the record's
// copy) and the step is written again, so that the record's older copy is never laid over it
// when the folder next opens.
Status WriteFileBesideStep(const std::filesystem::path& file, std::span<const std::byte> bytes);

// Completes a step that a crash or a kill cut short: writes every file its record holds, then
// removes the record. A damaged record is moved aside ("unfinished.step.bad"), logged and applied
// to nothing. Call it when the folder opens, before any of its files are read.
Status FinishInterruptedStep(const std::filesystem::path& folder);

}  // namespace engine
