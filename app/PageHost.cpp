// The game screen: layout, page loads, the page spinner, the user agent
// and the files written into Documents.
#include "app/PageHost.h"

#include "app/AtomicWrite.h"
#include "app/DeviceName.h"
#include "app/PageLayout.h"
#include "app/Services.h"
#include "app/SettingsKeys.h"
#include "app/UserAgent.h"
#include "app/bridge/Callbacks.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/ui/Windowing.h"

namespace app {

using platform::ui::Rect;

// Every reference belongs to the controller, which keeps these parts alive for as long as this
// host.
PageHost::PageHost(const Outlets& outlets, const AppConfig& config, FooterBar& footer, AvatarHost& avatar,
                   Alerts& alerts, Hooks hooks)
    : outlets_(outlets), config_(config), footer_(footer), avatar_(avatar), alerts_(alerts), hooks_(std::move(hooks)) {}

void PageHost::webviewInit(const std::string& url) {
    // The root-view hook is called first, with its result discarded, and the loading screen is
    // dropped before any outlet is changed.
    hooks_.rootView();
    hooks_.dropLoadingScreen();

    // The title items are hidden, and the game-screen views and footer buttons are shown, with the
    // buttons accepting taps again.
    if (outlets_._btnTitleHikitsugi) outlets_._btnTitleHikitsugi->setHidden(true);
    if (outlets_._imageTitle) outlets_._imageTitle->setHidden(true);
    for (platform::ui::View* v : {static_cast<platform::ui::View*>(outlets_._viewFade.get()),
                                  static_cast<platform::ui::View*>(outlets_._imageWebviewBack.get()),
                                  static_cast<platform::ui::View*>(outlets_._webView.get()),
                                  static_cast<platform::ui::View*>(outlets_._imageFooter.get())}) {
        if (v) v->setHidden(false);
    }
    for (auto* button : outlets_.footerButtons()) {
        if (!button) continue;
        button->setHidden(false);
        button->setUserInteractionEnabled(true);
    }

    // The base URL, the session id and the footer state are cleared, so nothing from the previous
    // page carries over into the new screen.
    _con_url.clear();
    _session_id.clear();
    footer_.reset();

    layoutGameScreen();

    // An empty URL loads home (the base URL plus "/"); otherwise the given URL is loaded.
    if (url.empty()) {
        setHome();
    } else {
        viewNextUrl(url);
    }
}

void PageHost::layoutGameScreen() {
    Rect screen = services::windowing().mainScreenBounds();
    PageLayout layout = computePageLayout(screen.width(), screen.height());
    // The footer and its buttons are resized only when the layout asks for it; the page frame is
    // always applied.
    if (layout.resizeFooter) {
        if (outlets_._imageFooter) outlets_._imageFooter->sizeBy({layout.footerWidth, layout.footerHeight});
        for (auto* button : outlets_.footerButtons()) {
            if (button) button->sizeBy({layout.buttonSize, layout.buttonSize});
        }
    }
    Rect page(layout.page.x, layout.page.y, layout.page.width, layout.page.height);
    if (outlets_._webView) {
        outlets_._webView->setFrame(page);
        outlets_._webView->setOpaque(false);
        outlets_._webView->setBackgroundColor(platform::ui::Color::clear());
    }

    // This uses the root-view hook's result without a null check.
    avatar_.replaceView(page, *hooks_.rootView());

    // The footer sits right under the page. For example, a page at y 20 with a web view 400 high
    // puts footerTop at 420; without a web view the page height is used instead.
    double footerTop = page.y() + (outlets_._webView ? outlets_._webView->frame().height() : page.height());
    if (outlets_._imageFooter) outlets_._imageFooter->moveBy({outlets_._imageFooter->frame().x(), footerTop});
    for (auto* button : outlets_.footerButtons()) {
        if (button) button->moveBy({button->frame().x(), footerTop});
    }
}

std::string PageHost::setConUrl() {
    // _con_url keeps the base URL without the trailing slash, while the caller gets it with the
    // slash.
    _con_url = config_.appBaseUrl();
    return _con_url + "/";
}

void PageHost::setHome() { viewNextUrl(setConUrl()); }

void PageHost::viewNextUrl(const std::string& url) {
    if (!outlets_._webView) return;
    // The user agent is set again before every load, so each request carries the current fields.
    outlets_._webView->setUserAgent(userAgentString());
    outlets_._webView->loadRequest(platform::UrlRequest::get(url));
}

void PageHost::goTitleHikitsugi() {
    if (!outlets_._webView) return;
    // A non-empty URL, so webviewInit loads this page rather than home, after the same screen
    // reset.
    webviewInit(config_.appBaseUrl() + "/index.php?new_change_flg=1");
}

void PageHost::javascript_webviewBack() {
    // Going back happens only while the web view accepts taps (it is re-enabled when a load
    // finishes) and has history to return to.
    if (!outlets_._webView || !outlets_._webView->isUserInteractionEnabled() || !outlets_._webView->canGoBack()) return;
    outlets_._webView->goBack();
}

void PageHost::setWebviewUserInteractionEnabled(bool enabled) {
    // The web view and the footer buttons are switched together, so the footer cannot act while
    // the page is blocked.
    if (outlets_._webView) outlets_._webView->setUserInteractionEnabled(enabled);
    for (auto* button : outlets_.footerButtons()) {
        if (button) button->setUserInteractionEnabled(enabled);
    }
}

std::string PageHost::userAgentString() const {
    auto& device = services::backend().device();
    UserAgentFields fields;
    fields.bundleName = config_.bundleName;
    fields.bundleVersion = config_.bundleVersion;
    fields.hardwareModel = app::platform(device);
    fields.systemName = device.systemName();
    fields.systemVersion = device.systemVersion();
    // A missing stored UUID is enciphered as an empty string; the installation identifier goes
    // through the same hook.
    fields.encipheredUuid = hooks_.encipheredField(services::prefs().stringForKey(kKeyUuid).value_or(""));
    fields.encipheredInstallId = hooks_.encipheredField(hooks_.installationIdentifier());
    return formatUserAgent(fields);
}

namespace {

// Only plain file names: the files land in Documents and nowhere else.
bool isPlainFileName(const std::string& name) {
    // For example, "save.dat" passes, while "", "..", "a/b" and any name holding a NUL byte are
    // refused.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

}  // namespace

bool PageHost::dataToFile(const std::string& fileName, const std::vector<std::uint8_t>& data) {
    if (!isPlainFileName(fileName)) {
        platform::log("controller: refusing to write \"%s\" outside Documents", fileName.c_str());
        return false;
    }
    std::string path = services::dirs().documents() + "/" + fileName;
    // The bytes are copied into a string because the atomic writer takes a string.
    std::string bytes(data.begin(), data.end());
    bool ok = writeFileAtomically(path, bytes);
    if (!ok) platform::log("controller: could not write %s", path.c_str());
    return ok;
}

void PageHost::stringToFile(const std::string& fileName, const std::string& text) {
    // The text's bytes are written unchanged, and the write's result is dropped.
    dataToFile(fileName, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// ---- page-load delegate calls ---------------------------------------------

void PageHost::webViewDidStartLoad() {
    // The page spinner and the system network indicator are both shown while the page loads.
    if (outlets_._activityIndicator) {
        outlets_._activityIndicator->setHidden(false);
        outlets_._activityIndicator->startAnimating();
    }
    services::system().setNetworkActivityIndicatorVisible(true);
}

void PageHost::webViewDidFinishLoad() {
    // The avatar is told first; then the spinner is stopped and taps are re-enabled before the
    // page is asked for its session id.
    avatar_.pageDidFinishLoad();
    if (outlets_._activityIndicator) {
        outlets_._activityIndicator->setHidden(true);
        outlets_._activityIndicator->stopAnimating();
    }
    services::system().setNetworkActivityIndicatorVisible(false);
    setWebviewUserInteractionEnabled(true);
    // The answer is stored in _session_id through lifeline_'s guard rather than by a bare capture
    // of this.
    hooks_.evaluateScript(script::kGetSessionId,
                          lifeline_.guard<const std::string&>([this](const std::string& answer) { _session_id = answer; }));
}

void PageHost::webViewDidFailLoad(const platform::WebError& error) {
    if (outlets_._activityIndicator) {
        outlets_._activityIndicator->setHidden(true);
        outlets_._activityIndicator->stopAnimating();
    }
    // A cancelled or interrupted load only stops the spinner; any other error shows the
    // load-failed alert.
    if (error.code == platform::WebError::kCancelled || error.code == platform::WebError::kFrameLoadInterrupted) return;
    alerts_.showAlert(kAlertLoadFailed);
}

}  // namespace app
