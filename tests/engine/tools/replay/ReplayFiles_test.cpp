/*
 * Feeds replay files and data folders to the code that reads and writes them, and checks what is
 * accepted, what is refused and with which words. Most inputs start as a header from
 * WriteReplayHeader, often with frames from ReplayEncoder behind it, and are then changed, cut or
 * extended before ParseReplay sees them. ParseReplay's third argument lets a file that was cut
 * short play up to its last whole frame; it does not excuse a bad header. SnapshotDataFolder and
 * RestoreDataFolder work on a list of file names and bytes, the same kind of list a replay header
 * holds.
 */
#include "engine/tools/replay/ReplayFiles.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "TestFiles.h"
#include "engine/tools/replay/ReplayCodec.h"

using namespace engine;

namespace {

// A good header with no frames after it. The length of the game version text matters: the offsets
// in BadFilesAreRefusedWithTheOffset are worked out from 1.2.3, and a longer or shorter text would
// shift them.
std::vector<std::uint8_t> Header() {
    ReplayHeader h;
    h.gameVersion = "1.2.3";
    h.contentHash = 42;
    h.startScene = "Splash";
    h.files.push_back({"prefs.txt", {'a', '=', '1', '\n'}});
    std::vector<std::uint8_t> out;
    WriteReplayHeader(h, out);
    return out;
}

// Works on its own copy, so one header can serve many cases. Each int is cut to its low byte.
std::vector<std::uint8_t> Cat(std::vector<std::uint8_t> a, std::initializer_list<int> more) {
    for (int b : more) a.push_back(std::uint8_t(b));
    return a;
}

// Overwrites in place and never grows the vector, so at plus the number of new bytes must not pass
// its size. What follows the changed bytes keeps its offset.
std::vector<std::uint8_t> Replace(std::vector<std::uint8_t> a, std::size_t at, std::initializer_list<int> with) {
    for (int b : with) a[at++] = std::uint8_t(b);
    return a;
}

}  // namespace

// Outside input: every bad file is refused with what is wrong and the byte where it is, and
// nothing is made from a size the file does not back.
TEST(ReplayFile, BadFilesAreRefusedWithTheOffset) {
    const std::vector<std::uint8_t> head = Header();
    const std::size_t n = head.size();
    // A frame time record of 1/60 s.
    std::vector<std::uint8_t> frame = {2};
    {
        // The encoder appends to the vector it was given, so after this block frame holds one
        // complete first frame, its time record included, and can be put behind a header.
        ReplayEncoder enc(frame);
        frame.clear();
        enc.Frame(RawInput{}, 1.0 / 60.0);
    }
    // For faults that can only show once a whole frame has been read, such as a hash for the wrong
    // frame or records after the end.
    auto withFrame = [&](std::vector<std::uint8_t> b) {
        b.insert(b.end(), frame.begin(), frame.end());
        return b;
    };
    // Offsets in the header: magic 8, version 1, game version text 6 ("1.2.3").
    const std::size_t versionAt = 8, gameVersionAt = 9, contentAt = 15;
    // offset counts from the start of the file, so the cases behind a whole frame add frame.size()
    // to n.
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* error;
        std::size_t offset;
    };
    // A value past its limit is reported at its own bytes: key 120 gives n + 1, just after the
    // record kind. Key 0 is within the limit but unknown, and is reported at the record's start,
    // n. A text that runs past the end is reported where the text begins, so the header cut to 12
    // bytes gives 9. Counts take seven bits from each byte, low bits first: 0xE8, 0x07 is 104 + 7
    // * 128 = 1000 fingers.
    const Case cases[] = {
        {"empty", {}, "not a replay", 0},
        {"cut magic", {'S', 'A', 'U'}, "ends inside the magic", 3},
        {"bad magic", Replace(head, 0, {'X'}), "bad magic", 0},
        {"newer format", Replace(head, versionAt, {2}), "format version 2", versionAt},
        {"version past the end", std::vector<std::uint8_t>(head.begin(), head.begin() + 12), "runs past the end",
         gameVersionAt},
        {"huge version text", Replace(head, gameVersionAt, {0xFF}), "past its limit", gameVersionAt},
        {"cut content hash", std::vector<std::uint8_t>(head.begin(), head.begin() + contentAt + 3),
         "ends inside the content hash", contentAt},
        {"a frame time NaN", Cat(head, {2, 0, 0, 0, 0, 0, 0, 0xF8, 0x7F}), "frame time is out of range", n},
        {"a frame before any frame time", Cat(head, {1}), "no frame time", n},
        {"unknown record kind", Cat(head, {99}), "unknown record kind 99", n},
        {"typed text", Cat(head, {13, 1, 'a'}), "not read by this version", n},
        {"a pad slot past the last", Cat(head, {20, 4}), "a pad slot 4 is past its limit", n + 1},
        {"a pad button past the last", Cat(head, {22, 0, 0x7F}), "a pad button", n + 2},
        {"a pad axis past the last", Cat(head, {23, 1, 9, 0}), "a pad axis", n + 2},
        {"a pad axis past full tilt", Cat(head, {23, 0, 0, 0x80, 0x80, 0x80, 0x80, 0x08}), "out of -1..1", n},
        {"a varint of 11 bytes", Cat(head, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}),
         "record kind", n},
        {"a key past the last", Cat(head, {3, 120}), "a key 120 is past its limit", n + 1},
        {"key 0", Cat(head, {3, 0}), "a key is unknown", n},
        {"a mouse button past the last", Cat(head, {5, 6}), "past its limit", n + 1},
        {"absurd finger count", Cat(head, {9, 0xE8, 0x07}), "the number of fingers 1000", n + 1},
        {"a finger position past a float", Cat(head, {9, 1, 8, 0xFE, 0xFF, 0xFF, 0xFF, 0x0F, 0}),
         "finger position is not a finite number", n + 3},
        {"a command a replay does not run", Cat(head, {11, 11, 'd', 'u', 'm', 'p', ' ', '/', 't', 'm', 'p', '/', 'x'}),
         "does not run", n},
        {"a command past the end", Cat(head, {11, 0x80, 0x01, 's'}), "runs past the end", n + 1},
        {"a hash for another frame", Cat(withFrame(head), {12, 5}), "for frame 5 follows frame 1",
         n + frame.size() + 1},
        {"absurd changed objects",
         Cat(withFrame(head), {12, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0x3F, 0xFF, 0xFF, 0x3F}),
         "the number of changed objects", n + frame.size() + 13},
        {"cut inside a frame", Cat(head, {3, 5}), "ends inside frame 1", n + 2},
        {"records after the end", Cat(withFrame(head), {14, 1}), "records after the end", n + frame.size()},
        {"input after the last frame", Cat(head, {3, 5, 14}), "input after the last frame", n + 2},
    };
    for (const Case& c : cases) {
        LoadedReplay replay;
        std::string error;
        EXPECT_FALSE(ParseReplay(c.bytes, replay, false, error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
        // The colon is part of the search, so an error at byte 15 cannot pass for one at byte 1.
        EXPECT_NE(error.find("at byte " + std::to_string(c.offset) + ":"), std::string::npos)
            << c.what << ": " << error;
    }
}

TEST(ReplayFile, HeaderFieldsAreChecked) {
    struct Case {
        const char* what;
        ReplayHeader header;
        const char* error;
    };
    // Starts from a header with its game version set and applies one change, so a refusal comes
    // down to that change.
    auto with = [](auto change) {
        ReplayHeader h;
        h.gameVersion = "1";
        change(h);
        return h;
    };
    const Case cases[] = {
        {"a file name with a folder", with([](ReplayHeader& h) {
             // Restoring writes each file into the data folder under its name, so a name with a
             // folder part could land outside it.
             h.files.push_back({"../prefs.txt", {}});
         }),
         "not a plain file name"},
        {"a hidden file", with([](ReplayHeader& h) {
             h.files.push_back({".prefs.txt", {}});
         }),
         "not a plain file name"},
        {"a file twice", with([](ReplayHeader& h) {
             h.files = {{"a", {}}, {"a", {}}};
         }),
         "given twice"},
        {"too many files", with([](ReplayHeader& h) {
             // All 40 entries share the name x, yet the expected message is about their number, so
             // the count has to be checked before the names are compared.
             h.files.resize(40, {"x", {}});
         }),
         "number of data files 40"},
        {"no physics step", with([](ReplayHeader& h) { h.physicsStep = 0; }), "physics step is out of range"},
        {"endless frames", with([](ReplayHeader& h) { h.maxFrameTime = 1e9; }), "longest frame is out of range"},
        {"a watch mark past the end", with([](ReplayHeader& h) { h.watchFrom = 5; }), "past the last frame"},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes;
        // The header is written as it is given; the refusal comes from ParseReplay. No frames
        // follow it, so a watch mark at 5 is past the last frame.
        WriteReplayHeader(c.header, bytes);
        LoadedReplay replay;
        std::string error;
        EXPECT_FALSE(ParseReplay(bytes, replay, false, error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
}

// A run cut off by a crash inside a frame plays its whole frames when asked to.
TEST(ReplayFile, ACutFilePlaysItsWholeFrames) {
    std::vector<std::uint8_t> bytes = Header();
    ReplayEncoder enc(bytes);
    RawInput raw;
    for (int i = 0; i < 3; ++i) enc.Frame(raw, 0.02);
    const std::size_t whole = bytes.size();
    // The key change makes the fourth frame longer than one byte, so cutting the last byte leaves
    // part of a frame. A still frame would vanish whole, and the file would end neatly after the
    // third.
    raw.keys[std::size_t(Key::A)] = true;
    enc.Frame(raw, 0.02);
    bytes.resize(bytes.size() - 1);  // the key's record without its frame's end

    LoadedReplay replay;
    std::string error;
    EXPECT_FALSE(ParseReplay(bytes, replay, false, error));
    // The same LoadedReplay goes into both calls, so nothing left by the refused attempt may show
    // in this one.
    ASSERT_TRUE(ParseReplay(bytes, replay, true, error)) << error;
    // cutAt is where the last whole frame ends, not the length of the file.
    EXPECT_EQ(replay.cutAt, whole);
    EXPECT_EQ(replay.frames, 3u);
    EXPECT_EQ(replay.header.files.at(0).name, "prefs.txt");
}

TEST(ReplayFile, OtherVersionsAreRefusedNamingBoth) {
    ReplayHeader h;
    h.gameVersion = "0.1.0";
    h.contentHash = 0xABCD;
    std::string error;
    // Version and content hash must both match: each refusal below changes one and keeps the
    // other. Hashes are printed as 16 hex digits with leading zeros.
    EXPECT_TRUE(CheckReplayVersions(h, "0.1.0", 0xABCD, error));
    EXPECT_FALSE(CheckReplayVersions(h, "0.2.0", 0xABCD, error));
    EXPECT_NE(error.find("recorded by game version 0.1.0; this is version 0.2.0"), std::string::npos) << error;
    EXPECT_FALSE(CheckReplayVersions(h, "0.1.0", 0x1234, error));
    EXPECT_NE(error.find("recorded with content 000000000000abcd; this content is 0000000000001234"), std::string::npos)
        << error;
}

// The data folder's files a run reads are kept, and given back in place of what was there.
TEST(ReplayFiles, TheDataFolderIsKeptAndGivenBack) {
    TempDir from, to;
    WriteText(from.Path() / "prefs.txt", "Moneys=5\n");
    WriteText(from.Path() / "playerInfo.dat", "data");
    // This file and the three after it must stay out of the snapshot: a picture, a .bad copy, a
    // hidden temporary file and a replay in a subfolder.
    WriteText(from.Path() / "sauria-1.png", "picture");
    WriteText(from.Path() / "prefs.txt.bad", "old");
    WriteText(from.Path() / ".prefs.txt.tmp.abc123", "half");
    WriteText(from.Path() / "replays" / "a.sauria-replay", "replay");
    std::vector<ReplayFile> files;
    std::string error;
    ASSERT_TRUE(SnapshotDataFolder(from.Path(), files, error)) << error;
    // Two of the six files are kept, in the order of their names and not of their writing. The
    // erase below relies on playerInfo.dat being first.
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].name, "playerInfo.dat");
    EXPECT_EQ(files[1].name, "prefs.txt");

    WriteText(to.Path() / "prefs.txt", "Moneys=900\n");
    WriteText(to.Path() / "progress.txt", "stale");
    WriteText(to.Path() / "sauria-2.png", "kept");
    // With playerInfo.dat off the list, only prefs.txt is given back. Restoring replaces the whole
    // set: prefs.txt is overwritten, progress.txt is deleted because the list lacks it, and the
    // picture, which a snapshot would not keep either, is left alone.
    files.erase(files.begin());
    ASSERT_TRUE(RestoreDataFolder(to.Path(), files, error)) << error;
    EXPECT_EQ(ReadText(to.Path() / "prefs.txt"), "Moneys=5\n");
    EXPECT_FALSE(std::filesystem::exists(to.Path() / "progress.txt"));
    EXPECT_FALSE(std::filesystem::exists(to.Path() / "playerInfo.dat"));
    EXPECT_TRUE(std::filesystem::exists(to.Path() / "sauria-2.png"));
}

// Hostile and broken files met by breaking the game on purpose.

// A header whose frames would each run past the world's cap of physics steps is refused: its
// run could not play as it was recorded, and a tiny step would cost without bound.
TEST(ReplayFile, AHeaderIsCheckedAsAWhole) {
    struct Case {
        const char* what;
        double step, longest;
        bool ok;
    };
    // What counts is the longest frame divided by the step. (1/3) / 0.02 is about 17 steps and
    // passes, 10 / 0.0001 is 100000 and does not, 0.001 / 0.0001 is 10 and passes, and (1/3) /
    // 0.01 is about 33 and is refused.
    const Case cases[] = {
        {"the game's own", 0.02, 1.0 / 3.0, true},
        {"a tiny step with ten-second frames", 1e-4, 10, false},
        {"a tiny step with short frames", 1e-4, 1e-3, true},
        {"just past the cap", 0.01, 1.0 / 3.0, false},
    };
    for (const Case& c : cases) {
        ReplayHeader h;
        h.gameVersion = "1";
        h.physicsStep = c.step;
        h.maxFrameTime = c.longest;
        std::vector<std::uint8_t> bytes;
        WriteReplayHeader(h, bytes);
        LoadedReplay replay;
        std::string error;
        // The third argument is true, so these refusals also show that it does not let a bad
        // header through.
        EXPECT_EQ(ParseReplay(bytes, replay, true, error), c.ok) << c.what << ": " << error;
        if (!c.ok) {
            EXPECT_NE(error.find("physics steps"), std::string::npos) << c.what << ": " << error;
            // The physics step's offset: magic, version, game version "1", content hash, seed, frame time.
            EXPECT_NE(error.find("at byte 28:"), std::string::npos) << c.what << ": " << error;
        }
    }
}

// A recording cut at any byte past its header (a crash, a full disk) plays with --force up to
// its last whole frame; only a cut at a record's end reads as whole without it.
TEST(ReplayFile, ACutAnywherePlaysItsWholeFrames) {
    std::vector<std::uint8_t> bytes = Header();
    const std::size_t headerEnd = bytes.size();
    ReplayEncoder enc(bytes);
    RawInput raw;
    StateHashes hashes;
    std::vector<std::size_t> frameEnds, hashEnds;  // where each frame and each hash ends
    for (int i = 1; i <= 12; ++i) {
        // The input is mixed so that cuts fall inside different records: the pointer and finger
        // change each frame, W is down on each third, a command comes before frames 4, 8 and 12,
        // and the frame time changes at frame 6.
        raw.keys[std::size_t(Key::W)] = i % 3 == 0;
        raw.mousePosition = {float(i) * 3.5f, 200.0f - float(i)};
        raw.fingers = {
            RawInput::Finger{.fingerId = i % 2, .position = {float(i), 9.0f}, .downPosition = {}, .down = true}};
        if (i % 4 == 0) enc.Command("set Player.position 1 2 3");
        enc.Frame(raw, i < 6 ? 1.0 / 60.0 : 0.05);
        frameEnds.push_back(bytes.size());
        if (i % 3 == 0) {
            hashes.state = std::uint64_t{0x1234567890abcdef} * std::uint64_t(i);
            // Of the 300 objects each i-th gets a value, 100 of them at i = 3 and 25 at i = 12, so
            // many entries change from one hash to the next.
            hashes.objects.assign(300, 0);
            for (std::size_t o = 0; o < hashes.objects.size(); o += std::size_t(i))
                hashes.objects[o] = std::uint32_t(o * 7 + std::size_t(i));
            enc.Hash(enc.Frames(), hashes);
            hashEnds.push_back(bytes.size());
        }
    }
    enc.End();
    // Starts at the header's end, where zero frames is the right answer, and stops one byte short
    // of the full file, so each part really lacks something.
    for (std::size_t cut = headerEnd; cut < bytes.size(); ++cut) {
        const std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + std::ptrdiff_t(cut));
        // Counts the frames that end at or before the cut; a cut exactly at a frame's end keeps
        // that frame.
        std::uint64_t whole = 0;
        while (whole < frameEnds.size() && frameEnds[whole] <= cut) ++whole;
        LoadedReplay replay;
        std::string error;
        ASSERT_TRUE(ParseReplay(part, replay, true, error)) << "cut at " << cut << ": " << error;
        EXPECT_EQ(replay.frames, whole) << "cut at " << cut;
        auto in = [cut](const std::vector<std::size_t>& ends) {
            return std::find(ends.begin(), ends.end(), cut) != ends.end();
        };
        // A cut right after a command is in neither list, because the command belongs to a frame
        // that has not ended. The end of the last hash is in one, although the closing record is
        // gone there, so a file without that record still reads as whole.
        const bool atAnEnd = cut == headerEnd || in(frameEnds) || in(hashEnds);
        EXPECT_EQ(ParseReplay(part, replay, false, error), atAnEnd) << "cut at " << cut << ": " << error;
    }
}

// Empty files: an empty replay is refused as one; an empty file in the data folder is kept empty.
TEST(ReplayFiles, EmptyFilesAreReadAsEmpty) {
    TempDir dir;
    WriteText(dir.Path() / "empty.sauria-replay", "");
    LoadedReplay replay;
    std::string error;
    // Playing a cut file needs a whole header first, so the true given here does not help an empty
    // one.
    EXPECT_FALSE(LoadReplay(dir.Path() / "empty.sauria-replay", replay, true, error));
    EXPECT_NE(error.find("at byte 0: the file ends inside the magic"), std::string::npos) << error;

    TempDir data;
    WriteText(data.Path() / "prefs.txt", "");
    std::vector<ReplayFile> files;
    ASSERT_TRUE(SnapshotDataFolder(data.Path(), files, error)) << error;
    // The empty file has to stay in the list with no bytes. If it were left out, restoring would
    // treat it as a file that was not there, and delete a prefs.txt found in the folder instead of
    // emptying it.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(files[0].bytes.empty());
}
