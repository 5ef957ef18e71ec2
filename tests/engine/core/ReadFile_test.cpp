/*
 * Checks which paths ReadWholeFile reads and how it words a refusal. A table pairs plain files,
 * links, a pipe, a folder, a device and a missing path with a way of treating links, and one loop
 * compares the result of each.
 */
#include "engine/core/ReadFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "TestFiles.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(OpenForReading, TakesRegularFilesOnlyAndNeverWaits) {
    TempDir dir;
    const fs::path& d = dir.Path();
    WriteText(d / "plain", "text");
    // Opening a pipe that nobody writes to normally blocks, so a mistake here would hang the test
    // instead of failing it.
    ASSERT_EQ(mkfifo((d / "fifo").c_str(), 0600), 0);
    fs::create_symlink(d / "plain", d / "link");
    fs::create_symlink(d / "fifo", d / "link-to-fifo");
    fs::create_symlink(d / "gone", d / "dangling");
    struct Case {
        fs::path path;
        Links links;
        const char* refusal;
    };  // refusal "" : read
    // With Refuse the link itself is judged, so a dangling one is refused as a link and not as
    // missing.
    const Case cases[] = {
        {d / "plain", Links::Refuse, ""},
        {d / "link", Links::Follow, ""},
        {d / "link", Links::Refuse, "it is a symbolic link"},
        {d / "dangling", Links::Refuse, "it is a symbolic link"},
        {d / "fifo", Links::Follow, "it is a pipe (FIFO), not a regular file"},
        {d / "link-to-fifo", Links::Follow, "it is a pipe (FIFO)"},
        {d, Links::Follow, "it is a folder"},
        {"/dev/zero", Links::Follow, "it is a device"},
        {d / "missing", Links::Follow, "No such file"},
    };
    for (const Case& c : cases) {
        ReadFileResult r = ReadWholeFile(c.path, 100, c.links);
        EXPECT_EQ(r.ok, *c.refusal == '\0') << c.path;
        if (r.ok) {
            EXPECT_EQ(r.bytes.size(), 4u);
            continue;
        }
        EXPECT_NE(r.error.find(c.refusal), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.path.string()), std::string::npos) << r.error;
        // The error names the path, while the reason leaves it out.
        EXPECT_EQ(r.reason.find(c.path.string()), std::string::npos) << r.reason;
    }
    EXPECT_TRUE(ReadWholeFile(d / "missing", 100).notFound);
    EXPECT_FALSE(ReadWholeFile(d / "fifo", 100).notFound);
}

}  // namespace
}  // namespace engine
