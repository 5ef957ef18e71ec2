/*
 * Checks that several files are written as one step which survives being cut short.
 * WriteFilesTogether keeps a record of the step in the folder; when a file cannot be written, the
 * record stays and the step is finished when the folder is next opened. The tests bring this about
 * without killing a process, by putting a folder where the file "b" should go. They then open the
 * folder, save beside the unfinished step, or damage the record, and check which contents win.
 */
#include "engine/storage/FileStep.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <set>

#include "TestFiles.h"
#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Copies the bytes by length, so zero bytes inside the text are kept.
std::vector<std::byte> Bytes(std::string_view text) {
    const auto* p = reinterpret_cast<const std::byte*>(text.data());
    return {p, p + text.size()};
}

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// Leaves the record of a step of "a" and "b" behind, as a kill after it was written would: "b"
// cannot be written while a folder has its name.
std::string LeaveRecord(const fs::path& folder) {
    // The folder is not empty, so a rename cannot replace it with a file.
    fs::create_directories(folder / "b" / "in the way");
    const StepFile files[] = {{"a", Bytes("new a")}, {"b", Bytes("new b")}};
    // The call reports success although "b" is not in place yet, because the record is enough to
    // finish the step later.
    EXPECT_TRUE(WriteFilesTogether(folder, files).ok);
    fs::remove_all(folder / "b");
    // Both files are set back to old contents, so any "new" text found afterwards must have come
    // from the record.
    WriteText(folder / "a", "old a");
    WriteText(folder / "b", "old b");
    return ReadText(folder / kStepRecordName);
}

TEST(FileStep, WritesEveryFileAndLeavesNoRecord) {
    TempDir dir;
    WriteText(dir.Path() / "a", "old a");
    // The length is given because the literal holds a zero byte and would otherwise end after "b".
    const StepFile files[] = {{"a", Bytes("new a")}, {"b", Bytes(std::string("b\0\r\n", 4))}};
    ASSERT_TRUE(WriteFilesTogether(dir.Path(), files).ok);
    EXPECT_EQ(ReadText(dir.Path() / "a"), "new a");
    EXPECT_EQ(ReadText(dir.Path() / "b"), std::string("b\0\r\n", 4));
    EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"a", "b"}));
}

TEST(FileStep, OpeningTheFolderFinishesAStepCutShort) {
    TempDir dir;
    const fs::path folder = dir.Path() / "sauria";
    const std::string record = LeaveRecord(folder);
    ASSERT_FALSE(record.empty());
    ASSERT_TRUE(CreateDataFolder(folder).ok);
    EXPECT_EQ(ReadText(folder / "a"), "new a");
    EXPECT_EQ(ReadText(folder / "b"), "new b");
    EXPECT_FALSE(fs::exists(folder / kStepRecordName));
    // Finishing twice is finishing once.
    WriteText(folder / kStepRecordName, record);
    ASSERT_TRUE(FinishInterruptedStep(folder).ok);
    EXPECT_EQ(ReadText(folder / "b"), "new b");
}

// A later save of one of the step's files, while another of them still cannot be written, must
// not be undone by the record's older copy when the folder next opens.
TEST(FileStep, ASaveBesideAStepCutShortIsNotUndoneWhenTheFolderOpens) {
    TempDir dir;
    const fs::path folder = dir.Path() / "sauria";
    fs::create_directories(folder / "b" / "in the way");
    const StepFile files[] = {{"a", Bytes("new a")}, {"b", Bytes("new b")}};
    ASSERT_TRUE(WriteFilesTogether(folder, files).ok);
    ASSERT_TRUE(fs::exists(folder / kStepRecordName));

    // Saved while the record still holds "new a", so the record's copy is now the older one.
    const auto newest = Bytes("newest a");
    ASSERT_TRUE(WriteFileBesideStep(folder / "a", newest).ok);
    EXPECT_EQ(ReadText(folder / "a"), "newest a");

    fs::remove_all(folder / "b");
    ASSERT_TRUE(CreateDataFolder(folder).ok);
    // Finishing the step brings in "b" from the record but must not put "new a" back.
    EXPECT_EQ(ReadText(folder / "a"), "newest a");
    EXPECT_EQ(ReadText(folder / "b"), "new b");
    EXPECT_FALSE(fs::exists(folder / kStepRecordName));

    // With no step under way it is a plain atomic write.
    ASSERT_TRUE(WriteFileBesideStep(folder / "c", Bytes("c")).ok);
    EXPECT_EQ(ReadText(folder / "c"), "c");
    EXPECT_FALSE(fs::exists(folder / kStepRecordName));
}

TEST(FileStep, ADamagedRecordIsKeptAsideAndAppliesNothing) {
    TempDir dir;
    const std::string good = LeaveRecord(dir.Path());
    struct Case {
        std::string record;
        std::string why;
    };
    std::string flipped = good;
    // Changes one letter without changing any length, so the record still reads well and only the
    // check sum can tell.
    flipped[flipped.find("new b")] = 'N';
    std::string escaping = good;
    // In the record the contents of "a" run straight into the next header, "b 5" for a five-byte
    // file. The nine characters found are replaced so that the header names ../b instead.
    escaping.replace(escaping.find("new ab 5\n"), 9, "new a../b 5\n");
    const std::vector<Case> cases = {
        {good.substr(0, good.size() - 3), "cut short"},
        {good.substr(0, good.find("new b") + 2), "cut short"},
        {flipped, "check sum"},
        {escaping, "not a plain name"},
        {good + "x", "bytes follow"},
        {"anything else", "does not start"},
    };
    for (const Case& c : cases) {
        WriteText(dir.Path() / kStepRecordName, c.record);
        ClearLog();
        Status s = FinishInterruptedStep(dir.Path());
        EXPECT_FALSE(s.ok);
        EXPECT_NE(s.error.find(c.why), std::string::npos) << s.error;
        // The files are checked for every kind of damage: a bad record is refused whole, and even
        // its intact first file is not applied.
        EXPECT_EQ(ReadText(dir.Path() / "a"), "old a") << c.why;
        EXPECT_EQ(ReadText(dir.Path() / "b"), "old b") << c.why;
        EXPECT_FALSE(fs::exists(dir.Path() / kStepRecordName));
        EXPECT_FALSE(fs::exists(dir.Path().parent_path() / "b")) << "nothing written outside";
        // Clears the copy kept aside, so the next case finds the .bad name free.
        fs::remove(dir.Path() / (std::string(kStepRecordName) + ".bad"));
    }
}

TEST(FileStep, RefusesNamesOutsideTheFolder) {
    TempDir dir;
    // Besides paths that leave the folder or enter another, the empty name and the record's own
    // name are refused.
    for (const char* name : {"../x", "sub/x", "", "..", kStepRecordName}) {
        const StepFile files[] = {{name, Bytes("x")}};
        EXPECT_FALSE(WriteFilesTogether(dir.Path(), files).ok) << name;
    }
    EXPECT_TRUE(Names(dir.Path()).empty());
}

}  // namespace
}  // namespace engine
