// Frame pacing with a test clock, and the frame loop with a headless window.

#include <gtest/gtest.h>

#include <vector>

#include "engine/frame_loop.h"
#include "engine/frame_pacer.h"
#include "engine/game_files.h"
#include "engine/game_window.h"
#include "engine/input_router.h"
#include "tests/support/headless_drawing.h"
#include "tests/support/headless_window.h"

namespace {

using TestClock = ManualFrameClock;

// Runs the loop the way the game does, with the frame's own work taking workMs, and returns
// the frame starts.
std::vector<uint32_t> FrameStarts(TestClock& clock, int frames, uint32_t workMs) {
    FramePacer pacer(clock);
    std::vector<uint32_t> starts;
    int polls = 0;
    while (static_cast<int>(starts.size()) < frames) {
        ++polls;
        if (!pacer.StartFrameIfDue()) {
            pacer.SleepUntilDue();
            continue;
        }
        starts.push_back(clock.now);
        clock.now += workMs;
    }
    // Never spinning: at most one sleep between two frames.
    EXPECT_LE(polls, 2 * frames);
    return starts;
}

// Each case runs six frames from a fresh clock starting at start; spacing is the wanted gap
// between consecutive frame starts, which is 26 ms unless the frame's own work takes longer, as in
// the 40 ms case where the next frame is already due when the work ends.
TEST(EngineFramePacerTest, FramesStartMoreThan25MillisecondsApart) {
    struct Case {
        const char* what;
        uint32_t start;
        uint32_t workMs;
        uint32_t spacing;
    };
    // In the wrap case the clock starts 16 ms before the 32-bit wrap, so later starts are small
    // numbers; the unsigned subtraction in the check still gives 26 because it wraps too.
    for (const Case& c : {Case{"idle frames", 1000, 0, 26}, Case{"busy frames", 1000, 10, 26},
                          Case{"frame of exactly 25 ms", 1000, 25, 26},
                          Case{"slow frames start at once", 1000, 40, 40},
                          Case{"across the clock's wrap", 0xFFFFFFF0u, 3, 26},
                          Case{"clock starting at 0", 0, 0, 26}}) {
        TestClock clock(c.start);
        // For 25 ms of work the next frame is due 26 ms after the start, so one poll fails and the
        // pacer sleeps the remaining 1 ms.
        const std::vector<uint32_t> starts = FrameStarts(clock, 6, c.workMs);
        EXPECT_EQ(starts[0], c.start) << c.what;  // the first frame does not wait
        for (size_t i = 1; i < starts.size(); ++i) {
            EXPECT_EQ(starts[i] - starts[i - 1], c.spacing) << c.what << " frame " << i;
        }
    }
}

// The interval is 26 ms: after a start at 500 and 7 ms of work, 500 + 26 - 507 leaves 19 ms, and
// the recorded sleep moves the test clock to 526, where the next frame starts.
TEST(EngineFramePacerTest, SleepsTheRestOfTheInterval) {
    TestClock clock(500);
    FramePacer pacer(clock);
    ASSERT_TRUE(pacer.StartFrameIfDue());
    clock.now += 7;
    EXPECT_FALSE(pacer.StartFrameIfDue());
    EXPECT_EQ(pacer.MillisecondsUntilDue(), 19u);
    pacer.SleepUntilDue();
    EXPECT_EQ(clock.sleeps, (std::vector<uint32_t>{19}));
    EXPECT_EQ(pacer.MillisecondsUntilDue(), 0u);
    EXPECT_TRUE(pacer.StartFrameIfDue());
    EXPECT_EQ(pacer.LastFrameStart(), 526u);
    pacer.SleepUntilDue();  // right after a start: the whole interval and one
    EXPECT_EQ(clock.sleeps.back(), 26u);
}

// Member order matters: drawing_ is built before window_ takes its device, and clock_ and typed_
// before the pacer and the router that refer to them.
class EngineFrameLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The font slot is created in SetUp so the reset test has a font texture to compare; the
        // game directory is cleared again in TearDown for the other tests.
        SetGameDirectory(WENLOW_SOURCE_DIR);
        ASSERT_TRUE(drawing_.context.CreateFontSlot(1, "Tahoma", 9, false));
    }
    void TearDown() override { SetGameDirectory(""); }

    HeadlessDrawing drawing_;
    HeadlessWindow window_{drawing_.device};
    TestClock clock_{100};
    FramePacer pacer_{clock_};
    TypedCharRing typed_;
    InputRouter router_{typed_, drawing_.context.Mouse()};
};

// The callback is one frame and returns whether to go on; four frames at 26 ms steps need only the
// three sleeps between them, none after the last.
TEST_F(EngineFrameLoopTest, RunsPacedFramesUntilTheFrameSaysStop) {
    std::vector<uint32_t> starts;
    RunFrameLoop(window_, router_, pacer_, drawing_.context, [&] {
        starts.push_back(clock_.now);
        return starts.size() < 4;
    });
    EXPECT_EQ(starts, (std::vector<uint32_t>{100, 126, 152, 178}));
    EXPECT_EQ(clock_.sleeps.size(), 3u);
}

TEST_F(EngineFrameLoopTest, InputRoutedBetweenFramesReachesTheHandler) {
    struct Keys : InputHandler {
        void onKey(int key, bool down) override { keys.push_back(down ? key : -key); }
        void onChar(int) override {}
        void onMouseMove(int, int) override {}
        void onMouseButton(bool, bool) override {}
        std::vector<int> keys;
    } keys;
    router_.SetHandler(&keys);
    // Each pump of the window routes one Escape press and release, so every pump yields two key
    // calls and one typed character in the ring.
    window_.onPump = [](InputRouter& router) {
        router.KeyDown(27, 27);
        router.KeyUp(27);
    };
    int frames = 0;
    RunFrameLoop(window_, router_, pacer_, drawing_.context, [&] { return ++frames < 2; });
    EXPECT_EQ(keys.keys.size(), 2u * window_.pumps);
    EXPECT_EQ(typed_.Count(), window_.pumps);
}

// The first check reports a lost device and the second asks for a reset; the loop still ends after
// two frames and one reset, and the font texture is replaced by a new, nonzero one while the old
// one is removed from the device.
TEST_F(EngineFrameLoopTest, LostDeviceSkipsFramesAndAResetRemakesTheFontTextures) {
    window_.checks = {DeviceCheck::Lost, DeviceCheck::NeedsReset};
    const TextureId before = drawing_.context.FontSlot(1)->Texture();
    int frames = 0;
    RunFrameLoop(window_, router_, pacer_, drawing_.context, [&] { return ++frames < 2; });
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(window_.resets, 1);
    EXPECT_EQ(clock_.now, 100u + 2 * 26);  // the lost frame was skipped, not drawn later
    const TextureId after = drawing_.context.FontSlot(1)->Texture();
    EXPECT_NE(after, 0u);
    EXPECT_NE(after, before);
    EXPECT_FALSE(drawing_.device.textures.count(before));
}

// When the reset fails the loop closes the window before any frame runs; a second window that
// stops after three pumps ends the loop after at most three frames.
TEST_F(EngineFrameLoopTest, AFailedResetClosesTheWindowAndAClosedWindowEndsTheLoop) {
    window_.checks = {DeviceCheck::NeedsReset};
    window_.resetWorks = false;
    int frames = 0;
    RunFrameLoop(window_, router_, pacer_, drawing_.context, [&] { return ++frames < 100; });
    EXPECT_EQ(frames, 0);
    EXPECT_TRUE(window_.quit);

    HeadlessWindow closing(drawing_.device);
    closing.maxPumps = 3;
    RunFrameLoop(closing, router_, pacer_, drawing_.context, [&] { return ++frames < 100; });
    EXPECT_GE(frames, 1);
    EXPECT_LE(frames, 3);
}

}  // namespace
