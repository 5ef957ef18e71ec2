/*
 * Checks the store of named 32-bit integers and the text file behind it. Open reads the file into
 * memory, GetInt and HasKey answer from there, and a successful SetInt, SetInts or DeleteAll has
 * also updated the file. Tests therefore often open a second Preferences on the same path to see
 * what really reached the disk. When a file is damaged or unreadable, Open reports failure but the
 * object stays usable: it holds what could be saved, and the original goes to a .bad copy.
 */
#include "engine/storage/Preferences.h"

#include <gtest/gtest.h>

#include "TestFiles.h"
#include <stdlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <thread>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;


// Both parts must be in the same line, so a path logged in one message and a reason in another do
// not count.
bool AnyLogLineHas(std::string_view a, std::string_view b) {
    for (const std::string& line : LoggedLines()) {
        if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) return true;
    }
    return false;
}

TEST(Preferences, RoundTripsAcrossInstances) {
    TempDir dir;
    const fs::path file = dir.Path() / "prefs.txt";
    // Keys with the characters the file format uses itself, and values at both ends of the 32-bit
    // range. The zero byte in the last key needs the explicit length of 8.
    const std::vector<std::pair<std::string, int32_t>> entries = {
        {"volume", 7},
        {"min", INT32_MIN},
        {"max", INT32_MAX},
        {"a=b", 1},
        {"with spaces and trailing ", 2},
        {"line\nbreak\r\n", 3},
        {"back\\slash\\", 4},
        {"\\n", 5},  // an escape look-alike must not turn into a newline
        {"=", 6},
        {std::string("nul\0byte", 8), 8},
    };
    Preferences first(file);
    ASSERT_TRUE(first.Open().ok);
    for (const auto& [key, value] : entries) ASSERT_TRUE(first.SetInt(key, value).ok) << key;
    // Sets a key a second time: the later value must win without adding an entry, as the size
    // check at the end confirms.
    ASSERT_TRUE(first.SetInt("volume", -3).ok);

    Preferences second(file);
    Status opened = second.Open();
    ASSERT_TRUE(opened.ok) << opened.error;
    EXPECT_EQ(second.Values(), first.Values());
    EXPECT_EQ(second.GetInt("volume", 0), -3);
    EXPECT_EQ(second.GetInt("line\nbreak\r\n", 0), 3);
    EXPECT_EQ(second.GetInt("absent", 42), 42);
    EXPECT_FALSE(second.HasKey("absent"));
    EXPECT_EQ(second.Values().size(), entries.size());
}

TEST(Preferences, FileIsSortedEscapedLines) {
    TempDir dir;
    Preferences prefs(dir.Path() / "prefs.txt");
    ASSERT_TRUE(prefs.Open().ok);
    ASSERT_TRUE(prefs.SetInt("b", -1).ok);
    ASSERT_TRUE(prefs.SetInt("a=\\\n\r", 5).ok);
    // In the file the equals sign, backslash, newline and carriage return of the key each gain a
    // backslash, so the first bare equals sign ends the key. The keys come out sorted although "b"
    // was set first.
    EXPECT_EQ(ReadText(prefs.File()), "a\\=\\\\\\n\\r=5\nb=-1\n");
}

TEST(Preferences, MissingFileIsEmptyAndNotCreated) {
    TempDir dir;
    Preferences prefs(dir.Path() / "prefs.txt");
    ASSERT_TRUE(prefs.Open().ok);
    EXPECT_TRUE(prefs.Values().empty());
    // Opening alone must not create the file.
    EXPECT_FALSE(fs::exists(prefs.File()));
}

TEST(Preferences, ReadsCrlfLineEndsAMissingLastLineEndAndBlankLines) {
    for (const std::string contents : {"levelsUnlocked=5\r\nMoneys=750\r\n", "levelsUnlocked=5\nMoneys=750",
                                       "levelsUnlocked=5\r\nMoneys=750", "levelsUnlocked=5\n\n\r\nMoneys=750\n"}) {
        TempDir dir;
        const fs::path file = dir.Path() / "prefs.txt";
        WriteText(file, contents);
        Preferences prefs(file);
        EXPECT_TRUE(prefs.Open().ok) << contents;
        EXPECT_EQ(prefs.GetInt("levelsUnlocked", 0), 5) << contents;
        EXPECT_EQ(prefs.GetInt("Moneys", 0), 750) << contents;
        // Even Windows line ends and blank lines are not tidied up, as a file is rewritten only
        // when something in it is bad or a value is set.
        EXPECT_EQ(ReadText(file), contents) << "a good file is left as it is";
        EXPECT_FALSE(fs::exists(dir.Path() / "prefs.txt.bad"));
    }
}

TEST(Preferences, BadLineIsSkippedNamedAndTheGoodOnesKept) {
    using Values = std::map<std::string, int32_t, std::less<>>;
    // A damaged file, a part of the expected message, and the entries that must survive. Of a
    // repeated key the first value is kept: a=1 followed by a=2 leaves 1. The value 2147483648 is
    // one above the largest 32-bit integer, and -2147483649 is one below the smallest.
    struct Case {
        std::string contents;
        std::string reason;
        Values kept;
    };
    const std::vector<Case> cases = {
        {"levelsUnlocked=7\nthis is no preference\nMoneys=750\n",
         "line 2: no '='",
         {{"Moneys", 750}, {"levelsUnlocked", 7}}},
        {"a=1\na=2\n", "line 2: key 'a' appears twice", {{"a", 1}}},
        {"x\\==1\nx\\==2\n", "line 2: key 'x\\=' appears twice", {{"x=", 1}}},
        {"a=2147483648\nb=1\n", "line 1: value '2147483648' is outside the 32-bit range", {{"b", 1}}},
        {"a=-2147483649\n", "outside the 32-bit range", {}},
        {"a=12x\n", "line 1: value '12x' is not a whole number", {}},
        {"a=\n", "not a whole number", {}},
        {"a=+1\n", "not a whole number", {}},
        {"a= 1\n", "not a whole number", {}},
        // Control characters show in the message instead of vanishing from it.
        {"Moneys=7\r50\r\nb=2\r\n", "line 1: value '7\\r50' is not a whole number", {{"b", 2}}},
        {"a=1\t\nb=2", "line 1: value '1\\t' is not a whole number", {{"b", 2}}},
        {std::string("a=1\x01\n"), "value '1\\x01' is not a whole number", {}},
        {"=5\nb=2\n", "line 1: empty key", {{"b", 2}}},
        {"a\\q=1\n", "unknown escape '\\q'", {}},
        {"b=3\na\\\n", "line 2: key ends in a lone", {{"b", 3}}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const fs::path file = dir.Path() / "prefs.txt";
        WriteText(file, c.contents);
        // Empties the log so that lines from the previous case cannot satisfy the check below.
        ClearLog();

        Preferences prefs(file);
        Status opened = prefs.Open();
        EXPECT_FALSE(opened.ok);
        EXPECT_NE(opened.error.find(c.reason), std::string::npos) << opened.error;
        EXPECT_TRUE(AnyLogLineHas(file.string(), c.reason)) << c.reason;
        EXPECT_EQ(prefs.Values(), c.kept) << c.contents;
        // The copy kept aside holds the whole original text, bad lines included.
        EXPECT_EQ(ReadText(dir.Path() / "prefs.txt.bad"), c.contents);
        // The good lines are on disk at once: a run that saves nothing keeps them too.
        Preferences again(file);
        // The result is not checked here; only the values matter.
        again.Open();
        EXPECT_EQ(again.Values(), c.kept) << c.contents;
    }
}

TEST(Preferences, UnreadableFileIsLoggedKeptAsideAndReplaced) {
    TempDir dir;
    const fs::path file = dir.Path() / "prefs.txt";
    // One byte over the limit, the smallest size that is refused.
    const std::string contents(Preferences::kMaxFileBytes + 1, 'a');
    WriteText(file, contents);
    ClearLog();
    Preferences prefs(file);
    Status opened = prefs.Open();
    EXPECT_FALSE(opened.ok);
    EXPECT_NE(opened.error.find("limit"), std::string::npos) << opened.error;
    EXPECT_TRUE(AnyLogLineHas(file.string(), "limit"));
    EXPECT_TRUE(prefs.Values().empty());
    // The file has been moved to the .bad name, so the next save starts a new one.
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(ReadText(dir.Path() / "prefs.txt.bad"), contents);
    ASSERT_TRUE(prefs.SetInt("fresh", 1).ok);
    EXPECT_EQ(ReadText(file), "fresh=1\n");
}

TEST(Preferences, AFifoIsRefusedWithoutWaitingForAWriter) {
    TempDir dir;
    const fs::path file = dir.Path() / "prefs.txt";
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    // Should the open wait for a writer, one comes after a while with a value, and the test fails
    // instead of hanging.
    std::atomic<bool> opened{false}, neededWriter{false};
    // Waits at most 300 times 10 ms, about three seconds, for Open to return. If it has returned,
    // the thread leaves without touching the pipe.
    std::thread writer([&] {
        for (int i = 0; i < 300 && !opened; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (opened) return;
        neededWriter = true;
        // Without O_NONBLOCK this open could itself hang; with it, opening a pipe that has no
        // reader fails at once.
        int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd < 0) return;
        (void)!::write(fd, "levelsUnlocked=12\n", 18);
        ::close(fd);
    });
    ClearLog();
    Preferences prefs(file);
    Status status = prefs.Open();
    // Must be set before the join, or the thread would go through its whole wait and set
    // neededWriter.
    opened = true;
    writer.join();
    EXPECT_FALSE(neededWriter) << "the open waited for a writer";
    EXPECT_FALSE(status.ok);
    EXPECT_NE(status.error.find("pipe (FIFO)"), std::string::npos) << status.error;
    EXPECT_TRUE(AnyLogLineHas(file.string(), "not a regular file"));
    EXPECT_FALSE(prefs.HasKey("levelsUnlocked"));
}

TEST(Preferences, ALinkIsNeitherReadNorWrittenThrough) {
    TempDir dir;
    const fs::path outside = dir.Path() / "elsewhere.txt";
    // The first line would be a valid preference and the second a bad line, so following the link
    // would show either as a value or as text in the log.
    const std::string secret = "levelsUnlocked=12\nsecret words\n";
    WriteText(outside, secret);
    fs::create_directory(dir.Path() / "data");
    const fs::path file = dir.Path() / "data" / "prefs.txt";
    fs::create_symlink(outside, file);
    ClearLog();

    Preferences prefs(file);
    Status opened = prefs.Open();
    EXPECT_FALSE(opened.ok);
    EXPECT_NE(opened.error.find("symbolic link"), std::string::npos) << opened.error;
    EXPECT_FALSE(prefs.HasKey("levelsUnlocked"));
    // The contents of the linked file must not leak into any message.
    for (const std::string& line : LoggedLines()) EXPECT_EQ(line.find("secret"), std::string::npos) << line;
    ASSERT_TRUE(prefs.SetInt("Moneys", 5).ok);
    // The save replaces the link itself with a regular file and leaves the file it pointed to
    // unchanged.
    EXPECT_FALSE(fs::is_symlink(file));
    EXPECT_EQ(ReadText(file), "Moneys=5\n");
    EXPECT_EQ(ReadText(outside), secret);
}

TEST(Preferences, SetIntsWritesSeveralValuesOnce) {
    TempDir dir;
    Preferences prefs(dir.Path() / "prefs.txt");
    ASSERT_TRUE(prefs.Open().ok);
    const Preferences::Value values[] = {{"Moneys", 250}, {"levelsUnlocked", 3}};
    // Keys are sorted by byte value, so the capital M comes before the small l.
    EXPECT_EQ(prefs.TextWith(values), "Moneys=250\nlevelsUnlocked=3\n");
    EXPECT_FALSE(fs::exists(prefs.File())) << "TextWith writes nothing";
    ASSERT_TRUE(prefs.SetInts(values).ok);
    EXPECT_EQ(ReadText(prefs.File()), "Moneys=250\nlevelsUnlocked=3\n");
}

TEST(Preferences, RefusesEmptyKeyWithoutWriting) {
    TempDir dir;
    Preferences prefs(dir.Path() / "prefs.txt");
    ASSERT_TRUE(prefs.Open().ok);
    EXPECT_FALSE(prefs.SetInt("", 1).ok);
    EXPECT_FALSE(prefs.HasKey(""));
    EXPECT_FALSE(fs::exists(prefs.File()));
}

TEST(Preferences, FailedSaveKeepsValueAndReports) {
    TempDir dir;
    WriteText(dir.Path() / "plain", "x");
    // The parent is a plain file, so no save can succeed here.
    Preferences prefs(dir.Path() / "plain" / "prefs.txt");
    ClearLog();
    Status status = prefs.SetInt("volume", 9);
    EXPECT_FALSE(status.ok);
    EXPECT_NE(status.error.find("Not a directory"), std::string::npos) << status.error;
    EXPECT_TRUE(AnyLogLineHas("cannot save preferences", (dir.Path() / "plain").string()));
    // The value stays in memory after the failed save, so the running game goes on with it.
    EXPECT_EQ(prefs.GetInt("volume", 0), 9);
}

TEST(Preferences, DeleteAllEmptiesTheFile) {
    TempDir dir;
    Preferences prefs(dir.Path() / "prefs.txt");
    ASSERT_TRUE(prefs.SetInt("a", 1).ok);
    ASSERT_TRUE(prefs.DeleteAll().ok);
    EXPECT_TRUE(prefs.Values().empty());
    Preferences reopened(prefs.File());
    // Opening succeeds, so what DeleteAll leaves behind is read as a good file with no entries.
    ASSERT_TRUE(reopened.Open().ok);
    EXPECT_TRUE(reopened.Values().empty());
}

}  // namespace
}  // namespace engine
