// Launch, settings defaults, the start-up latch and the return from the
// background, through the headless backend.
#include <gtest/gtest.h>

#include "app/SettingsKeys.h"
#include "foundation/HttpClient.h"
#include "install/CGView.h"
#include "platform/AudioSession.h"
#include "tests/app/ControllerFixture.h"

namespace app::testing {
namespace {

using LaunchTest = ControllerFixture;

// With an empty arg, every call of the operation counts. Otherwise the call's first argument must
// equal arg, and a call without arguments never matches.
int trackerCalls(platform::headless::HeadlessBackend& b, const std::string& operation, const std::string& arg = "") {
    int n = 0;
    for (const auto& call : b.headlessTrackers().calls()) {
        if (call.operation != operation) continue;
        if (!arg.empty() && (call.arguments.empty() || call.arguments[0] != arg)) continue;
        ++n;
    }
    return n;
}

TEST_F(LaunchTest, RegisteredDefaultsAndAbsentKeys) {
    // Loading the view is enough for the defaults below to be registered; no launch happens here.
    controller->view();
    EXPECT_FLOAT_EQ(prefs().floatForKey(kKeyBgmVal), 0.5f);
    EXPECT_FLOAT_EQ(prefs().floatForKey(kKeySeVal), 0.5f);
    EXPECT_FLOAT_EQ(prefs().floatForKey(kKeyVoiceVal), 1.0f);
    EXPECT_TRUE(prefs().boolForKey(kKeyDownloadFirst));
    EXPECT_FALSE(prefs().boolForKey(kKeyDlResetFlg));
    EXPECT_EQ(prefs().integerForKey(kKeyVoiceDlKey), 0);
    // These keys have no registered default and stay absent until launch writes them.
    for (const char* key : {kKeyFirstStarted, kKeyPaymentUrl, kKeyPaymentPrm}) {
        EXPECT_FALSE(prefs().objectForKey(key).has_value()) << key;
    }
}

TEST_F(LaunchTest, FirstLaunchThenSecondLaunch) {
    launch();
    auto uuid = prefs().stringForKey(kKeyUuid);
    ASSERT_TRUE(uuid);
    // 36 characters is the length of a textual UUID with its hyphens.
    EXPECT_EQ(uuid->size(), 36u);
    EXPECT_TRUE(prefs().boolForKey(kKeyFirstStarted));
    EXPECT_EQ(trackerCalls(*backend, "logEvent", kFirstLaunchEvent), 1);
    EXPECT_EQ(controller->titleFlowStarts(), 1);
    EXPECT_EQ(controller->titleFlow().farstViewInitState(), 0);

    // The settings file on disk carries both across a restart.
    restart();
    launch();
    EXPECT_EQ(prefs().stringForKey(kKeyUuid), uuid);
    EXPECT_EQ(trackerCalls(*backend, "logEvent", kFirstLaunchEvent), 0);
    EXPECT_EQ(trackerCalls(*backend, "start"), 1);
}

TEST_F(LaunchTest, FirstLaunchEventNeedsSystemSix) {
    // On system 5.1 the first-started flag is still written, but neither the first-launch event
    // nor activateApp is reported.
    backend->headlessDevice().setSystemVersion("5.1");
    launch();
    EXPECT_TRUE(prefs().boolForKey(kKeyFirstStarted));
    EXPECT_EQ(trackerCalls(*backend, "logEvent"), 0);
    EXPECT_EQ(trackerCalls(*backend, "activateApp"), 0);
}

TEST_F(LaunchTest, AdConversionTrackerLifecycle) {
    launch();
    EXPECT_NE(controller->advertiser(), nullptr);
    controller->adConversionInit();  // a second create is skipped
    EXPECT_EQ(trackerCalls(*backend, "create"), 1);
    EXPECT_EQ(trackerCalls(*backend, "runInitialConversion"), 1);
    // The first terminate releases the tracker. The second finds none and adds no release.
    delegate->applicationWillTerminate();
    EXPECT_EQ(controller->advertiser(), nullptr);
    delegate->applicationWillTerminate();
    EXPECT_EQ(trackerCalls(*backend, "release"), 1);
    controller->adConversionRunInitial();  // no tracker: nothing
    EXPECT_EQ(trackerCalls(*backend, "runInitialConversion"), 1);
}

TEST_F(LaunchTest, LoadAppRunsOnEveryReturnUntilTheTitleFlowWasEntered) {
    launch();
    delegate->applicationWillResignActive();
    delegate->applicationDidBecomeActive();
    // Each return to the foreground restarts the title flow while it has not been entered: launch
    // plus one return gives 2.
    EXPECT_EQ(controller->titleFlowStarts(), 2);

    // Once the title is shown, returns no longer restart the flow. activateApp is still counted on
    // each of the 3 activations.
    controller->titleFlow().setTittleShowFlg(true);
    delegate->applicationWillResignActive();
    delegate->applicationDidBecomeActive();
    EXPECT_EQ(controller->titleFlowStarts(), 2);
    EXPECT_EQ(trackerCalls(*backend, "activateApp"), 3);
}

TEST_F(LaunchTest, LoadingScreenIsRebuiltWithTheStateOfTheCheck) {
    struct {
        int checkState;  // as stored; 7 is no state at all
        CGView::DrawState drawState;
        bool dispatches;
    } cases[] = {{2, CGView::DrawState::DownloadPage, true},
                 {1, CGView::DrawState::NowLoading, true},
                 {0, CGView::DrawState::Clear, false},
                 {7, CGView::DrawState::Clear, true}};
    launch();
    controller->titleFlow().setTittleShowFlg(true);
    for (const auto& c : cases) {
        int dispatches = controller->downloadDispatches();
        auto first = std::make_shared<CGView>(controller->outlets()._viewContents->frame());
        controller->outlets()._viewContents->addSubview(first);
        controller->setViewDraw(first);
        controller->downloadFlow().setViewDrawAddFlg(true);
        auto semaphore = std::make_shared<DispatchSemaphore>();
        controller->setSemaphore(semaphore);
        // The raw value is cast straight to the enum, so 7 stands for a state with no name.
        controller->downloadFlow().setDownloadCheckState(static_cast<DownloadCheckState>(c.checkState));

        // Resigning removes the loading screen, drops the semaphore after signalling it, and
        // clears viewDraw.
        delegate->applicationWillResignActive();
        EXPECT_EQ(first->superview(), nullptr);
        EXPECT_EQ(controller->viewDraw(), nullptr);
        EXPECT_EQ(controller->semaphore(), nullptr);
        EXPECT_TRUE(semaphore->wait(std::chrono::milliseconds(0)));   // signalled once
        EXPECT_FALSE(semaphore->wait(std::chrono::milliseconds(0)));  // and only once

        // Becoming active builds a new loading screen whose picture follows the stored check
        // state.
        delegate->applicationDidBecomeActive();
        auto rebuilt = controller->viewDraw();
        ASSERT_NE(rebuilt, nullptr);
        EXPECT_EQ(rebuilt->drawState(), c.drawState) << c.checkState;
        EXPECT_EQ(rebuilt->tag(), kTagLoadingScreen);
        EXPECT_FALSE(rebuilt->isUserInteractionEnabled());
        EXPECT_EQ(rebuilt->superview(), controller->outlets()._viewContents.get());
        // No dispatch by 499 ms and, except for state 0, one dispatch by 501 ms, which puts the
        // delay at about 500 ms.
        run(499);
        backend->queues().drain();
        EXPECT_EQ(controller->downloadDispatches(), dispatches);
        run(2);
        backend->queues().drain();
        EXPECT_EQ(controller->downloadDispatches(), dispatches + (c.dispatches ? 1 : 0)) << c.checkState;
        // The rebuilt screen is detached so that the next case starts without a loading screen.
        rebuilt->removeFromSuperview();
        controller->setViewDraw(nullptr);
    }
}

TEST_F(LaunchTest, ViewSetUpTagsAndHidesWhatItShould) {
    launch();
    EXPECT_EQ(controller->outlets()._imageTitle->tag(), kTagImageTitle);
    EXPECT_TRUE(controller->outlets()._imageTitle->isUserInteractionEnabled());
    EXPECT_EQ(controller->outlets()._viewContents->tag(), kTagViewContents);
    EXPECT_EQ(controller->outlets()._webView->autoresizingMask(), 63u);
    EXPECT_EQ(controller->outlets()._activityIndicator->autoresizingMask(), 45u);
    EXPECT_TRUE(controller->outlets()._activityIndicator->isHidden());
    EXPECT_FALSE(web()->bounces());
    EXPECT_TRUE(controller->pageHost().loadingContainer()->isHidden());
    EXPECT_EQ(controller->pageHost().loadingContainer()->superview(), controller->outlets()._viewContents.get());
    EXPECT_EQ(controller->view()->superview(), &windowing().mainWindow());
    ASSERT_NE(backend->audioSession(), nullptr);
    EXPECT_EQ(backend->audioSession()->category(), platform::AudioSession::Category::Ambient);
    // The web view's user agent carries the enciphered UUID already.
    EXPECT_EQ(web()->userAgent(), controller->userAgentString());
    EXPECT_EQ(RK::HttpClient::shared().defaultUserAgent(), controller->userAgentString());
    // No log line mentions the cipher key.
    EXPECT_FALSE(logs.contains("cipher key"));
}

}  // namespace
}  // namespace app::testing
