// The audio director on its own, without a controller: what it asks of the
// page and of the title flow reaches the hooks it was given, and nothing it
// posted (a queue delay, the logo sequence's pauses) runs once it is gone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AudioDirector.h"
#include "app/Outlets.h"
#include "tests/app/AudioControllerFixture.h"

namespace app::testing {
namespace {

constexpr const char* kCallback = "callbackVoicePlayRes();";

struct Asked {
    std::vector<std::string> scripts;
    std::vector<int> toucheStates;
    int titleInits = 0;
};

AudioDirector::Hooks recordInto(Asked& asked) {
    return {
        .evaluateScript = [&asked](const std::string& script) { asked.scripts.push_back(script); },
        .titleInit = [&asked] { ++asked.titleInits; },
        .titleToucheReady = [&asked](int state) { asked.toucheStates.push_back(state); },
    };
}

using AudioDirectorAlone = AudioControllerFixture;

TEST_F(AudioDirectorAlone, QueueCallbackAndTitleSequenceReachItsHooks) {
    const Outlets noViews;  // without a title picture the fades are plain pauses
    Asked asked;
    AudioDirector director(noViews, recordInto(asked));

    director.javascript_playVoice({{"data", clip("a", 0.2, 700) + ":0,:0"}});
    ASSERT_TRUE(stepUntil([&] { return asked.scripts.size() == 1; }, 2.0));
    EXPECT_EQ(asked.scripts[0], kCallback);
    EXPECT_EQ(scriptCount(kCallback), 0) << "the controller's page is not this director's";

    director.setAudioFileName(0, "absent_logo.ogg");
    director.setAudioFileName(2, "no_such_slot.ogg");  // dropped with a log line
    EXPECT_TRUE(logs.contains("no voice slot 2"));
    director.startLogoVoice();
    ASSERT_TRUE(stepUntil([&] { return asked.titleInits == 1; }, 8.0));
    EXPECT_EQ(asked.toucheStates, std::vector<int>{1});

    director.setAudioFileName(1, clip("title", 0.3, 1100));
    director.startTitleMusicAndVoice();
    ASSERT_TRUE(stepUntil([&] { return asked.toucheStates.size() == 2; }, 2.0));
    EXPECT_EQ(asked.toucheStates.back(), 2);
    EXPECT_EQ(director.voiceListener(), nullptr);
}

TEST_F(AudioDirectorAlone, NothingItPostedRunsOnceItIsGone) {
    const Outlets noViews;
    Asked asked;
    auto director = std::make_unique<AudioDirector>(noViews, recordInto(asked));
    director->javascript_playVoice({{"data", ":400"}});  // the callback after a delay
    director->setAudioFileName(0, "absent_logo.ogg");
    director->startLogoVoice();  // the sequence's first step, posted at once
    director.reset();
    step(8.0);
    EXPECT_TRUE(asked.scripts.empty());
    EXPECT_TRUE(asked.toucheStates.empty());
    EXPECT_EQ(asked.titleInits, 0);
}

}  // namespace
}  // namespace app::testing
