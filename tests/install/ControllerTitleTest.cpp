// titleInit on a live controller: the version check's outcomes against the
// demo server, the loading screen it puts up, and the checking box.
#include "tests/install/ControllerOnDemoServer.h"

namespace {

using ControllerTitle = installtest::ControllerOnDemoServer;

// One row per version-check outcome: how the demo server is steered and what titleInit should end
// with.
struct VersionCase {
    const char* name;
    std::string answer;  // empty: the content's own answer
    int status;          // 0: answered normally
    int alertTag;        // 0: no alert
    bool opensPages;
};

class TitleVersion : public installtest::ControllerOnDemoServer,
                     public ::testing::WithParamInterface<VersionCase> {};

TEST_P(TitleVersion, EndsAsTheAnswerSays) {
    const VersionCase& v = GetParam();
    // A row only steers what it sets, so the current row gets the content's own answer and status.
    if (!v.answer.empty()) server.setVersionAnswer(v.answer);
    if (v.status != 0) server.setStatus("/app_version.php", v.status);
    c->titleInit();
    // The assertions read the state after 50 ms of main-loop time, by which point the check must
    // have finished.
    backend->mainLoop().runFor(std::chrono::milliseconds(50));

    const auto alerts = backend->headlessWindowing().visibleAlerts();
    if (v.alertTag == 0) {
        EXPECT_TRUE(alerts.empty());
    } else {
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0]->tag(), v.alertTag);
    }
    EXPECT_EQ(!homeLoads().empty(), v.opensPages);
    // Only a current build goes on to the loading screen.
    const bool current = v.alertTag == 0 && !v.opensPages;
    // Worked through: the current row has alertTag 0 and opensPages false, so a screen and a set
    // wait flag are expected. Maintenance opens pages, so neither is expected there.
    EXPECT_EQ(screen() != nullptr, current);
    EXPECT_EQ(c->downloadFlow().dlWaitFlg(), current);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, TitleVersion,
    ::testing::Values(VersionCase{"current", "", 0, 0, false},
                      VersionCase{"newer_version", "1,PELORA_ver02", 0, app::kAlertUpdate, false},
                      VersionCase{"maintenance_skips_the_title", "2", 0, 0, true},
                      VersionCase{"no_second_field", "1", 0, app::kAlertVersionCheckFailed, false},
                      VersionCase{"server_error_page", "1,PELORA_ver02", 500, app::kAlertVersionCheckFailed, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControllerTitle, CurrentBuildPutsUpAnEmptyLoadingScreenAndWaitsForTheTap) {
    c->titleInit();
    ASSERT_TRUE(runUntil([&] { return screen() != nullptr; })) << logs.text();
    auto s = screen();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->tag(), app::kTagLoadingScreen);
    EXPECT_EQ(s->drawState(), CGView::DrawState::Blank);
    EXPECT_FALSE(s->isUserInteractionEnabled());
    EXPECT_EQ(s->superview(), c->outlets()._viewContents.get());
    EXPECT_TRUE(c->downloadFlow().viewDrawAddFlg());
    EXPECT_FALSE(c->outlets()._btnTitleHikitsugi->isHidden());
    EXPECT_TRUE(c->titleFlow().tittleShowFlg());
    // No run until the title is tapped.
    backend->mainLoop().runFor(std::chrono::seconds(1));
    // Queued work is run out before counting, so a run started late would still show up as a list
    // request.
    backend->queues().drain();
    EXPECT_EQ(listRequests(), 0);
}

TEST_F(ControllerTitle, PageAskedDownloadStartsTheRunAtOnce) {
    c->downloadFlow().setDlState(1);
    c->titleInit();
    ASSERT_TRUE(runUntil([&] { return screen() != nullptr; })) << logs.text();
    EXPECT_EQ(screen()->drawState(), CGView::DrawState::NowLoading);
    EXPECT_TRUE(c->outlets()._imageTitle->isHidden());
    EXPECT_TRUE(c->outlets()._btnTitleHikitsugi->isHidden());
    ASSERT_TRUE(runUntil([&] { return showsFullGauge(); })) << logs.text();
    EXPECT_EQ(listRequests(), 1);
    // Releases the start-button wait, as a touch in the start area would.
    c->downloadFlow().setDlWaitFlg(false);
    ASSERT_TRUE(runUntil([&] { return !homeLoads().empty(); })) << logs.text();
    // The flag is back to 0 once the run has ended on the home page.
    EXPECT_EQ(c->downloadFlow().dlState(), 0);
}

// The box goes up with titleInit and is down once the check is over, round
// after round of the update alert.
TEST_F(ControllerTitle, CheckingBoxIsDownAfterTheCheck) {
    for (int i = 0; i < 5; ++i) {
        server.setVersionAnswer("1,PELORA_ver02");
        c->titleInit();
        EXPECT_FALSE(c->pageHost().loadingContainer()->isHidden()) << i;
        backend->mainLoop().runFor(std::chrono::milliseconds(20));
        EXPECT_TRUE(c->pageHost().loadingContainer()->isHidden()) << i;
        EXPECT_FALSE(backend->headlessSystem().networkActivityIndicatorVisible()) << i;
        // The update alert is answered before the next round, so each round starts with no alert
        // showing.
        backend->headlessWindowing().tapFrontAlert();
    }
}

}  // namespace
