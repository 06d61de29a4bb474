/*
 * A fake web view that records the requests it sends and the scripts it is given, yet fetches
 * pages over real HTTP. A main-frame load goes from beginLoad to startFetch, which sends on a
 * background queue and posts the response back to the main loop. There, completeLoad either
 * follows a redirect, asking the delegate about each hop, or ends the load, updates the history
 * and notifies the delegate. generation_ numbers the loads: starting, cancelling or failing a load
 * bumps it, and any response carrying an older number is dropped.
 */
#include "platform/headless/HeadlessWebView.h"

#include <algorithm>
#include <cctype>

#include "platform/Log.h"

namespace platform::headless {

namespace {

// 8 << 20 is 8,388,608 bytes.
constexpr std::size_t kBodyLimit = 8u << 20;  // a page larger than this is cut, not buffered whole
constexpr int kTimeoutSeconds = 30;

// An ASCII case-insensitive compare, so "user-agent" matches "User-Agent". A length mismatch fails
// at once.
bool sameHeaderName(const std::string& a, const char* b) {
    std::size_t n = std::char_traits<char>::length(b);
    if (a.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

// Redirects are not followed by the session: each hop is a navigation the
// delegate decides on, as in a browser.
UrlSessionRequest sessionRequest(const UrlRequest& request, const std::string& userAgent) {
    UrlSessionRequest out;
    out.url = request.url;
    out.method = request.method;
    out.body = request.body;
    out.headers = request.headers;
    out.userAgent = userAgent;  // the view's own user agent wins over a header
    out.timeoutSeconds = kTimeoutSeconds;
    out.bodyLimit = kBodyLimit;
    out.followRedirects = false;
    return out;
}

UrlRequest withUserAgent(UrlRequest request, const std::string& userAgent) {
    auto& hs = request.headers;
    // Every User-Agent header, in any letter case, is removed before the view's own is appended.
    // The recorded request therefore carries exactly one, even when userAgent_ is empty.
    hs.erase(std::remove_if(hs.begin(), hs.end(), [](const auto& h) { return sameHeaderName(h.first, "User-Agent"); }),
             hs.end());
    hs.emplace_back("User-Agent", userAgent);
    return request;
}

}  // namespace

int webErrorCodeForCurl(int curlCode) {
    // Codes not listed here become kUnknown.
    switch (curlCode) {
        case UrlError::kOk: return 0;
        case UrlError::kCannotResolveHost:
        case UrlError::kCannotResolveProxy: return WebError::kCannotFindHost;
        case UrlError::kCannotConnect: return WebError::kCannotConnectToHost;
        case UrlError::kTimedOut: return WebError::kTimedOut;
        case UrlError::kUnsupportedProtocol:
        case UrlError::kUrlMalformed: return WebError::kUnsupportedUrl;
        case UrlError::kAbortedByCallback: return WebError::kCancelled;
        default: return WebError::kUnknown;
    }
}

HeadlessWebView::HeadlessWebView(ui::Rect frame, MainLoop& loop, Queues& queues,
                                 std::shared_ptr<UrlSession> session)
    : WebView(frame), loop_(loop), queues_(queues), session_(std::move(session)) {}

HeadlessWebView::~HeadlessWebView() = default;

void HeadlessWebView::loadRequest(const UrlRequest& request) {
    if (!loop_.isMainThread()) {
        // Refused before the delegate is asked, so nothing is recorded and no load state changes.
        log("WebView: refusing a load requested off the main thread: %s", request.url.c_str());
        return;
    }
    UrlRequest main = request;
    // Always marked main-frame, so the request is fetched rather than only recorded.
    main.mainFrame = true;
    navigate(main, NavigationType::Other);
}

bool HeadlessWebView::navigate(const UrlRequest& request, NavigationType type) {
    // When the delegate refuses, nothing is recorded and false is returned.
    if (delegate_ && !delegate_->webViewShouldStartLoad(*this, request, type)) return false;
    if (request.mainFrame) {
        beginLoad(request, false);
    } else {
        // A sub-frame request is only recorded: there is no fetch and no change to the load state.
        loaded_.push_back(withUserAgent(request, userAgent_));
    }
    return true;
}

void HeadlessWebView::cancelPending() {
    if (!loading_) return;
    loading_ = false;
    // The bump makes a response still in flight fail the generation check when it arrives.
    ++generation_;
    WebError e{WebError::kCancelled, "cancelled", pending_.url};
    if (delegate_) delegate_->webViewDidFailLoad(*this, e);
}

void HeadlessWebView::beginLoad(const UrlRequest& request, bool goingBack) {
    // A load already in progress reports kCancelled to the delegate before the new one starts.
    cancelPending();
    loading_ = true;
    pendingIsBack_ = goingBack;
    pending_ = withUserAgent(request, userAgent_);
    std::uint64_t generation = ++generation_;
    loaded_.push_back(pending_);
    if (delegate_) delegate_->webViewDidStartLoad(*this);
    // webViewDidStartLoad may stop this load or start another one. The check keeps a superseded
    // load from fetching. With fetching off, the load stays pending.
    if (!fetches_ || !loading_ || generation != generation_) return;  // manual mode, or the delegate moved on
    // The redirect count is reset once per load, not once per hop.
    redirects_ = 0;
    startFetch(generation);
}

void HeadlessWebView::startFetch(std::uint64_t generation) {
    if (!session_) {
        log("WebView: no URL session; cannot fetch %s", pending_.url.c_str());
        // The failure reaches the delegate like any other failed load.
        failLoad(WebError::kUnknown, "no URL session");
        return;
    }
    // The view is held weakly so queued work does not keep it alive. The cast below assumes the
    // View behind this pointer is this HeadlessWebView.
    std::weak_ptr<View> weak = weak_from_this();
    MainLoop* loop = &loop_;
    // The task holds the session, so it outlives a view that goes first.
    std::shared_ptr<UrlSession> session = session_;
    UrlSessionRequest request = sessionRequest(pending_, userAgent_);
    // Only send runs off the main thread. The view's state is touched only inside the task posted
    // back to the loop.
    queues_.async(Queues::Priority::Default, [weak, loop, session, request = std::move(request), generation] {
        UrlSessionResponse result = session->send(request);
        loop->post([weak, generation, result = std::move(result)] {
            auto view = std::static_pointer_cast<HeadlessWebView>(weak.lock());
            if (view && view->loading_ && view->generation_ == generation) view->completeLoad(result);
        });
    });
}

namespace {
// Other 3xx codes, such as 300 and 304, complete as ordinary responses.
bool isRedirect(long status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }
}  // namespace

void HeadlessWebView::followRedirect(const UrlSessionResponse& result) {
    // With kMaxRedirects at 10, the eleventh redirect makes redirects_ 11 and fails the load.
    if (++redirects_ > kMaxRedirects) {
        failLoad(WebError::kTooManyRedirects, "too many redirects");
        return;
    }
    UrlRequest next = pending_;
    next.url = result.redirectUrl;
    // The server that redirected asks for the next hop, not the page shown.
    next.frameUrl = pending_.url;
    // 303, and 301/302 after a POST, continue as a GET without the body.
    if (result.status == 303 || ((result.status == 301 || result.status == 302) && next.method == "POST")) {
        next.method = "GET";
        next.body.clear();
        auto& hs = next.headers;
        // The body has been dropped, so the header that describes it goes too.
        hs.erase(std::remove_if(hs.begin(), hs.end(),
                                [](const auto& h) { return sameHeaderName(h.first, "Content-Type"); }),
                 hs.end());
    }
    // Captured before the delegate runs, because the delegate may stop this load or start another.
    std::uint64_t generation = generation_;
    if (delegate_ && !delegate_->webViewShouldStartLoad(*this, next, NavigationType::Other)) {
        // A refused hop interrupts the load, as WebKit reports it.
        if (loading_ && generation == generation_) failLoad(WebError::kFrameLoadInterrupted, "frame load interrupted");
        return;
    }
    if (!loading_ || generation != generation_) return;  // the delegate started something else
    // The same generation is reused because the hop belongs to the same load, so its response
    // passes the check in the posted task.
    pending_ = withUserAgent(next, userAgent_);
    loaded_.push_back(pending_);
    startFetch(generation);
}

void HeadlessWebView::completeLoad(const UrlSessionResponse& result) {
    // A redirect is followed only when the transfer succeeded and a target is known. A 3xx without
    // a redirectUrl completes with that status.
    if (result.errorCode == UrlError::kOk && isRedirect(result.status) && !result.redirectUrl.empty()) {
        followRedirect(result);
        return;
    }
    loading_ = false;
    // Status and body are recorded before the error check, so they are kept even for a failed
    // transfer.
    lastStatus_ = int(result.status);
    lastBody_ = result.body;
    int code = webErrorCodeForCurl(result.errorCode);
    // Only transport errors count as failures. An HTTP 404 or 500 finishes normally, with its
    // status in lastStatusCode.
    if (code != 0) {
        log("WebView: load of %s failed: %s (%d)", pending_.url.c_str(), result.errorText.c_str(), code);
        WebError e{code, result.errorText, pending_.url};
        if (delegate_) delegate_->webViewDidFailLoad(*this, e);
        return;
    }
    documentUrl_ = result.finalUrl.empty() ? pending_.url : result.finalUrl;
    // Going back steps the index down and overwrites that entry with the URL actually reached.
    // Otherwise forward entries are cut off and the new URL is appended: with [A,B,C] at index 1,
    // loading D gives [A,B,D] at index 2, and from index -1 the first load gives index 0.
    if (pendingIsBack_ && historyIndex_ > 0) {
        --historyIndex_;
        history_[std::size_t(historyIndex_)] = documentUrl_;
    } else {
        history_.resize(std::size_t(historyIndex_ + 1));
        history_.push_back(documentUrl_);
        historyIndex_ = int(history_.size()) - 1;
    }
    if (delegate_) delegate_->webViewDidFinishLoad(*this);
}

bool HeadlessWebView::finishLoad() {
    if (!loading_) return false;
    // A synthetic 200 for the pending URL, passed through completeLoad so that the history and the
    // delegate calls match a real fetch.
    UrlSessionResponse ok;
    ok.status = 200;
    ok.finalUrl = pending_.url;
    completeLoad(ok);
    return true;
}

bool HeadlessWebView::failLoad(int code, const std::string& description) {
    if (!loading_) return false;
    loading_ = false;
    // The bump makes a fetch still in flight be ignored when its response arrives.
    ++generation_;
    WebError e{code, description, pending_.url};
    if (delegate_) delegate_->webViewDidFailLoad(*this, e);
    return true;
}

void HeadlessWebView::stopLoading() { cancelPending(); }

void HeadlessWebView::goBack() {
    if (!canGoBack()) return;
    // The earlier entry is reloaded as a plain GET, since the history keeps only URLs. The
    // delegate is asked here with BackForward, and beginLoad does not ask again.
    UrlRequest back = UrlRequest::get(history_[std::size_t(historyIndex_ - 1)]);
    if (delegate_ && !delegate_->webViewShouldStartLoad(*this, back, NavigationType::BackForward)) return;
    beginLoad(back, true);
}

void HeadlessWebView::evaluateScript(const std::string& script, ScriptAnswer answer) {
    // A real engine cannot run scripts from another thread; refusing here
    // makes such a call show up in tests instead of racing.
    if (!loop_.isMainThread()) {
        log("WebView: refusing script evaluated off the main thread: %s", script.c_str());
        return;
    }
    // The script is recorded even when no answer is wanted.
    scripts_.push_back(script);
    if (!answer) return;
    std::string value = answerer_ ? answerer_(script) : std::string();
    // The value is computed now but delivered through a post, so the answer never runs before
    // evaluateScript returns.
    loop_.post([answer = std::move(answer), value = std::move(value)] { answer(value); });
}

void HeadlessWebView::clearRecords() {
    // Only the records are cleared; the history and any pending load stay as they are.
    loaded_.clear();
    scripts_.clear();
}

}  // namespace platform::headless
