// The controller's audio actions heard through the loopback device: the voice
// queue's order and timing, the ducking, the callback, cancelled delays, the
// volume sliders and the voices of the start sequence.
#include <gtest/gtest.h>

#include <cmath>

#include "app/AudioListeners.h"
#include "app/MyWebViewController.h"
#include "app/SettingsKeys.h"
#include "audio/BGMusic.h"
#include "platform/headless/FilePreferences.h"
#include "tests/app/AudioControllerFixture.h"
#include "tests/app/ControllerFixture.h"

namespace app::testing {
namespace {

// The script the controller runs on the page when a voice queue finishes. Tests count how often it
// was run to check that the callback fires once or not at all.
constexpr const char* kCallback = "callbackVoicePlayRes();";
// The music and the two voices use different frequencies so that toneAmplitude can measure each
// one separately in the single mixed loopback signal.
constexpr double kMusicHz = 300, kVoiceAHz = 700, kVoiceBHz = 1100;

using ControllerAudio = AudioControllerFixture;

// The queue of three items: A at once, then half a second, the music down to
// 40 %, B, and at B's end the music restored and the callback.
TEST_F(ControllerAudio, QueuePlaysDelayDuckingClipThenRestoresAndCalls) {
    // The music is 8 s long, so it plays under the whole 3 s step and under both clips.
    const std::string music = clip("music", 8.0, kMusicHz);
    const std::string a = clip("a", 0.6, kVoiceAHz), b = clip("b", 0.6, kVoiceBHz);
    // The stored music volume of 0.5 is the base that ducking percentages scale. For example, 40 %
    // of 0.5 gives the 0.2 checked under B.
    backend->preferences().setFloat(kKeyBgmVal, 0.5f);
    c->javascript_playBGM({{"name", music}});
    ASSERT_NE(c->audio().bgm(), nullptr);
    EXPECT_FLOAT_EQ(gainOf(c->audio().bgm()), 0.5f);

    // Items are separated by commas and read as name:delay-ms with an optional third field for the
    // ducking percent. A starts at once with no percent. B waits 500 ms and ducks to 40. The final
    // item has an empty name, and the queues in these tests that expect the callback all end with
    // such an item.
    c->javascript_playVoice({{"data", a + ":0," + b + ":500:40,:0"}});
    RK::BGMusic* playerA = c->audio().voice();
    ASSERT_NE(playerA, nullptr);
    EXPECT_TRUE(playerA->isPlaying());
    // A's item has no percent, so the ducking stays at the full 100.
    EXPECT_EQ(c->audio().changeBGMVol(), 100);
    // A weak pointer lets the test see the listener being freed without keeping it alive itself.
    const std::weak_ptr<VoiceEndListener> listenerA = c->audio().voiceClipListener();
    ASSERT_FALSE(listenerA.expired());

    double aEnd = -1, bStart = -1, bEnd = -1, callbackAt = -1;
    int duckingDuringDelay = -1;
    float musicGainAtB = -1, musicGainAtCallback = -1;
    RK::BGMusic* playerB = nullptr;
    // Steps 3 s of loopback time and calls the lambda with each time t. The lambda records the
    // first time each event is seen, and -1 means not yet seen.
    step(3.0, [&](double t) {
        if (aEnd < 0 && !playerA->isPlaying()) aEnd = t;
        RK::BGMusic* voice = c->audio().voice();
        // B counts as started once a player other than A's is playing after A has ended.
        if (aEnd >= 0 && bStart < 0 && voice != playerA && voice && voice->isPlaying()) {
            bStart = t;
            playerB = voice;
            musicGainAtB = gainOf(c->audio().bgm());
        }
        // This only samples more than 0.2 s into the 0.5 s gap. Ducking applied when the delay
        // starts, rather than with B, would show here as 40.
        if (aEnd >= 0 && bStart < 0 && t > aEnd + 0.2) duckingDuringDelay = c->audio().changeBGMVol();
        if (bStart >= 0 && bEnd < 0 && !playerB->isPlaying()) bEnd = t;
        if (callbackAt < 0 && scriptCount(kCallback) > 0) {
            callbackAt = t;
            musicGainAtCallback = gainOf(c->audio().bgm());
        }
    });

    // A is 0.6 s long. The 0.55 bound leaves room for the step size.
    ASSERT_GT(aEnd, 0.55);
    ASSERT_GT(bStart, 0);
    // The gap between A's end and B's start must be the 500 ms delay, within 80 ms.
    EXPECT_NEAR(bStart - aEnd, 0.5, 0.08);
    EXPECT_EQ(duckingDuringDelay, 100) << "the ducking comes after the delay";
    EXPECT_NEAR(musicGainAtB, 0.2f, 1e-4);
    ASSERT_GT(bEnd, bStart + 0.55);
    // The callback must come after B's end, and no more than 0.1 s after it.
    ASSERT_GE(callbackAt, bEnd);
    EXPECT_LT(callbackAt - bEnd, 0.1);
    // The music gain is restored to the stored 0.5, not left at the ducked 0.2.
    EXPECT_NEAR(musicGainAtCallback, 0.5f, 1e-4);
    EXPECT_EQ(c->audio().changeBGMVol(), 100);
    EXPECT_EQ(scriptCount(kCallback), 1);
    EXPECT_TRUE(c->audio().voicePlayData().empty());
    EXPECT_TRUE(listenerA.expired()) << "a clip's listener is freed once the clip is done";
    // A's player is detached from the listener as well as the listener being freed.
    EXPECT_EQ(playerA->getListener(), nullptr);

    // Heard in the mix: A, then silence of voices, then B; the music under B
    // at 40 % of its level under A.
    const double musicUnderA = toneAmplitude(kMusicHz, 0.1, aEnd - 0.1);
    const double musicUnderB = toneAmplitude(kMusicHz, bStart + 0.1, bEnd - 0.1);
    EXPECT_GT(toneAmplitude(kVoiceAHz, 0.1, aEnd - 0.1), 500);
    // The gap window stops 0.05 s short of B, so neither voice's tone is expected in it.
    EXPECT_LT(toneAmplitude(kVoiceAHz, aEnd + 0.1, bStart - 0.05), 50);
    EXPECT_LT(toneAmplitude(kVoiceBHz, aEnd + 0.1, bStart - 0.05), 50);
    EXPECT_GT(toneAmplitude(kVoiceBHz, bStart + 0.1, bEnd - 0.1), 500);
    // A ratio of 0.4 means the music under B is at 40 % of its level under A. This matches the
    // gain going from 0.5 to 0.2.
    EXPECT_NEAR(musicUnderB / musicUnderA, 0.4, 0.05);
}

// A queue of a single item with percent 40 and no empty final item. The ducking applies as soon as
// the clip starts and goes back to 100 when it ends, and no callback follows.
TEST_F(ControllerAudio, OneItemQueueEndsWithTheDuckingResetAndNoCallback) {
    const std::string a = clip("a", 0.3, kVoiceAHz);
    c->javascript_playVoice({{"data", a + ":0:40"}});
    ASSERT_NE(c->audio().voice(), nullptr);
    EXPECT_EQ(c->audio().changeBGMVol(), 40);
    // stepUntil reports false if the ducking has not returned to 100 within 2 s of loopback time.
    ASSERT_TRUE(stepUntil([&] { return c->audio().changeBGMVol() == 100; }, 2.0));
    // The extra half second rules out a callback that is merely late.
    step(0.5);
    EXPECT_EQ(scriptCount(kCallback), 0);
}

// Delays of 100 ms or less start the clip before playVoice returns. Longer delays are left to a
// timer on the main loop.
TEST_F(ControllerAudio, DelaysAboveTheThresholdWaitOnTheMainLoop) {
    const struct {
        int delay;
        double startsBy;  // seconds of main-loop time
    } cases[] = {{0, 0.0}, {100, 0.0}, {101, 0.101}, {700, 0.7}};
    for (const auto& k : cases) {
        const std::string a = clip("a", 0.3, kVoiceAHz);
        c->javascript_playVoice({{"data", a + ":" + std::to_string(k.delay)}});
        if (k.startsBy == 0) {
            ASSERT_NE(c->audio().voice(), nullptr) << k.delay;
            EXPECT_TRUE(c->audio().voice()->isPlaying()) << k.delay;
        } else {
            // The call returned at once: the client is not frozen.
            EXPECT_TRUE(c->audio().voice() == nullptr || !c->audio().voice()->isPlaying()) << k.delay;
            // This steps to 10 ms before the due time and checks that nothing plays yet. The next
            // 20 ms step then crosses the due time.
            step(k.startsBy - 0.01);
            EXPECT_TRUE(c->audio().voice() == nullptr || !c->audio().voice()->isPlaying()) << k.delay;
            step(0.02);
            ASSERT_NE(c->audio().voice(), nullptr) << k.delay;
            EXPECT_TRUE(c->audio().voice()->isPlaying()) << k.delay;
        }
        // Stops the clip so the next case's checks start from a silent player.
        c->javascript_stopVoice();
    }
}

TEST_F(ControllerAudio, ReplacingOrStoppingTheQueueCancelsItsPendingDelay) {
    // d reuses the music frequency only so that it is a third distinct clip.
    const std::string a = clip("a", 0.2, kVoiceAHz), b = clip("b", 0.2, kVoiceBHz), d = clip("d", 0.2, kMusicHz);
    for (bool replace : {true, false}) {
        // B waits 800 ms after A, which leaves room to act inside the delay.
        c->javascript_playVoice({{"data", a + ":0," + b + ":800,:0"}});
        RK::BGMusic* playerA = c->audio().voice();
        ASSERT_NE(playerA, nullptr);
        ASSERT_TRUE(stepUntil([&] { return !playerA->isPlaying(); }, 1.0));
        step(0.1);  // now inside B's delay
        if (replace) {
            c->javascript_playVoice({{"data", d + ":0"}});
        } else {
            c->javascript_stopVoice();
        }
        // This is D's player after a replace, or the stopped player after a stop. Any other player
        // that appears later could only be B.
        RK::BGMusic* after = c->audio().voice();
        bool bStarted = false;
        step(1.5, [&](double) { bStarted |= c->audio().voice() != after && c->audio().voice() != nullptr; });
        EXPECT_FALSE(bStarted) << (replace ? "replaced" : "stopped");
        // Neither a replaced nor a stopped queue may reach its final callback item.
        EXPECT_EQ(scriptCount(kCallback), 0);
    }
}

TEST_F(ControllerAudio, ControllerGoneMidClipOrMidDelayLeavesPlayersQuiet) {
    const std::string a = clip("a", 0.3, kVoiceAHz), b = clip("b", 0.3, kVoiceBHz);
    // 0.1 s falls inside the 0.3 s clip A. 0.5 s falls 0.2 s into B's 400 ms delay.
    for (double cutAt : {0.1, 0.5}) {  // inside A; inside B's delay
        // The previous iteration destroyed the delegate, so a new one is built with the fake
        // avatar view and launched.
        if (!delegate) {
            delegate = std::make_unique<MyWebAppDelegate>();
            c = delegate->viewController();
            c->setAvatarViewFactory([](platform::ui::Rect frame) { return std::make_unique<FakeAvatarView>(frame); });
            delegate->didFinishLaunching();
        }
        c->javascript_playVoice({{"data", a + ":0," + b + ":400,:0"}});
        RK::BGMusic* playerA = c->audio().voice();
        ASSERT_NE(playerA, nullptr);
        step(cutAt);
        // The controller came from the delegate, so c is cleared together with it.
        delegate.reset();
        c = nullptr;
        // The clip's player is left without a listener, so its end reaches no controller.
        EXPECT_EQ(playerA->getListener(), nullptr);
        step(1.5);  // A's end and B's delay come and go without a controller
    }
}

TEST_F(ControllerAudio, StoppedClipKeepsTheRestOfTheQueueUntilReplaced) {
    const std::string a = clip("a", 1.0, kVoiceAHz), b = clip("b", 0.2, kVoiceBHz);
    // A is a 1 s clip with ducking at 30, followed by B with no delay.
    c->javascript_playVoice({{"data", a + ":0:30," + b + ":0"}});
    EXPECT_EQ(c->audio().changeBGMVol(), 30);
    step(0.2);
    c->javascript_stopVoice();
    // Stopping the voice resets the ducking to 100 straight away.
    EXPECT_EQ(c->audio().changeBGMVol(), 100);
    EXPECT_FALSE(c->audio().voice()->isPlaying());
    step(1.5);
    // The rest of the queue, "b:0", stays stored and does not play by itself.
    EXPECT_EQ(c->audio().voicePlayData(), b + ":0");  // a stopped clip never reports its end
}

TEST_F(ControllerAudio, MissingClipStopsTheQueueWithoutCallbackAndMalformedItemsAreSkipped) {
    const std::string a = clip("a", 0.2, kVoiceAHz);
    // The clip does not exist and asks for 50 % ducking. No player is made and the queue goes no
    // further.
    c->javascript_playVoice({{"data", "absent.ogg:0:50,:0"}});
    EXPECT_EQ(c->audio().voice(), nullptr);
    step(0.5);
    EXPECT_EQ(scriptCount(kCallback), 0);
    EXPECT_EQ(c->audio().changeBGMVol(), 50);  // left in place

    // x.ogg and y.ogg do not exist, so the clip heard must come from a later item. The log line
    // shows that malformed items are passed over rather than stopping the queue, and the empty
    // final item still brings the callback.
    c->javascript_playVoice({{"data", "x.ogg,y.ogg:zz," + a + ":0:oops," + a + ":0,:0"}});
    ASSERT_NE(c->audio().voice(), nullptr);
    EXPECT_TRUE(c->audio().voice()->isPlaying());
    ASSERT_TRUE(stepUntil([&] { return scriptCount(kCallback) == 1; }, 2.0));
    EXPECT_TRUE(logs.contains("voice queue: skipped a malformed item"));
}

TEST_F(ControllerAudio, MusicIsNotRestartedByItsOwnNameAndDuckingIsClamped) {
    const std::string music = clip("music", 3.0, kMusicHz);
    // The base volume is 0.8, so each ducking percent below gives a gain of 0.8 × percent / 100.
    backend->preferences().setFloat(kKeyBgmVal, 0.8f);
    c->javascript_playBGM({{"name", music}});
    RK::BGMusic* player = c->audio().bgm();
    ASSERT_NE(player, nullptr);
    step(0.5);
    // Playing the name that is already playing keeps the same player running.
    c->javascript_playBGM({{"name", music}});
    EXPECT_TRUE(player->isPlaying());
    // Stopping clears the stored name, so the next play of the same name starts the player again.
    c->javascript_stopBGM();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(c->audio().bgmFileName().empty());
    c->javascript_playBGM({{"name", music}});
    EXPECT_TRUE(player->isPlaying());

    const struct {
        int percent, kept;
    } cases[] = {{40, 40}, {150, 100}, {-5, 0}, {0, 0}};
    for (const auto& k : cases) {
        c->setChangeBGMVol(k.percent);
        EXPECT_EQ(c->audio().changeBGMVol(), k.kept);
        EXPECT_NEAR(gainOf(player), 0.8f * k.kept / 100.0f, 1e-4);
    }
}

// A name that failed to load is remembered, but it does not count as already playing. After the
// file appears, the same name loads it.
TEST_F(ControllerAudio, MusicThatFailedToLoadIsTriedAgainByName) {
    const std::string name = "late_music.ogg";
    c->javascript_playBGM({{"name", name}});
    EXPECT_EQ(c->audio().bgm(), nullptr);
    EXPECT_EQ(c->audio().bgmFileName(), name);
    // Writes the clip into the documents directory, where the bare name is then found.
    ASSERT_TRUE(audiotest::writeOggClip(backend->directories().documents() + "/" + name, {1, 22050, 22050, kMusicHz}));
    c->javascript_playBGM({{"name", name}});
    ASSERT_NE(c->audio().bgm(), nullptr);
    EXPECT_TRUE(c->audio().bgm()->isPlaying());
}

// Names that are not audio files at all: the music or the clip simply does
// not load, and the client goes on.
TEST_F(ControllerAudio, DirectoriesAndDevicesAsNamesLoadNothing) {
    // A relative directory, the bundle directory and a device file: none of them is an audio file.
    for (const std::string& name : {std::string("."), bundle.path, std::string("/dev/zero")}) {
        logs.clear();
        c->javascript_playBGM({{"name", name}});
        EXPECT_EQ(c->audio().bgm(), nullptr) << name;
        // The failed name is still recorded, as it is for a missing file.
        EXPECT_EQ(c->audio().bgmFileName(), name);
        EXPECT_TRUE(logs.contains("LoadError(")) << logs.text();
    }
    // "." as a voice clip fails to load, and the queue stops before its empty final item.
    c->javascript_playVoice({{"data", ".:0,:0"}});
    EXPECT_EQ(c->audio().voice(), nullptr);
    step(0.2);
    EXPECT_EQ(scriptCount(kCallback), 0);  // the queue stops at the clip that did not load
    // Real music still loads after all the failures above.
    const std::string music = clip("music", 1.0, kMusicHz);
    c->javascript_playBGM({{"name", music}});
    ASSERT_NE(c->audio().bgm(), nullptr);
    EXPECT_TRUE(c->audio().bgm()->isPlaying());
}

TEST_F(ControllerAudio, SlidersSetVolumesAndFlushTheSettings) {
    const std::string music = clip("music", 3.0, kMusicHz);
    // Base 1.0 ducked to 40 gives a gain of 0.4 before the sliders move.
    backend->preferences().setFloat(kKeyBgmVal, 1.0f);
    c->javascript_playBGM({{"name", music}});
    c->setChangeBGMVol(40);

    const struct {
        int tag;
        const char* key;
    } cases[] = {{kTagSliderBgm, kKeyBgmVal}, {kTagSliderSe, kKeySeVal}, {kTagSliderVoice, kKeyVoiceVal}};
    for (const auto& k : cases) {
        platform::ui::Slider slider({0, 0, 100, 20});
        slider.setTag(k.tag);
        slider.setValue(0.25f);
        // The value of 0.25 goes to the key for this slider's tag.
        c->sliderChanged(slider);
        // Written through to the file: a fresh reader of the same home sees it.
        platform::headless::FilePreferences reread(backend->filePreferences().path());
        EXPECT_FLOAT_EQ(reread.floatForKey(k.key), 0.25f) << k.key;
    }
    // The music slider sets the raw value even while ducked ...
    EXPECT_NEAR(gainOf(c->audio().bgm()), 0.25f, 1e-4);
    // ... until the next ducking change applies the percentage again.
    c->setChangeBGMVol(40);
    // 0.25 × 40 % = 0.1.
    EXPECT_NEAR(gainOf(c->audio().bgm()), 0.1f, 1e-4);

    // A slider with an unrelated tag must not change the music value written above.
    platform::ui::Slider other({0, 0, 100, 20});
    other.setTag(kTagOptionClose);
    other.setValue(0.75f);
    c->sliderChanged(other);
    EXPECT_FLOAT_EQ(backend->preferences().floatForKey(kKeyBgmVal), 0.25f);
}

TEST_F(ControllerAudio, LogoVoiceEndLeadsThroughCautionToTitleInit) {
    for (bool voicePresent : {true, false}) {
        // The title state is reset because both iterations share the fixture.
        c->titleFlow().setTittleShowFlg(false);
        c->titleFlow().setTitleToucheState(0);
        // Slot 0 holds the clip that startLogoVoice plays. In the second iteration it names a
        // missing file.
        c->audio().setAudioFileName(0, voicePresent ? clip("tarvel", 0.5, kVoiceAHz) : "absent_logo.ogg");
        const double started = audio->now();
        c->startLogoVoice();
        // Without a clip the pauses are timed from the start call, so end is set to that time at
        // once.
        double end = voicePresent ? -1 : started, caution = -1, title = -1;
        step(8.0, [&](double t) {
            // Because end is already set when the voice is absent, voice() is never dereferenced
            // in that case.
            if (end < 0 && !c->audio().voice()->isPlaying()) end = t;
            if (voicePresent && end < 0) {
                // The caution screen must not appear while the logo voice is still playing.
                EXPECT_EQ(c->titleFlow().titleToucheState(), 0);
            }
            if (caution < 0 && c->titleFlow().titleToucheState() == 1) caution = t;
            if (title < 0 && c->titleFlow().tittleShowFlg()) title = t;
        });
        const double t0 = end;
        ASSERT_GE(caution, 0) << voicePresent;
        ASSERT_GE(title, 0) << voicePresent;
        // A pause, logo out, caution in; a pause, caution out, title in.
        EXPECT_NEAR(caution - t0, 3.0, 0.1) << voicePresent;
        EXPECT_NEAR(title - t0, 6.0, 0.15) << voicePresent;
        // The voice listener is released once the sequence has moved on.
        EXPECT_EQ(c->audio().voiceListener(), nullptr);
    }
}

TEST_F(ControllerAudio, TitleVoiceEndLetsTheTitleAcceptATap) {
    const std::string music = "bgm_01.ogg";
    // The title start plays this music name from the documents directory, so the file is written
    // there first.
    ASSERT_TRUE(audiotest::writeOggClip(backend->directories().documents() + "/" + music, {1, 22050, 22050, kMusicHz}));
    for (bool voicePresent : {true, false}) {
        c->titleFlow().setTitleToucheState(0);
        c->titleFlow().setTitleToucheFlg(false);
        // Slot 1 holds the title voice. The second iteration names a missing file.
        c->audio().setAudioFileName(1, voicePresent ? clip("title", 0.4, kVoiceBHz) : "absent_title.ogg");
        c->startTitleMusicAndVoice();
        ASSERT_NE(c->audio().bgm(), nullptr);
        EXPECT_TRUE(c->audio().bgm()->isPlaying());
        if (voicePresent) {
            // The title voice plays at full gain.
            EXPECT_FLOAT_EQ(gainOf(c->audio().voice()), 1.0f);
            step(0.2);
            // 0.2 s into the 0.4 s clip, the title does not yet accept a tap.
            EXPECT_EQ(c->titleFlow().titleToucheState(), 0);
        }
        // With the clip, or without it, the title reaches state 2 and accepts a tap within 1 s.
        ASSERT_TRUE(stepUntil([&] { return c->titleFlow().titleToucheState() == 2; }, 1.0)) << voicePresent;
        EXPECT_TRUE(c->titleFlow().titleToucheFlg());
        EXPECT_EQ(c->audio().voiceListener(), nullptr);
        step(1.5);  // the music loops on
        EXPECT_TRUE(c->audio().bgm()->isPlaying());
    }
}

}  // namespace
}  // namespace app::testing
