// The draw timer on a headless main loop in virtual time: ticks at the
// page's rate, none while paused or after an unusable rate.
#include <gtest/gtest.h>

#include "avatar/FrameTimer.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/headless/HeadlessMainLoop.h"

namespace {

using platform::Millis;

class AvatarFrameTimer : public ::testing::Test {
protected:
    // Ticks counted over one second of virtual time.
    int ticksInOneSecond() {
        ticks_ = 0;
        loop_.runFor(Millis(1000));
        return ticks_;
    }

    platform::ManualClock clock_;
    platform::headless::HeadlessMainLoop loop_{clock_};
    int ticks_ = 0;
    avatar::FrameTimer timer_{loop_, 30, [this] { ++ticks_; }};
};

TEST_F(AvatarFrameTimer, RunsOnlyBetweenResumeAndPause) {
    EXPECT_FALSE(timer_.isRunning());
    EXPECT_EQ(ticksInOneSecond(), 0);
    timer_.resume();
    timer_.resume();  // a second resume starts no second timer
    EXPECT_NEAR(ticksInOneSecond(), 30, 1);
    timer_.pause();
    EXPECT_EQ(ticksInOneSecond(), 0);
}

TEST_F(AvatarFrameTimer, APageRateRestartsTheTimerAndABadOneStopsIt) {
    ASSERT_TRUE(timer_.setFrameRate("10"));
    EXPECT_TRUE(timer_.isRunning());
    EXPECT_NEAR(ticksInOneSecond(), 10, 1);
    for (const char* bad : {"0", "-1", "fast"}) {
        platform::LogCapture log;
        EXPECT_FALSE(timer_.setFrameRate(bad)) << bad;
        EXPECT_TRUE(log.contains("not a usable rate")) << bad;
        EXPECT_FALSE(timer_.isRunning()) << bad;
        EXPECT_EQ(ticksInOneSecond(), 0) << bad;
    }
    timer_.resume();  // the last good rate
    EXPECT_EQ(timer_.fps(), 10);
    EXPECT_NEAR(ticksInOneSecond(), 10, 1);
}

}  // namespace
