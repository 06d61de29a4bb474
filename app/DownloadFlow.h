#pragma once
// The game screen's download concern: the loading screen over the content,
// the download run on a background thread, and the waiting loop that ticks
// the screen 24 times a second until the run ends (and, on a first run,
// until the start button is pressed).
//
// Threads: this part is where the download worker and the main thread meet.
// The run and the waiting loop are tasks of the part's own background work;
// every field they share with the main thread is atomic or behind
// sharedMutex_. What they want done on the main thread (ticks, the failure
// alert, the page host) they post through the part's lifeline. Destroying
// the part wakes the loop, aborts the transfer in flight and joins both
// before anything of the part goes; the controller destroys it first.
// Names kept from the phone client: see docs/GLOSSARY.md.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

#include "app/AppConfig.h"
#include "app/BackgroundWork.h"
#include "app/DispatchSemaphore.h"
#include "app/Lifeline.h"
#include "app/Outlets.h"
#include "platform/ui/View.h"

class CGView;

namespace app {

// The loading screen's view tag.
inline constexpr int kTagLoadingScreen = 2000;

// Where the download check stands (_downloadCheckState; the numbers are the
// stored ones).
enum class DownloadCheckState : int {
    Idle = 0,          // no run since the view loaded
    Running = 1,       // a run started; the loading mark is up
    DownloadPage = 2,  // the run is fetching archives; the download page is up
    Released = 3,      // the waiting loop let go: the run ended or failed, or start was pressed
};

class DownloadFlow {
public:
    // What the part asks of the rest of the screen, on the main thread.
    struct Hooks {
        std::function<void()> showDownloadFailed;  // the download-failed alert
        std::function<void()> openPageHost;        // the game's pages, once the run is over
    };

    DownloadFlow(const AppConfig& config, const Outlets& outlets, Hooks hooks);
    ~DownloadFlow();  // cancels, wakes and joins the worker first
    DownloadFlow(const DownloadFlow&) = delete;
    DownloadFlow& operator=(const DownloadFlow&) = delete;

    // ---- the worker (DownloadFlow.cpp) -----------------------------------
    // Schedules dispatchAfterDownload after 0.5 s on a background queue, as
    // a task of this part's background work.
    void scheduleDispatchAfterDownload();
    // Starts a run unless one is going, then waits (ticking the screen)
    // until it ends; runs on a background queue.
    void dispatchAfterDownload();

    // ---- the loading screen, main thread (DownloadFlowScreen.cpp) -------
    // viewDidLoad: no screen, no check, no download asked for.
    void resetForLaunch();
    // The title's empty loading screen, unless one is up already; it is
    // rebuilt on each activation from then on.
    void addLoadingScreen();
    // The loading mark at once and the run after the usual pause (a tap on
    // the title, or a page that asked for the download).
    void beginDownload();
    // Activation: the screen again, on the page the check had reached, and
    // the waiting loop again if a check had started.
    void restoreLoadingScreen();
    // Resigning: the screen goes and the waiting loop is let go.
    void suspend();
    // The screen goes (the title flow starts again).
    void removeLoadingScreen();
    // The screen goes for good: the game's pages take over.
    void closeLoadingScreen();
    void touchesBegan(const platform::ui::Touches& touches);
    void touchesMoved(const platform::ui::Touches& touches);
    // `location` is the touch in the content view: in the start button's
    // area it ends the wait.
    void touchesEnded(const platform::ui::Touches& touches, platform::ui::Point location);

    // ---- state, safe from any thread -------------------------------------
    std::shared_ptr<CGView> viewDraw() const;  // the loading screen (may be null)
    void setViewDraw(std::shared_ptr<CGView> view);
    std::shared_ptr<DispatchSemaphore> semaphore() const;  // the waiting loop's
    void setSemaphore(std::shared_ptr<DispatchSemaphore> semaphore);
    BackgroundWork& backgroundWork() { return work_; }
    // How many scheduled dispatchAfterDownload runs have started.
    int downloadDispatches() const { return downloadDispatches_; }
    DownloadCheckState downloadCheckState() const { return _downloadCheckState; }
    void setDownloadCheckState(DownloadCheckState state) { _downloadCheckState = state; }
    bool viewDrawAddFlg() const { return _viewDrawAddFlg; }
    void setViewDrawAddFlg(bool on) { _viewDrawAddFlg = on; }
    int downloadErrState() const { return _downloadErrState; }  // an install::DownloadError
    // 1 once a page asked for a download: the title flow starts it at once.
    int dlState() const { return _dlState; }
    void setDlState(int state) { _dlState = state; }
    // True while the start button is awaited.
    bool dlWaitFlg() const { return _dlWaitFlg; }
    void setDlWaitFlg(bool on) { _dlWaitFlg = on; }
    bool downloadPageWanted() const { return _downloadPageWanted; }
    int downloadGaugeTarget() const { return _downloadGaugeTarget; }
    bool downloadRunActive() const { return _downloadRunActive; }

private:
    class RunObserver;

    void startRun(bool first);
    // The waiting loop; returns the deadline of its last tick.
    std::chrono::steady_clock::time_point waitForRun();
    void tickLoadingScreen();

    const AppConfig& config_;
    const Outlets& outlets_;
    Hooks hooks_;
    Lifeline lifeline_;
    mutable std::mutex sharedMutex_;
    std::shared_ptr<CGView> viewDraw_;
    std::shared_ptr<DispatchSemaphore> semaphore_;
    std::atomic<DownloadCheckState> _downloadCheckState{DownloadCheckState::Idle};
    std::atomic<bool> _viewDrawAddFlg{false};
    std::atomic<int> _downloadErrState{0};
    std::atomic<int> _dlState{0};
    std::atomic<bool> _dlWaitFlg{false};
    // What the run wants the loading screen to show, applied on the main
    // thread to whichever screen exists.
    std::atomic<bool> _downloadPageWanted{false};
    std::atomic<int> _downloadGaugeTarget{0};
    std::atomic<bool> _downloadRunActive{false};  // set by the starter, cleared by the run itself
    std::atomic<int> downloadDispatches_{0};
    BackgroundWork work_;  // last: its tasks use everything above
};

}  // namespace app
