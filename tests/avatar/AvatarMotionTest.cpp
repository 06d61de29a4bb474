// The demo avatar's motions on a set clock: an emotion's motions one after
// another and then emotion 1, the blinker following each motion's flag, the
// bust held still unless its flag lets it move, and missing data starting
// nothing. Frames are stepped locked: the parameters matter, not the pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DemoAvatarFiles.h"
#include "platform/Clock.h"
#include "mesh2d/util/UtDebug.h"
#include "mesh2d/util/UtMemory.h"
#include "platform/Log.h"

namespace avatartest {
namespace {

constexpr int kFrameMs = 20;

class AvatarMotions : public ::testing::Test {
protected:
    void SetUp() override {
        renderer_ = avatar::AvatarRenderer::create(64, 96, &clock_);
        ASSERT_NE(renderer_, nullptr);
    }
    void load(const avatar::MoveFlags& flags = avatar::initialMoveFlags()) {
        loadInto(*renderer_, files_, look_, flags);
        renderer_->setLock(true);
    }
    // Steps frames for the given time; `each` sees the renderer after every frame.
    template <typename Each>
    void run(int ms, Each each) {
        for (int t = 0; t < ms; t += kFrameMs) {
            clock_.advance(platform::Millis(kFrameMs));
            renderer_->drawFrame();
            each();
        }
    }
    void run(int ms) {
        run(ms, [] {});
    }
    std::vector<float> eyeValues(int ms) {
        std::vector<float> values;
        run(ms, [&] { values.push_back(renderer_->paramValue("PARAM_EYE_L_OPEN")); });
        return values;
    }

    platform::ManualClock clock_{platform::Millis(1000)};
    avatar::Look look_ = demoLook();
    DemoFiles files_ = demoFiles(look_);
    std::unique_ptr<avatar::AvatarRenderer> renderer_;
};

TEST_F(AvatarMotions, EmotionTwoPlaysItsMotionsInOrderThenEmotionOneForEver) {
    load();
    renderer_->playMotion(2);
    std::vector<std::string> started = {renderer_->motions().lastStarted()};
    run(30'000, [&] {
        if (renderer_->motions().lastStarted() != started.back()) started.push_back(renderer_->motions().lastStarted());
    });
    EXPECT_EQ(started, (std::vector<std::string>{"nod", "happy", "wave", "idle"}));
    EXPECT_EQ(renderer_->motions().emotion(), 1);
    EXPECT_FALSE(renderer_->motions().isFinished()) << "emotion 1 loops";
}

TEST_F(AvatarMotions, EachMotionSaysWhetherTheEyesBlink) {
    load();
    const struct {
        const char* motion;
        bool starts, blinking;
        const char* lastStarted;
    } cases[] = {
        {"idle:0:1", true, true, "idle"},   {"nod:1:1", true, true, "nod"},     {"happy:1:0", true, false, "happy"},
        {"wave:1:1", true, true, "wave"},   {"sway:0:2", true, false, "sway"},  // only 1 blinks
        {"idle:0:1", true, true, "idle"},   {"gone:0:0", false, true, "idle"},  // a missing motion changes nothing
    };
    for (const auto& c : cases) {
        platform::LogCapture log;
        EXPECT_EQ(renderer_->setMotion(c.motion), c.starts) << c.motion;
        EXPECT_EQ(log.contains("no motion \"gone\""), !c.starts) << c.motion;
        EXPECT_EQ(renderer_->motions().isBlinking(), c.blinking) << c.motion;
        EXPECT_EQ(renderer_->motions().lastStarted(), c.lastStarted) << c.motion;
    }
}

TEST_F(AvatarMotions, ABlinkFlagOfZeroStopsTheBlinking) {
    load();
    renderer_->setMotion("idle:0:1");  // idle leaves the eyes to the blinker
    const std::vector<float> blinking = eyeValues(9'000);
    EXPECT_LT(*std::min_element(blinking.begin(), blinking.end()), 0.5f) << "no blink within twice the interval";
    renderer_->setMotion("idle:0:0");
    run(kFrameMs);
    const std::vector<float> still = eyeValues(9'000);
    EXPECT_EQ(*std::min_element(still.begin(), still.end()), *std::max_element(still.begin(), still.end()));
}

TEST_F(AvatarMotions, TheBustMovesOnlyWhenItsFlagIsSet) {
    for (int moves : {1, 0}) {
        avatar::MoveFlags flags = avatar::initialMoveFlags();
        flags["BodyBust"] = moves;
        load(flags);
        renderer_->setMotion("idle:0:1");
        float largest = 0;
        run(3'000, [&] { largest = std::max(largest, std::abs(renderer_->paramValue("PARAM_BUST"))); });
        if (moves) EXPECT_GT(largest, 0.05f);
        else EXPECT_EQ(largest, 0.0f);
    }
}

TEST_F(AvatarMotions, AMissingOrEmptyEmotionStartsNothing) {
    files_.emotions["5"] = {};
    load();
    renderer_->setMotion("sway:0:1");
    for (int emotion : {5, 9}) {
        platform::LogCapture log;
        renderer_->playMotion(emotion);
        EXPECT_TRUE(log.contains("has no motions")) << emotion;
        EXPECT_EQ(renderer_->motions().lastStarted(), "sway") << emotion;
        run(200);  // the looping motion goes on
        EXPECT_EQ(renderer_->motions().lastStarted(), "sway") << emotion;
    }
}

}  // namespace
}  // namespace avatartest

namespace avatartest {
namespace {

// Started motions, replaced models and refused files must all be given back
// while the avatar lives, not piled up until the runtime ends: the runtime's
// own records count what is still held when it is disposed.
TEST(AvatarRuntimeMemory, MotionsAndReplacedModelsAreReleased) {
    mesh2d::UtDebug::setMemoryDebugFlags(mesh2d::UtDebug::MEMORY_DEBUG_MEMORY_INFO_COUNT);
    {
        platform::ManualClock clock;
        auto renderer = avatar::AvatarRenderer::create(64, 96, &clock);
        ASSERT_NE(renderer, nullptr);
        const avatar::Look look = demoLook();
        const DemoFiles files = demoFiles(look);
        for (int load = 0; load < 3; ++load) loadInto(*renderer, files, look);
        renderer->setLock(true);
        renderer->playMotion(2);
        for (int t = 0; t < 20'000; t += 50) {
            clock.advance(platform::Millis(50));
            renderer->drawFrame();
        }
        EXPECT_EQ(renderer->motions().emotion(), 1);
        ::testing::internal::CaptureStdout();
    }
    const std::string report = ::testing::internal::GetCapturedStdout();
    mesh2d::UtDebug::setMemoryDebugFlags(0);
    EXPECT_EQ(mesh2d::UtMemory::getLastLeakCount(), 0) << report;
}

}  // namespace
}  // namespace avatartest
