// The demo avatar drawn by its draw timer on a headless main loop in virtual
// time: frames at the device's rate while resumed, none while paused, and
// the mouth moving from frame to frame on the one clock.
#include <gtest/gtest.h>

#include <algorithm>

#include "DemoAvatarFiles.h"
#include "avatar/AvatarFrameLoop.h"
#include "platform/Clock.h"
#include "platform/headless/HeadlessMainLoop.h"

namespace avatartest {
namespace {

TEST(AvatarFrameLoop, HandsOverFramesAtTheDeviceRateWhileResumed) {
    platform::ManualClock clock;
    platform::headless::HeadlessMainLoop loop(clock);
    auto renderer = avatar::AvatarRenderer::create(64, 96, &clock);
    ASSERT_NE(renderer, nullptr);
    const avatar::Look look = demoLook();
    loadInto(*renderer, demoFiles(look), look);
    renderer->setLip(true);

    std::vector<float> mouths;
    int drawn = 0;
    avatar::AvatarFrameLoop frames(loop, *renderer, "iPod5,1", [&](const std::vector<std::uint8_t>& px, int w, int h) {
        ASSERT_EQ(px.size(), size_t(w) * h * 4);
        drawn += px[(size_t(h / 2) * w + w / 2) * 4 + 3] == 255;  // the avatar covers the middle
        mouths.push_back(renderer->paramValue("PARAM_MOUTH_OPEN_Y"));
    });
    EXPECT_EQ(frames.fps(), 20);
    loop.runFor(platform::Millis(500));
    EXPECT_TRUE(mouths.empty()) << "no frames before resume";

    frames.resume();
    loop.runFor(platform::Millis(1000));
    EXPECT_NEAR(static_cast<int>(mouths.size()), 20, 1);
    EXPECT_EQ(drawn, static_cast<int>(mouths.size()));
    EXPECT_GT(*std::max_element(mouths.begin(), mouths.end()) - *std::min_element(mouths.begin(), mouths.end()),
              0.5f);

    frames.pause();
    const size_t paused = mouths.size();
    loop.runFor(platform::Millis(1000));
    EXPECT_EQ(mouths.size(), paused);
}

}  // namespace
}  // namespace avatartest
