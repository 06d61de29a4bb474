// The download worker: dispatchAfterDownload starts a run on a background
// thread and waits for it, ticking the loading screen 24 times a second
// until the run ends (and, on a first run, until the start button is
// pressed). Both are tasks of this part's background work.
//
// Three threads share the part's atomics: the run only stores what the
// loading screen should show (_downloadPageWanted, _downloadGaugeTarget);
// the main thread applies that to whichever screen exists at each tick, so
// a screen rebuilt after a stay in the background shows the right page and
// gauge. _downloadErrState is reset only when a run starts, and the run
// marks its own end (_downloadRunActive), so a run that ended while nobody
// waited is neither wiped nor started twice.
#include "app/DownloadFlow.h"

#include <chrono>
#include <string>
#include <utility>

#include "app/Services.h"
#include "install/CGView.h"
#include "install/DownloadRun.h"
#include "platform/Log.h"

namespace app {
namespace {

using SteadyClock = std::chrono::steady_clock;
constexpr std::chrono::nanoseconds kTick{41666668};  // 1/24 s

platform::Millis untilDeadline(SteadyClock::time_point deadline) {
    const auto left = std::chrono::duration_cast<platform::Millis>(deadline - SteadyClock::now());
    return left.count() > 0 ? left : platform::Millis(0);
}

}  // namespace

// The run's reports, stored for the main thread's next tick.
class DownloadFlow::RunObserver final : public install::DownloadObserver {
public:
    explicit RunObserver(DownloadFlow& flow) : flow_(flow) {}
    void showDownloadPage() override {
        flow_._downloadPageWanted = true;
        flow_._downloadCheckState = DownloadCheckState::DownloadPage;
    }
    void setGaugeTarget(int percent) override { flow_._downloadGaugeTarget = percent; }

private:
    DownloadFlow& flow_;
};

DownloadFlow::DownloadFlow(const AppConfig& config, const Outlets& outlets, Hooks hooks)
    : config_(config), outlets_(outlets), hooks_(std::move(hooks)) {}

DownloadFlow::~DownloadFlow() {
    // The run and its waiting loop use this part: they are told to stop (the
    // waiting loop is woken, the transfer in flight is aborted) and are over
    // before anything here goes. The lifeline ends only then, since the
    // worker posts through it while it runs; what it posted now does nothing.
    work_.cancel();
    if (auto waiting = semaphore()) waiting->signal();
    work_.join();
    lifeline_.end();
}

void DownloadFlow::scheduleDispatchAfterDownload() {
    lifeline_.after(500, [this] {
        work_.start(services::queues(), platform::Queues::Priority::Background, [this] {
            ++downloadDispatches_;
            dispatchAfterDownload();
        });
    });
}

void DownloadFlow::dispatchAfterDownload() {
    platform::log("controller: dispatchAfterDownload (check state %d)", static_cast<int>(_downloadCheckState.load()));
    auto waiting = std::make_shared<DispatchSemaphore>(0);
    setSemaphore(waiting);
    startRun(services::prefs().boolForKey(install::kKeyDownloadFirst));

    const SteadyClock::time_point deadline = waitForRun();
    // Only this loop's own semaphore is retired: a newer loop may have put
    // its own in place meanwhile.
    {
        auto current = semaphore();
        if (current == waiting) {
            current->signal();
            setSemaphore(nullptr);
        }
    }
    if (work_.cancelled()) return;

    if (_downloadErrState != 0) {
        services::mainLoop().postAfter(untilDeadline(deadline), lifeline_.guard([this] { hooks_.showDownloadFailed(); }));
        return;
    }
    _dlState = 0;
    if (_downloadCheckState == DownloadCheckState::Released) lifeline_.after(100, [this] { hooks_.openPageHost(); });
}

void DownloadFlow::startRun(bool first) {
    const DownloadCheckState idle = _downloadCheckState.load();
    const bool mayStart = idle == DownloadCheckState::Idle || idle == DownloadCheckState::Released;
    if (!mayStart || _downloadRunActive.exchange(true)) return;
    _downloadCheckState = DownloadCheckState::Running;
    _downloadErrState = 0;
    _downloadPageWanted = false;
    _downloadGaugeTarget = 0;
    const std::string host = config_.downloadBaseUrl();
    const bool started = work_.start(services::queues(), platform::Queues::Priority::Background,
                                     [this, host, first, cancel = work_.cancelFlag()] {
                                         RunObserver observer(*this);
                                         _downloadErrState = static_cast<int>(install::downloadList(host, first, observer, cancel));
                                         if (!first) _dlWaitFlg = false;
                                         _downloadRunActive = false;
                                     });
    if (!started) _downloadRunActive = false;
}

SteadyClock::time_point DownloadFlow::waitForRun() {
    SteadyClock::time_point deadline;
    for (;;) {
        // The part is going: it signals the semaphore too, but a loop that
        // has none any more must see it here.
        if (work_.cancelled()) break;
        deadline = SteadyClock::now() + kTick;
        if (!_dlWaitFlg || _downloadErrState != 0) {
            if (auto current = semaphore()) current->signal();
            _downloadCheckState = DownloadCheckState::Released;
        }
        services::mainLoop().postAfter(untilDeadline(deadline), lifeline_.guard([this] { tickLoadingScreen(); }));
        auto current = semaphore();
        if (!current) break;
        if (current->wait(untilDeadline(deadline))) break;
    }
    return deadline;
}

std::shared_ptr<CGView> DownloadFlow::viewDraw() const {
    std::lock_guard<std::mutex> lock(sharedMutex_);
    return viewDraw_;
}

void DownloadFlow::setViewDraw(std::shared_ptr<CGView> view) {
    std::lock_guard<std::mutex> lock(sharedMutex_);
    viewDraw_ = std::move(view);
}

std::shared_ptr<DispatchSemaphore> DownloadFlow::semaphore() const {
    std::lock_guard<std::mutex> lock(sharedMutex_);
    return semaphore_;
}

void DownloadFlow::setSemaphore(std::shared_ptr<DispatchSemaphore> semaphore) {
    std::lock_guard<std::mutex> lock(sharedMutex_);
    semaphore_ = std::move(semaphore);
}

}  // namespace app
