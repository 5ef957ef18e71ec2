/*
 * Checks how single files are written, read, moved aside and cleaned up, using real files in a
 * temporary folder for each test that touches the disk. The write tests look at the folder's
 * listing as well as the file, since a correct file beside a forgotten temporary is still a
 * failure. The later tests cover the folder that holds the data: where it is placed, what opening
 * it may delete, and which links and files it must leave alone. Two pieces of state belong to the
 * whole process, the environment variables and the folder-changed callback, so the tests that
 * alter them also put them back.
 */
#include "engine/storage/AtomicFile.h"

#include <gtest/gtest.h>

#include "TestFiles.h"
#include <stdlib.h>

#include <fstream>
#include <optional>
#include <set>

#include "engine/storage/DataFolder.h"
#include "engine/storage/FileStep.h"
#include "engine/storage/Persist.h"

namespace engine {
namespace {

namespace fs = std::filesystem;


// Lists the direct entries by name, hidden ones included, so a leftover temporary shows up in a
// comparison with the expected set.
std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

TEST(AtomicFile, WritesAndReplacesLeavingNoTemporaries) {
    TempDir dir;
    const fs::path file = dir.Path() / "data.txt";
    // The first text is longer than its replacement, so writing over it in place without cutting
    // the file would leave a visible tail.
    ASSERT_TRUE(WriteFileAtomically(file, std::string_view("a longer first version")).ok);
    Status second = WriteFileAtomically(file, std::string_view("short"));
    ASSERT_TRUE(second.ok) << second.error;
    EXPECT_EQ(ReadText(file), "short");
    EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"data.txt"});
}

TEST(AtomicFile, BinaryBytesSurviveWriteAndRead) {
    TempDir dir;
    const fs::path file = dir.Path() / "blob";
    // Zero bytes in first and last place catch handling as a C string, and the newline catches
    // text conversion.
    const std::vector<std::byte> bytes = {std::byte{0}, std::byte{0xff}, std::byte{'\n'}, std::byte{0}};
    ASSERT_TRUE(WriteFileAtomically(file, bytes).ok);
    // The limit equals the file's four bytes, which must still be allowed.
    ReadFileResult read = ReadWholeFile(file, 4);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.bytes, bytes);
}

TEST(AtomicFile, ReportsFailuresAndCleansUp) {
    TempDir dir;
    WriteText(dir.Path() / "plain", "x");
    fs::create_directory(dir.Path() / "folder");
    // A target that cannot be written, with a part of the error text expected for it.
    struct Case {
        fs::path target;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {dir.Path() / "plain" / "file", "Not a directory"},
        {dir.Path() / "missing" / "file", "No such file or directory"},
        // Only the final rename fails here: the temporary must not be left behind.
        {dir.Path() / "folder", "cannot replace"},
    };
    for (const Case& c : cases) {
        Status status = WriteFileAtomically(c.target, std::string_view("data"));
        EXPECT_FALSE(status.ok) << c.target;
        EXPECT_NE(status.error.find(c.reason), std::string::npos) << status.error;
        // The error has to name the path as well as the reason.
        EXPECT_NE(status.error.find(dir.Path().string()), std::string::npos) << status.error;
    }
    // Neither a temporary nor the missing parent folder may appear: the listing is the same as
    // before the three failed writes.
    EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"plain", "folder"}));
    EXPECT_TRUE(fs::is_empty(dir.Path() / "folder"));
}

TEST(ReadWholeFile, EnforcesTheLimitAndTellsMissingFromBroken) {
    TempDir dir;
    WriteText(dir.Path() / "ten", "0123456789");
    WriteText(dir.Path() / "empty", "");

    // The limit is inclusive: ten bytes pass a limit of 10 and fail a limit of 9, and an empty
    // file passes a limit of 0.
    ReadFileResult exact = ReadWholeFile(dir.Path() / "ten", 10);
    ASSERT_TRUE(exact.ok) << exact.error;
    EXPECT_EQ(exact.bytes.size(), 10u);
    EXPECT_TRUE(ReadWholeFile(dir.Path() / "empty", 0).ok);

    ReadFileResult tooBig = ReadWholeFile(dir.Path() / "ten", 9);
    EXPECT_FALSE(tooBig.ok);
    // The file is there but too large, so notFound stays false. A caller can then tell a first run
    // from a file it must not ignore.
    EXPECT_FALSE(tooBig.notFound);
    EXPECT_NE(tooBig.error.find("limit of 9"), std::string::npos) << tooBig.error;
    // A refused read hands back no bytes, not even the part within the limit.
    EXPECT_TRUE(tooBig.bytes.empty());

    ReadFileResult missing = ReadWholeFile(dir.Path() / "nope", 100);
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.notFound);

    // A folder exists but cannot be read as a file, so it counts as broken, not as missing.
    ReadFileResult folder = ReadWholeFile(dir.Path(), 100);
    EXPECT_FALSE(folder.ok);
    EXPECT_FALSE(folder.notFound);
}

TEST(MoveAside, KeepsEveryEarlierCopy) {
    TempDir dir;
    const fs::path file = dir.Path() / "prefs";
    const std::vector<std::string> expectedNames = {"prefs.bad", "prefs.bad.1", "prefs.bad.2"};
    // Each round writes the file anew and moves it away. The first free name is taken, so round 0
    // gives prefs.bad, round 1 prefs.bad.1 and round 2 prefs.bad.2.
    for (std::size_t i = 0; i < expectedNames.size(); ++i) {
        WriteText(file, "copy " + std::to_string(i));
        Result<fs::path> moved = MoveAside(file);
        ASSERT_TRUE(moved.ok) << moved.error;
        EXPECT_EQ(moved.value, dir.Path() / expectedNames[i]);
    }
    EXPECT_FALSE(fs::exists(file));
    // Read back only after the last move, so that a later move overwriting an earlier copy would
    // be noticed.
    for (std::size_t i = 0; i < expectedNames.size(); ++i) {
        EXPECT_EQ(ReadText(dir.Path() / expectedNames[i]), "copy " + std::to_string(i));
    }
    Result<fs::path> missing = MoveAside(file);
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.error.find(file.string()), std::string::npos) << missing.error;
}

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    // The old value is copied before the variable changes, because the pointer from getenv may not
    // stay valid after setenv or unsetenv. A null value clears the variable, while an empty string
    // sets it to empty.
    ScopedEnv(const char* name, const char* value) : mName(name) {
        if (const char* old = std::getenv(name)) mOld = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    // Restores the earlier state exactly: a variable that was unset is removed again, not set to
    // an empty string.
    ~ScopedEnv() {
        if (mOld) {
            setenv(mName, mOld->c_str(), 1);
        } else {
            unsetenv(mName);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive this object, as a string literal does.
    const char* mName;
    // Has no value when the variable was unset at the start.
    std::optional<std::string> mOld;
};

// A browser keeps the data folder elsewhere: each change must be handed on once it is made, and
// a failed write hands on nothing.
TEST(FolderChanged, EachChangeOfAFolderIsToldOnceMade) {
    TempDir dir;
    std::vector<fs::path> told;
    SetOnFolderChanged([&](const fs::path& folder) { told.push_back(folder); });
    const fs::path file = dir.Path() / "save.txt";
    ASSERT_TRUE(WriteFileAtomically(file, std::string_view("one")).ok);
    EXPECT_EQ(told, std::vector<fs::path>{dir.Path()});
    EXPECT_FALSE(WriteFileAtomically(dir.Path() / "missing" / "x.txt", std::string_view("two")).ok);
    EXPECT_EQ(told.size(), 1u);
    ASSERT_TRUE(MoveAside(file).ok);
    // The move is the second change told; the failed write before it added nothing.
    EXPECT_EQ(told.size(), 2u);
    const std::vector<std::byte> bytes(4, std::byte{'x'});
    const StepFile files[] = {{"a.txt", bytes}, {"b.txt", bytes}};
    ASSERT_TRUE(WriteFilesTogether(dir.Path(), files).ok);
    // The step's record, each file, the record's removal: the last call follows the finished step.
    ASSERT_GE(told.size(), 5u);
    EXPECT_EQ(told.back(), dir.Path());
    // The callback refers to the local list, so it is taken away before that list goes out of
    // scope.
    SetOnFolderChanged({});
}

TEST(DataFolder, FollowsXdgDataHomeOnlyWhenAbsolute) {
    ScopedEnv home("HOME", "/home/hunter");
    struct Case {
        const char* xdg;
        fs::path expected;
    };
    // An unset, empty or relative XDG_DATA_HOME falls back to .local/share under HOME; only the
    // absolute path is used.
    const std::vector<Case> cases = {
        {"/data/xdg", "/data/xdg/sauria"},
        {nullptr, "/home/hunter/.local/share/sauria"},
        {"", "/home/hunter/.local/share/sauria"},
        {"relative/xdg", "/home/hunter/.local/share/sauria"},
    };
    for (const Case& c : cases) {
        // Lives for one round, so each case starts from the environment as it was before the loop.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(DefaultDataFolder(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST(DataFolder, CreatesParentsAndRefusesNonFolders) {
    TempDir dir;
    const fs::path nested = dir.Path() / "a" / "b" / "sauria";
    ASSERT_TRUE(CreateDataFolder(nested).ok);
    EXPECT_TRUE(fs::is_directory(nested));
    // Creating a folder that already exists succeeds, so opening it again does no harm.
    EXPECT_TRUE(CreateDataFolder(nested).ok);

    WriteText(dir.Path() / "plain", "x");
    EXPECT_FALSE(CreateDataFolder(dir.Path() / "plain").ok);
    // The parent is a plain file here, and the error must name that parent.
    Status under = CreateDataFolder(dir.Path() / "plain" / "sauria");
    EXPECT_FALSE(under.ok);
    EXPECT_NE(under.error.find((dir.Path() / "plain").string()), std::string::npos) << under.error;
    EXPECT_FALSE(CreateDataFolder({}).ok);
}

TEST(DataFolder, OpeningRemovesOnlyStaleTemporariesOfOurs) {
    TempDir dir;
    const fs::path folder = dir.Path() / "sauria";
    // Five minutes back is old enough to count as stale, while the files whose time is left alone
    // count as fresh.
    const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
    struct Case {
        const char* name;
        bool removed;
    };
    const std::vector<Case> files = {
        {".prefs.txt.tmp.a1B2c3", true},
        {".playerInfo.dat.tmp.XyZ789", true},
        {".x.tmp.000000", true},
        {"prefs.txt.tmp.a1B2c3", false},    // not hidden
        {".prefs.txt.tmp.a1B2c", false},    // five characters
        {".prefs.txt.tmp.a1B2c34", false},  // seven
        {".prefs.txt.tmp.a1-2c3", false},   // not a letter or digit
        {".tmp.a1B2c3", false},             // no target name
        {".prefs.txt.tmp.a1B2c3.txt", false},
        {".prefs.txt.temp.a1B2c3", false},
        {"prefs.txt", false},
    };
    for (const Case& f : files) {
        WriteText(folder / f.name, "x");
        fs::last_write_time(folder / f.name, old);
    }
    // Another game process may be saving through this one right now.
    WriteText(folder / ".prefs.txt.tmp.Fresh1", "x");
    // Only plain files of ours: a folder or a link of that name is the user's.
    fs::create_directory(folder / ".saves.tmp.abcdef");
    // The folder gets the old time too, so its age cannot be what saves it.
    fs::last_write_time(folder / ".saves.tmp.abcdef", old);
    fs::create_symlink(folder / "prefs.txt", folder / ".link.tmp.abcdef");

    ASSERT_TRUE(CreateDataFolder(folder).ok);
    // Each file must be gone exactly when its case says removed, so deleting too much fails as
    // well as deleting too little.
    for (const Case& f : files) EXPECT_EQ(!fs::exists(folder / f.name), f.removed) << f.name;
    EXPECT_TRUE(fs::exists(folder / ".prefs.txt.tmp.Fresh1"));
    EXPECT_TRUE(fs::is_directory(folder / ".saves.tmp.abcdef"));
    EXPECT_TRUE(fs::is_symlink(folder / ".link.tmp.abcdef"));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(DataFolder, EveryFolderTheGameWritesIsCleanedOfStaleTemporaries) {
    TempDir dir;
    const fs::path data = dir.Path() / "sauria", outside = dir.Path() / "outside", cache = dir.Path() / "cache";
    const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
    // One stale temporary in a subfolder, one outside reached only through a link, and one in a
    // separate cache folder.
    for (const fs::path& f : {data / "replays" / ".2027.sauriareplay.tmp.a1B2c3", outside / ".x.tmp.a1B2c3",
                              cache / ".0123.navmesh.tmp.Zz9Yy8"}) {
        WriteText(f, "x");
        fs::last_write_time(f, old);
    }
    WriteText(data / "replays" / ".fresh.tmp.a1B2c3", "x");
    fs::create_symlink(outside, data / "linked");

    ASSERT_TRUE(CreateDataFolder(data).ok);
    EXPECT_FALSE(fs::exists(data / "replays" / ".2027.sauriareplay.tmp.a1B2c3"));
    EXPECT_TRUE(fs::exists(data / "replays" / ".fresh.tmp.a1B2c3")) << "a save under way elsewhere";
    EXPECT_TRUE(fs::exists(outside / ".x.tmp.a1B2c3")) << "a link out of the folder is not followed";

    // A folder the game writes in, such as a cache, is cleaned at its first write.
    ASSERT_TRUE(WriteFileAtomically(cache / "0123.navmesh", std::string_view("mesh")).ok);
    // The write cleared the old temporary and left none of its own.
    EXPECT_EQ(Names(cache), (std::set<std::string>{"0123.navmesh"}));
}

TEST(OwnSubfolder, MakesARealFolderAndRefusesLinksAndFiles) {
    TempDir dir;
    const fs::path data = dir.Path() / "data", outside = dir.Path() / "outside";
    fs::create_directories(data);
    fs::create_directories(outside);
    auto made = OwnSubfolder(data, "replays");
    ASSERT_TRUE(made.ok) << made.error;
    // symlink_status does not follow links, so this proves a real folder and not a link to one.
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(data / "replays")));
    EXPECT_TRUE(OwnSubfolder(data, "replays").ok) << "an existing folder is fine";

    // Removes the entry itself, making room for a link of the same name and later for a plain
    // file.
    fs::remove(data / "replays");
    fs::create_directory_symlink(outside, data / "replays");
    auto linked = OwnSubfolder(data, "replays");
    EXPECT_FALSE(linked.ok);
    EXPECT_NE(linked.error.find("symbolic link"), std::string::npos) << linked.error;

    fs::remove(data / "replays");
    WriteText(data / "replays", "x");
    auto file = OwnSubfolder(data, "replays");
    EXPECT_FALSE(file.ok);
    EXPECT_NE(file.error.find("not a folder"), std::string::npos) << file.error;
    // The refused link led here, and nothing may have been written through it.
    EXPECT_TRUE(fs::is_empty(outside));
}

}  // namespace
}  // namespace engine
