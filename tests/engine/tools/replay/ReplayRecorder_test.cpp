/*
 * Plays 90 seconds of scripted input through a recorder, saves the run, loads the file back and
 * checks its frame count, its header and the frame where watching starts.
 */
#include "engine/tools/replay/ReplayRecorder.h"

#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "engine/tools/replay/ReplayFiles.h"

using namespace engine;

// F9: the whole run is saved, marked a minute before its end.
TEST(ReplayRecorder, TheLastMinuteIsMarked) {
    SceneFixture s;
    s.Frames(3);
    ReplayHeader header;
    header.gameVersion = "test";
    header.startScene = "Splash";
    ReplayRecorder& recorder = s.world.Module<ReplayRecorder>();
    std::string error;
    ASSERT_TRUE(recorder.Start(header, "", error)) << error;
    for (int i = 0; i < 90 * 60; ++i) {
        // W flips every 30 frames: held for frames 0 to 29, released for 30 to 59, and so on.
        s.world.Module<engine::Input>().SetKey(Key::W, (i / 30) % 2 == 0);
        s.Frames(1);
        // Closes the frame just stepped. The three frames run before Start are not part of the
        // count.
        recorder.EndFrame();
    }
    const auto file = s.folder / "replays" / "last.sauria-replay";
    ASSERT_TRUE(recorder.SaveLast(60, file, error)) << error;
    LoadedReplay replay;
    ASSERT_TRUE(LoadReplay(file, replay, false, error)) << error;
    EXPECT_EQ(replay.frames, 90u * 60u);
    // 5400 frames less the last 60 seconds at 60 frames a second, 3600, leaves 1800, give or take
    // one frame.
    EXPECT_NEAR(double(replay.header.watchFrom), 30.0 * 60.0, 1.0);
    EXPECT_EQ(replay.header.gameVersion, "test");
}
