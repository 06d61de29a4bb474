/*
 * Runs parsed scenario steps against the client on the headless backend and writes each observable
 * effect to a journal as one escaped line. run starts the backend on first use, then hands each
 * step to runStep, which dispatches to a handler that returns an empty string on success or a
 * problem text. A problem on a "try" step is journaled as "missed" and the run goes on; any other
 * problem is journaled as "error" and the run returns 1. After every step the main loop runs for a
 * millisecond and poll reports what is new. stop tears everything down in a fixed order.
 */
#include "app/headless/ScenarioRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>

#include "app/MyWebAppDelegate.h"
#include "app/bridge/Url.h"
#include "app/headless/RunnerRecording.h"
#include "install/CGView.h"
#include "audio/SoundCache.h"
#include "platform/Log.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/TemporaryHome.h"
#include "platform/ui/Window.h"

namespace app::headless {

// Backslash is doubled so that a literal backslash followed by n in the input prints as \\n and
// cannot be read as an escaped newline. For example, a tab between a and b gives a\tb.
std::string escapeText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            default: {
                // Any other control byte (a NUL, an escape sequence) as \xHH:
                // the journal stays one line of text per effect.
                auto byte = static_cast<unsigned char>(c);
                // For example, byte 0x1B, when isControlByte accepts it, gives \x1b: the high
                // nibble 1 picks '1' and the low nibble 0xB picks 'b'.
                if (isControlByte(byte)) {
                    static constexpr char kHex[] = "0123456789abcdef";
                    out += "\\x";
                    out += kHex[byte >> 4];
                    out += kHex[byte & 0x0F];
                } else {
                    out += c;
                }
            }
        }
    }
    return out;
}

// Holds all runner state behind the pimpl. Members are created in start and destroyed in stop, in
// the orders those methods keep.
struct ScenarioRunner::Impl {
    Impl(RunnerOptions o, std::ostream& out) : options(std::move(o)), journal(out) {}

    RunnerOptions options;
    Journal journal;
    std::unique_ptr<platform::headless::TemporaryHome> temporaryHome;
    std::unique_ptr<RunnerBackend> backend;
    std::unique_ptr<MyWebAppDelegate> delegate;
    platform::LogSink previousSink;
    // Each counter is how many entries of its history have been journaled already. poll advances
    // it to the history's size, so every entry prints once and in order.
    std::size_t scripts = 0, loads = 0, opens = 0, alerts = 0;
    std::string lastScreen;  // the last "screen" line, so only changes are printed
    // Where "await-script" starts looking: the web view and its script count
    // at the last navigate or game-screen.
    const platform::headless::HeadlessWebView* markedWeb = nullptr;
    std::size_t markedScripts = 0;

    // Null before the delegate exists or before the controller has a web view. The static_cast
    // relies on the headless backend having made the view.
    platform::headless::HeadlessWebView* web() {
        if (!delegate || !delegate->viewController()->outlets()._webView) return nullptr;
        return static_cast<platform::headless::HeadlessWebView*>(delegate->viewController()->outlets()._webView.get());
    }

    void poll() {
        auto& out = journal;
        if (auto* w = web()) {
            const auto& s = w->evaluatedScripts();
            for (; scripts < s.size(); ++scripts) out.emit("script " + escapeText(s[scripts]), false);
            const auto& l = w->loadedRequests();
            for (; loads < l.size(); ++loads) {
                out.emit("load " + escapeText(l[loads].method) + " " + escapeText(l[loads].url), false);
            }
        }
        // Declared with plain auto, so this holds its own copy of the list for the loop.
        auto opened = backend->headlessSystem().openedUrls();
        for (; opens < opened.size(); ++opens) out.emit("open " + escapeText(opened[opens]), false);
        const auto& shown = backend->headlessWindowing().alertHistory();
        for (; alerts < shown.size(); ++alerts) {
            const auto& a = *shown[alerts];
            out.emit("alert " + std::to_string(a.tag()) + " " + escapeText(a.title()) + " | " + escapeText(a.message()),
                     false);
        }
        pollLoadingScreen();
    }

    // The loading mark (3) and the download page (4) with its gauge, as
    // "screen <state> <percent>" whenever either changes. The other states
    // belong to the title and are followed through "await".
    void pollLoadingScreen() {
        if (!delegate) return;
        auto screen = delegate->viewController()->viewDraw();
        if (!screen) return;
        const CGView::DrawState state = screen->drawState();
        if (state != CGView::DrawState::NowLoading && state != CGView::DrawState::DownloadPage) return;
        // For example, the download page with a gauge of 37 gives "screen 4 37". Polling it again
        // unchanged prints nothing, because lastScreen still matches.
        std::string line =
            "screen " + std::to_string(static_cast<int>(state)) + " " + std::to_string(screen->downloadParNum());
        if (line == lastScreen) return;
        lastScreen = line;
        journal.emit(line, false);
    }

    // An unknown condition falls through to false, so awaiting it only ends at the timeout.
    bool holds(const std::string& condition) {
        auto& c = *delegate->viewController();
        auto screen = c.viewDraw();
        // A state counts once a tick has loaded its images, so it is drawn.
        const bool drawn = screen && screen->drawState() == screen->drawInitState();
        const std::optional<CGView::DrawState> state = drawn ? std::optional(screen->drawState()) : std::nullopt;
        const bool titleShown = c.outlets()._imageTitle && !c.outlets()._imageTitle->isHidden();
        // "caution" is title touch state 1 with its flag set. "title" also needs state 2 and a
        // visible title image.
        if (condition == "caution") return c.titleFlow().titleToucheState() == 1 && c.titleFlow().titleToucheFlg();
        if (condition == "title") {
            return titleShown && c.titleFlow().titleToucheState() == 2 && c.titleFlow().titleToucheFlg();
        }
        // The title image must be hidden, so the title and the loading mark are never both
        // reported.
        if (condition == "loading") return !titleShown && state == CGView::DrawState::NowLoading;
        if (condition == "download-page") return state == CGView::DrawState::DownloadPage;
        if (condition == "start-button") {
            // The button is drawn once the creeping percentage has arrived.
            return state == CGView::DrawState::DownloadPage && screen->downloadParNum() == 100 &&
                   screen->downloadParNowNum() >= screen->downloadParMax() && c.downloadFlow().dlWaitFlg() &&
                   !c.downloadFlow().downloadRunActive();
        }
        if (condition == "alert") return !backend->headlessWindowing().visibleAlerts().empty();
        if (condition == "page") {
            auto* w = web();
            // True for a visible web view that is not loading and has loaded at least one request,
            // so a view that never loaded anything does not count.
            return w && !w->isHidden() && !w->isLoading() && !w->loadedRequests().empty();
        }
        return false;
    }

    std::string await(const Step& step) {
        if (!delegate->viewController()->isViewLoaded()) return "launch first";
        // The check polls first, so effects are journaled while waiting. step.number is the
        // timeout; a failed "await title 500" answers "no title within 500 ms".
        const bool reached = backend->mainLoop().runUntil(
            [&] {
                poll();
                return holds(step.text);
            },
            std::chrono::milliseconds(step.number));
        if (reached) return "";
        return "no " + step.text + " within " + std::to_string(step.number) + " ms";
    }

    // With no web view the mark is null and zero, so scriptSent later searches any view from its
    // first script.
    void markScripts() {
        markedWeb = web();
        markedScripts = markedWeb ? markedWeb->evaluatedScripts().size() : 0;
    }

    // Whether the page has been sent the script since the mark; a web view
    // made after the mark counts from its first script.
    bool scriptSent(const std::string& text) {
        auto* w = web();
        if (!w) return false;
        const auto& sent = w->evaluatedScripts();
        // For example, with 5 scripts marked and 8 now sent, only entries 5 to 7 are searched. The
        // min keeps the start inside a list that is shorter than the mark.
        const std::size_t from = w == markedWeb ? std::min(markedScripts, sent.size()) : 0;
        return std::find(sent.begin() + static_cast<std::ptrdiff_t>(from), sent.end(), text) != sent.end();
    }

    // Pages answer in real time with --fetch, so the wait is polled like "await".
    std::string awaitScript(const Step& step) {
        if (!delegate->viewController()->isViewLoaded()) return "launch first";
        const bool sent = backend->mainLoop().runUntil(
            [&] {
                poll();
                return scriptSent(step.text);
            },
            std::chrono::milliseconds(step.number));
        if (sent) return "";
        return "no script " + step.text + " within " + std::to_string(step.number) + " ms";
    }

    // The button is laid out when the screen draws, so a frame is drawn first.
    std::string tapStart() {
        auto& c = *delegate->viewController();
        auto screen = c.viewDraw();
        if (!screen || !c.outlets()._viewContents) return "no loading screen";
        backend->headlessWindowing().screenshot();
        const platform::ui::Rect area = screen->getTouchNextArea();
        // A zero or negative size means the screen laid out no start button.
        if (area.width() <= 0 || area.height() <= 0) return "no start button on screen";
        // For example, an area at (100, 400) sized 120 by 40 gives the middle (160, 420). That
        // point is converted from the contents view to root coordinates before the window tap.
        const platform::ui::Point middle{area.x() + area.width() / 2, area.y() + area.height() / 2};
        backend->headlessWindowing().mainWindow().tap(c.outlets()._viewContents->convertToRoot(middle));
        return "";
    }

    bool start() {
        std::string home = options.home;
        // With no home option, a temporary home owned by Impl is made. An empty path means it
        // could not be made, and run then journals "no app home".
        if (home.empty()) {
            temporaryHome = std::make_unique<platform::headless::TemporaryHome>();
            home = temporaryHome->path();
            if (home.empty()) return false;
        }
        platform::headless::HeadlessBackend::Options o;
        o.home = home;
        o.bundle = options.config.bundleDir;
        // Virtual time unless pages are fetched, since fetched pages answer in real time.
        o.virtualTime = !options.fetchPages;
        backend = std::make_unique<RunnerBackend>(o, journal);
        // The backend is installed globally before MyWebAppDelegate is constructed below.
        platform::setBackend(backend.get());
        backend->headlessWindowing().setScreenBounds(options.screen);
        backend->headlessWindowing().setWebViewsFetch(options.fetchPages);
        journal.setPoll([this] { poll(); });
        // Only lines that isShellLine accepts are journaled. The previous sink is kept so that
        // stop can restore it.
        previousSink = platform::setLogSink([this](std::string_view line) {
            if (isShellLine(line)) journal.emit("log " + escapeText(std::string(line)), onMainThread());
        });
        delegate = std::make_unique<MyWebAppDelegate>(options.config);
        return true;
    }

    void stop() {
        // Nothing to undo when start never made a backend.
        if (!backend) return;
        // A download loop still waiting for the start button (a run that
        // stopped on a failed step) would hold the drain for ever.
        if (delegate) {
            if (auto waiting = delegate->viewController()->semaphore()) waiting->signal();
        }
        // Queued work is drained while the delegate still exists, and only then is the delegate
        // released.
        backend->queues().drain();
        delegate.reset();
        // The players go after the controller that listens to them and
        // before the backend whose main loop they report to.
        RK::SoundCache::destroyShared();
        platform::setLogSink(previousSink);
        journal.setPoll({});
        backend.reset();
    }

    // In real time the wait goes in short slices, so what changes meanwhile
    // on other threads (the download gauge) is reported as it happens.
    void waitFor(std::chrono::milliseconds duration) {
        if (!options.fetchPages) {
            backend->mainLoop().runFor(duration);
            return;
        }
        // For example, a 50 ms wait runs slices of 20, 20 and about 10 ms, with a poll after each.
        // The loop ends once the steady clock passes the end.
        constexpr std::chrono::milliseconds kSlice{20};
        const auto end = std::chrono::steady_clock::now() + duration;
        for (auto left = duration; left.count() > 0;
             left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now())) {
            backend->mainLoop().runFor(std::min(left, kSlice));
            poll();
        }
    }

    // One millisecond of the main loop lets work posted by the last step run before the next step,
    // a poll or a screenshot.
    void settle() { backend->mainLoop().runFor(std::chrono::milliseconds(1)); }

    // An empty answer when the step ran; otherwise what went wrong.
    std::string runStep(const Step& step) {
        switch (step.kind) {
            case StepKind::Launch: return launch();
            case StepKind::BecomeActive: return whenLaunched([&] { delegate->applicationDidBecomeActive(); });
            case StepKind::ResignActive: return whenLaunched([&] { delegate->applicationWillResignActive(); });
            case StepKind::GameScreen:
                return whenLaunched([&] {
                    markScripts();
                    delegate->viewController()->webviewInit(step.text);
                });
            case StepKind::Navigate: return navigate(step);
            case StepKind::FinishLoad: return finishLoad();
            case StepKind::FailLoad: return failLoad(step);
            case StepKind::Tap:
                return whenLaunched([&] { backend->headlessWindowing().mainWindow().tap({step.x, step.y}); });
            case StepKind::AlertTap: return alertTap(step);
            // A wait never fails, so it always answers with an empty string.
            case StepKind::Wait: waitFor(std::chrono::milliseconds(step.number)); return "";
            case StepKind::Set: return setSetting(step);
            case StepKind::Print: return printSetting(step);
            case StepKind::Screenshot: return screenshot(step);
            case StepKind::Await: return await(step);
            case StepKind::TapStart: return tapStart();
            case StepKind::AwaitScript: return awaitScript(step);
        }
        // Reached only for a value outside the enumeration, since every listed kind returns above.
        return "unknown step";
    }

    std::string launch() {
        // A loaded view marks a launched application, so a second launch is refused rather than
        // run again.
        if (delegate->viewController()->isViewLoaded()) return "already launched";
        delegate->didFinishLaunching();
        return "";
    }

    // The steps that need a launched application.
    template <typename Action>
    std::string whenLaunched(Action action) {
        if (!delegate->viewController()->isViewLoaded()) return "launch first";
        action();
        return "";
    }

    // A link when the step has no body, else a form post of it.
    std::string navigate(const Step& step) {
        auto* w = web();
        if (!w) return "no web view (launch first)";
        // The mark is taken before navigating, so "await-script" looks only at scripts sent since
        // this navigation.
        markScripts();
        platform::UrlRequest request = platform::UrlRequest::get(step.text);
        auto type = platform::NavigationType::LinkClicked;
        if (!step.extra.empty()) {
            request.method = "POST";
            request.body = step.extra;
            type = platform::NavigationType::FormSubmitted;
        }
        w->navigate(request, type);
        return "";
    }

    // A fetched page finishes by itself (in real time); a scripted one now.
    std::string finishLoad() {
        auto* w = web();
        if (!w || !w->isLoading()) return "no page is loading";
        if (options.fetchPages) {
            // A fetched page is not finished here; the step only waits up to 30 real seconds for
            // it to finish by itself.
            backend->mainLoop().runUntil([w] { return !w->isLoading(); }, std::chrono::seconds(30));
            return w->isLoading() ? "the page did not finish in 30 s" : "";
        }
        w->finishLoad();
        return "";
    }

    std::string failLoad(const Step& step) {
        auto* w = web();
        if (!w || !w->isLoading()) return "no page is loading";
        // The error code is narrowed from long long to int.
        w->failLoad(static_cast<int>(step.number));
        return "";
    }

    std::string alertTap(const Step& step) {
        auto shown = backend->headlessWindowing().visibleAlerts();
        if (shown.empty()) return "no alert on screen";
        // The frontmost alert is taken as the last visible one. An index it has no button for is
        // reported, not ignored.
        if (!shown.back()->tapButton(static_cast<int>(step.number))) return "the alert has no such button";
        return "";
    }

    // A number when the whole value reads as a finite one, else text.
    std::string setSetting(const Step& step) {
        char* end = nullptr;
        double number = std::strtod(step.extra.c_str(), &end);
        auto& prefs = backend->preferences();
        // The value is a number only when strtod consumed all of it and the result is finite. "12"
        // is stored as 12.0, while "12px" (parsing stops at p), an empty value and "inf" are
        // stored as text.
        if (end && *end == '\0' && !step.extra.empty() && std::isfinite(number)) {
            prefs.setObject(step.text, number);
        } else {
            prefs.setString(step.text, step.extra);
        }
        // Each write is flushed at once, so a later print or run sees it.
        prefs.flush();
        return "";
    }

    std::string printSetting(const Step& step) {
        auto value = backend->preferences().objectForKey(step.text);
        journal.emit("print " + escapeText(step.text) + " " + (value ? formatValue(*value) : "(absent)"), true);
        return "";
    }

    std::string screenshot(const Step& step) {
        // Settled first, so pending drawing work is in the image.
        settle();
        if (!backend->headlessWindowing().writeScreenshot(step.text)) return "could not write " + step.text;
        journal.emit("screenshot " + escapeText(step.text), true);
        return "";
    }
};

ScenarioRunner::ScenarioRunner(RunnerOptions options, std::ostream& out)
    : impl_(std::make_unique<Impl>(std::move(options), out)) {}

// Destroying the runner always runs the teardown, even after a failed run.
ScenarioRunner::~ScenarioRunner() { impl_->stop(); }

int ScenarioRunner::run(const std::vector<Step>& steps) {
    // The backend is started only on the first run; later runs reuse the same backend and
    // delegate.
    if (!impl_->backend && !impl_->start()) {
        impl_->journal.emit("error line 0: no app home", false);
        return 1;
    }
    for (const auto& step : steps) {
        std::string problem = impl_->runStep(step);
        if (!problem.empty() && step.optional) {
            impl_->journal.emit("missed line " + std::to_string(step.line) + ": " + escapeText(problem), true);
        } else if (!problem.empty()) {
            impl_->journal.emit("error line " + std::to_string(step.line) + ": " + escapeText(problem), true);
            return 1;
        }
        // Runs after every step that succeeded or was missed; a failed step has already returned.
        impl_->settle();
        impl_->poll();
    }
    return 0;
}

}  // namespace app::headless
