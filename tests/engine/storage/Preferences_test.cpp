/*
 * Checks a store of int32 values kept in a text file, working on real files in a temporary
 * directory. Values go in through SetInt and are judged by reading them back, often through a
 * second Preferences on the same path, or by the raw text on disk. Failures are looked for in the
 * returned Status and sometimes in the log as well.
 */
#include "engine/storage/Preferences.h"

#include <gtest/gtest.h>

#include "TestFiles.h"
#include <stdlib.h>

#include <fstream>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;


bool AnyLogLineHas(std::string_view a, std::string_view b) {
    for (const std::string& line : LoggedLines()) {
        if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) return true;
    }
    return false;
}

TEST(Preferences, RoundTripsAcrossInstances) {
    TempDir dir;
    const fs::path file = dir.Path() / "prefs.txt";
    // The keys from "a=b" on hold characters that could upset a format of key=value lines. The
    // last one passes its length, 8, because a plain literal would end at the NUL and store just
    // "nul".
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
    ASSERT_TRUE(first.SetInt("volume", -3).ok);

    Preferences second(file);
    Status opened = second.Open();
    ASSERT_TRUE(opened.ok) << opened.error;
    EXPECT_EQ(second.Values(), first.Values());
    EXPECT_EQ(second.GetInt("volume", 0), -3);
    EXPECT_EQ(second.GetInt("line\nbreak\r\n", 0), 3);
    EXPECT_EQ(second.GetInt("absent", 42), 42);
    EXPECT_FALSE(second.HasKey("absent"));
    // volume was set twice, to 7 and then to -3, and must still count once among the ten.
    EXPECT_EQ(second.Values().size(), entries.size());
}

TEST(Preferences, FileIsSortedEscapedLines) {
    TempDir dir;
    Preferences prefs(dir.Path() / "prefs.txt");
    ASSERT_TRUE(prefs.Open().ok);
    ASSERT_TRUE(prefs.SetInt("b", -1).ok);
    // Set after b yet expected first in the file. The key is a, =, backslash, newline and CR; the
    // last four each come out as a two-character escape, so the one bare = on the line splits key
    // from value.
    ASSERT_TRUE(prefs.SetInt("a=\\\n\r", 5).ok);
    EXPECT_EQ(ReadText(prefs.File()), "a\\=\\\\\\n\\r=5\nb=-1\n");
}

TEST(Preferences, MissingFileIsEmptyAndNotCreated) {
    TempDir dir;
    Preferences prefs(dir.Path() / "prefs.txt");
    ASSERT_TRUE(prefs.Open().ok);
    EXPECT_TRUE(prefs.Values().empty());
    EXPECT_FALSE(fs::exists(prefs.File()));
}

TEST(Preferences, CorruptFileIsLoggedKeptAsideAndReplaced) {
    struct Case {
        std::string contents;
        std::string reason;
    };
    // The reasons are matched as substrings. 2147483648 and -2147483649 lie one past each end of
    // int32_t; "a=1\r\n" fails because the CR counts as part of the value; "b=2" fails just for
    // its missing newline; the last case is one byte over the size limit.
    const std::vector<Case> cases = {
        {"a=1\nb\n", "line 2: no '='"},
        {"a=1\n\n", "line 2: no '='"},
        {"a=1\na=2\n", "line 2: key 'a' appears twice"},
        {"x\\==1\nx\\==2\n", "line 2: key 'x\\=' appears twice"},
        {"a=2147483648\n", "line 1: value '2147483648' is outside the 32-bit range"},
        {"a=-2147483649\n", "outside the 32-bit range"},
        {"a=12x\n", "line 1: value '12x' is not a whole number"},
        {"a=\n", "not a whole number"},
        {"a=+1\n", "not a whole number"},
        {"a= 1\n", "not a whole number"},
        {"a=1\r\n", "not a whole number"},
        {"=5\n", "line 1: empty key"},
        {"a=1\nb=2", "line 2: no line end"},
        {"a\\q=1\n", "unknown escape '\\q'"},
        {"a\\\n", "key ends in a lone"},
        {std::string(Preferences::kMaxFileBytes + 1, 'a'), "limit"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const fs::path file = dir.Path() / "prefs.txt";
        WriteText(file, c.contents);
        ClearLog();

        Preferences prefs(file);
        Status opened = prefs.Open();
        EXPECT_FALSE(opened.ok);
        EXPECT_NE(opened.error.find(c.reason), std::string::npos) << opened.error;
        EXPECT_TRUE(AnyLogLineHas(file.string(), c.reason)) << c.reason;
        EXPECT_TRUE(prefs.Values().empty());
        EXPECT_FALSE(fs::exists(file));
        // The bad bytes must survive unchanged under the .bad name, which leaves the original path
        // free for the save below.
        EXPECT_EQ(ReadText(dir.Path() / "prefs.txt.bad"), c.contents);

        ASSERT_TRUE(prefs.SetInt("fresh", 1).ok);
        EXPECT_EQ(ReadText(file), "fresh=1\n");
    }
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
    // A plain file where a directory is needed makes the save fail with the system's ENOTDIR text.
    WriteText(dir.Path() / "plain", "x");
    Preferences prefs(dir.Path() / "plain" / "prefs.txt");
    ClearLog();
    Status status = prefs.SetInt("volume", 9);
    EXPECT_FALSE(status.ok);
    EXPECT_NE(status.error.find("Not a directory"), std::string::npos) << status.error;
    EXPECT_TRUE(AnyLogLineHas("cannot save preferences", (dir.Path() / "plain").string()));
    EXPECT_EQ(prefs.GetInt("volume", 0), 9);
}

TEST(Preferences, DeleteAllEmptiesTheFile) {
    TempDir dir;
    Preferences prefs(dir.Path() / "prefs.txt");
    ASSERT_TRUE(prefs.SetInt("a", 1).ok);
    ASSERT_TRUE(prefs.DeleteAll().ok);
    EXPECT_TRUE(prefs.Values().empty());
    // A fresh instance has to read from disk, so this shows that the file was emptied too, not
    // just the values in memory.
    Preferences reopened(prefs.File());
    ASSERT_TRUE(reopened.Open().ok);
    EXPECT_TRUE(reopened.Values().empty());
}

}  // namespace
}  // namespace engine
