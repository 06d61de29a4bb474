// The download part on its own, with no controller and no views: what its
// hooks hear and on which thread, and its own teardown mid-run. The part's
// worker posts its outcome; the hooks must run on the main thread, once,
// and never once the part is gone.
#include <atomic>
#include <chrono>
#include <memory>

#include "app/DownloadFlow.h"
#include "install/DownloadRun.h"
#include "tests/app/SlowDownloadHost.h"

namespace app::testing {
namespace {

using namespace std::chrono_literals;

class DownloadFlowTest : public ::testing::Test {
protected:
    // The host is started by each test, once its list is set.
    void SetUp() override {
        backend = std::make_unique<platform::headless::HeadlessBackend>(
            platform::headless::HeadlessBackend::Options{home.path(), {}, true});
        platform::setBackend(backend.get());
    }
    void TearDown() override {
        flow.reset();
        backend->queues().drain();
        backend.reset();
    }

    // A part on the given host; its hooks count their calls and note any
    // call off the main thread.
    void makeFlow(const std::string& downloadHost, bool firstInstall) {
        backend->preferences().setBool(install::kKeyDownloadFirst, firstInstall);
        config.downloadHost = downloadHost;
        DownloadFlow::Hooks hooks;
        hooks.showDownloadFailed = [this] { heard(failures); };
        hooks.openPageHost = [this] { heard(pageHosts); };
        flow = std::make_unique<DownloadFlow>(config, outlets, std::move(hooks));
        flow->setDlWaitFlg(true);  // as the title leaves it
    }
    void heard(std::atomic<int>& counter) {
        ++counter;
        if (!backend->mainLoop().isMainThread()) offMainThread = true;
    }

    SlowDownloadHost host;
    platform::headless::TemporaryHome home;
    std::unique_ptr<platform::headless::HeadlessBackend> backend;
    AppConfig config = defaultAppConfig();
    Outlets outlets;  // no views: the part must do without a screen
    std::unique_ptr<DownloadFlow> flow;
    std::atomic<int> failures{0};
    std::atomic<int> pageHosts{0};
    std::atomic<bool> offMainThread{false};
};

TEST_F(DownloadFlowTest, OutcomeReachesTheMainThreadOnce) {
    struct {
        const char* name;
        bool reachable;
        int failures;
        int pageHosts;
        install::DownloadError errState;
    } cases[] = {
        {"nothing to fetch", true, 0, 1, install::DownloadError::Ok},
        {"host refuses", false, 1, 0, install::DownloadError::ListFailed},
    };
    host.listBody = "";
    ASSERT_TRUE(host.start());
    for (const auto& c : cases) {
        failures = 0;
        pageHosts = 0;
        makeFlow(c.reachable ? host.baseUrl() : "127.0.0.1:9", false);
        flow->scheduleDispatchAfterDownload();
        ASSERT_TRUE(backend->mainLoop().runUntil([&] { return failures + pageHosts > 0; }, 10s)) << c.name;
        backend->mainLoop().runFor(500ms);  // nothing more comes
        EXPECT_EQ(failures, c.failures) << c.name;
        EXPECT_EQ(pageHosts, c.pageHosts) << c.name;
        EXPECT_EQ(flow->downloadErrState(), static_cast<int>(c.errState)) << c.name;
        EXPECT_EQ(flow->downloadCheckState(), DownloadCheckState::Released) << c.name;
        EXPECT_EQ(flow->semaphore(), nullptr) << c.name;
        EXPECT_EQ(flow->downloadDispatches(), 1) << c.name;
        EXPECT_FALSE(offMainThread) << c.name;
        flow.reset();
    }
}

// Gone mid-archive: the transfer is aborted rather than waited out, and
// neither the run's failure nor a tick reaches anyone afterwards.
TEST_F(DownloadFlowTest, DestroyedMidRunStopsItsWorkerAndHearsNothingMore) {
    ASSERT_TRUE(host.start());
    makeFlow(host.baseUrl(), true);
    flow->scheduleDispatchAfterDownload();
    ASSERT_TRUE(backend->mainLoop().runUntil([&] { return host.archiveSent >= 4 * SlowDownloadHost::kChunk; }, 10s));
    EXPECT_EQ(flow->downloadCheckState(), DownloadCheckState::DownloadPage);
    EXPECT_EQ(flow->backgroundWork().runningCount(), 2);  // the run and its waiting loop

    const auto begin = std::chrono::steady_clock::now();
    flow.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - begin, 2000ms);
    backend->mainLoop().runFor(500ms);
    backend->queues().drain();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(pageHosts, 0);
    EXPECT_TRUE(backend->mainLoop().runUntil([&] { return host.archiveCut.load(); }, 2s));
}

}  // namespace
}  // namespace app::testing
