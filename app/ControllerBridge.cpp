// Every navigation the page starts passes here first: native actions by
// scheme, hand-overs to the desktop, the purchase capture and the three
// markers of ordinary page URLs.
#include <filesystem>
#include <system_error>

#include "app/MyWebViewController.h"
#include "app/Services.h"
#include "app/SettingsKeys.h"
#include "app/bridge/Markers.h"
#include "app/bridge/Origin.h"
#include "app/bridge/SchemeTable.h"
#include "app/bridge/Url.h"
#include "platform/Log.h"
#include "platform/SystemVersion.h"

namespace app {

namespace {

// The record deleted from the caches directory when a page URL carries the save-data reset marker;
// a missing file only sets the ignored error code.
constexpr const char* kLocalDownloadRecord = "localDownloadData.txt";

// The page that asks for a navigation: a frame's own document (or the
// address that redirected), else the page now shown.
std::string askingDocument(const MyWebViewController& controller, const platform::UrlRequest& request) {
    // A frame's own document is judged in preference to the top page; with no frame URL the shown
    // page is used, and with no web view the empty string.
    if (!request.frameUrl.empty()) return request.frameUrl;
    return controller.outlets()._webView ? controller.outlets()._webView->mainDocumentUrl() : "";
}

// The trust set is built on each call from the app's base URL, the configured page hosts split
// into a list and the bundle directory, and isTrustedDocument decides whether the document belongs
// to it.
bool trustsDocument(const MyWebViewController& controller, const std::string& document) {
    const AppConfig& config = controller.config();
    PageTrust trust{config.appBaseUrl(), splitHostList(config.pageHosts), services::dirs().bundle()};
    return isTrustedDocument(document, trust);
}

// Whether the page that asks for this navigation may use native actions.
bool requestIsTrusted(const MyWebViewController& controller, const platform::UrlRequest& request) {
    // Without a web view there is no page to judge, so no request is trusted.
    if (!controller.outlets()._webView) return false;
    // Nothing shown yet and no frame asking: only the client itself navigates.
    if (request.frameUrl.empty() && controller.outlets()._webView->mainDocumentUrl().empty()) return true;
    // Otherwise the verdict rests on the document that askingDocument picks for this request.
    return trustsDocument(controller, askingDocument(controller, request));
}

}  // namespace

// An empty request has no frame URL, so this judges the page now shown, and answers true while
// nothing is shown yet.
bool MyWebViewController::pageIsTrusted() const { return requestIsTrusted(*this, platform::UrlRequest{}); }

// Returns whether the web view may load the request. An URL that does not parse counts as
// Ordinary. Native-action schemes from an untrusted page are refused here and logged in printable
// form; everything else goes to dispatchBridge.
bool MyWebViewController::webViewShouldStartLoad(platform::WebView&, const platform::UrlRequest& request,
                                                 platform::NavigationType) {
    auto url = parseUrl(request.url);
    SchemeKind kind = url ? classifyScheme(url->scheme) : SchemeKind::Ordinary;
    if (isNativeAction(kind) && !requestIsTrusted(*this, request)) {
        platform::log("bridge: refused %s from a page of another host (%s)", printableUrl(request.url).c_str(),
                      printableUrl(askingDocument(*this, request)).c_str());
        return false;
    }
    // The kind travels as an int and dispatchBridge casts it back.
    return dispatchBridge(request, static_cast<int>(kind));
}

// Each native scheme is handled and returns false, so the web view never loads it; only Ordinary
// reaches the markers below. On the webViewShouldStartLoad path a non-Ordinary kind comes from a
// parsed URL, so url is set in those cases.
bool MyWebViewController::dispatchBridge(const platform::UrlRequest& request, int kindValue) {
    auto kind = static_cast<SchemeKind>(kindValue);
    auto url = parseUrl(request.url);
    auto query = url ? queryAsDictionary(url->query) : std::nullopt;
    switch (kind) {
        case SchemeKind::Avatar:
            // The URL host names the avatar action and the query holds its arguments; before the
            // avatar view exists the request is only logged.
            if (!avatarHost_.glView()) {
                platform::log("bridge: %s before the avatar view exists", request.url.c_str());
            } else if (!avatarActionTable().invoke(*avatarHost_.glView(), url->host, query)) {
                platform::log("bridge: unknown avatar action %s",
                              ActionTable<AvatarView>::actionName(url->host, query.has_value()).c_str());
            }
            return false;
        // This kind is swallowed: not loaded and nothing else done.
        case SchemeKind::Tapjoy:
            return false;
        case SchemeKind::Controller: {
            std::string missing;
            // call gives Unknown when the host names no action and MissingKey when a required
            // query key is absent, writing that key to missing; both outcomes are only logged.
            auto outcome = controllerActionTable().call(*this, url->host, query, &missing);
            std::string name = ActionTable<MyWebViewController>::actionName(url->host, query.has_value());
            if (outcome == ActionTable<MyWebViewController>::Outcome::Unknown) {
                platform::log("bridge: unknown action %s", name.c_str());
            } else if (outcome == ActionTable<MyWebViewController>::Outcome::MissingKey) {
                platform::log("bridge: %s without \"%s\" ignored", name.c_str(), missing.c_str());
            }
            return false;
        }
        case SchemeKind::Top:
            // Clearing the fade flag lets the restarted title flow claim the logo fade again.
            fades_.setFadeStart(false);
            restartTitleFlow();
            return false;
        case SchemeKind::Payment:
            capturePayment(request);
            return false;
        case SchemeKind::OpenOutside:
            openOutside(request.url);
            return false;
        case SchemeKind::Browser:
            openOutside(request.url.substr(url->scheme.size() + 1));
            return false;
        case SchemeKind::Ordinary:
            break;
    }
    // Ordinary requests reach here unchecked, so trust is tested now; an untrusted page still
    // loads but its markers are ignored.
    if (!requestIsTrusted(*this, request)) return true;  // a page of another host: no marker has an effect
    bool load = ordinaryNavigation(request);
    // The user agent is rebuilt for each load that goes ahead.
    if (load && outlets_._webView) outlets_._webView->setUserAgent(userAgentString());
    return load;
}

// Keeps the purchase URL without its "P" parameter, keeps the form body only when it is UTF-8
// text, then starts the purchase if a product parameter exists. Returns false only for an URL
// without a query.
bool MyWebViewController::capturePayment(const platform::UrlRequest& request) {
    auto url = parseUrl(request.url);
    if (!url || !url->query) {
        platform::log("bridge: purchase request without a query ignored");
        return false;
    }
    Query map = queryAsDictionary(std::string_view(*url->query));
    map.erase("P");
    auto& prefs = services::prefs();
    prefs.setString(kKeyPaymentUrl, url->scheme + "://" + url->host + decodedPath(*url) + "?" + dictionaryAsQuery(map));
    if (!request.body.empty() && isValidUtf8(request.body)) {
        prefs.setString(kKeyPaymentPrm, request.body);
    } else {
        if (!request.body.empty()) platform::log("bridge: purchase form body is not UTF-8 text; not kept");
        // An empty or non-UTF-8 body removes the body kept earlier, so an older one is never
        // paired with this URL.
        prefs.removeObjectForKey(kKeyPaymentPrm);
    }
    prefs.flush();
    auto product = map.find("product");
    if (product != map.end()) {
        callPayment(product->second);
        pageHost_.setRequestAction(request);
    }
    return true;
}

// The three markers are checked in order and more than one can act on one URL; the result says
// whether the web view loads it.
bool MyWebViewController::ordinaryNavigation(const platform::UrlRequest& request) {
    const std::string& text = request.url;
    auto& prefs = services::prefs();

    if (text.find(kMarkerSavedataReset) != std::string::npos) {
        std::error_code ignored;
        std::filesystem::remove(services::dirs().caches() + "/" + kLocalDownloadRecord, ignored);
        prefs.setFloat(kKeyDlResetFlg, 1.0f);
        prefs.flush();
    }

    if (auto dlcv = findMarker(text, kMarkerSavedataDlcv)) {
        int current = static_cast<int>(prefs.integerForKey(kKeyVoiceDlKey));
        int number = voiceDataNumber(*dlcv);
        int merged = mergeVoiceKey(current, number);
        // The merged key is stored only for voice data numbers 1 to 7; any other number leaves the
        // stored key as it was.
        if (number >= 1 && number <= 7) {
            prefs.setFloat(kKeyVoiceDlKey, static_cast<float>(merged));
            prefs.flush();
        }
        // An ampersand right after the marker value turns the navigation into a download: the fade
        // flag is set so the logo is skipped, the title flow restarts and the page is not loaded.
        if (dlcv->followedByAmp) {
            downloadFlow_->setDlState(1);
            fades_.setFadeStart(true);
            restartTitleFlow();
            return false;
        }
    }

    if (text.find(kMarkerSpAurl) == std::string::npos) return true;
    return openBrowserMarker(text);
}

// Always returns true, so the page carrying the marker still loads; the tracker events are sent
// before the target is even decoded.
bool MyWebViewController::openBrowserMarker(const std::string& text) {
    services::trackers().call(platform::TrackerKind::InstallAttribution, "sendEvent", {"31101"});
    if (_advertiser) services::trackers().call(platform::TrackerKind::AdConversion, "sendLtv", {"0"});

    auto marker = findMarker(text, kMarkerSpAurl);
    auto target = percentDecodeUtf8(marker->raw);
    if (!target) {
        platform::log("bridge: sp_aurl value does not decode; nothing opened");
        return true;
    }
    auto uuid = services::prefs().stringForKey(kKeyUuid);
    if (uuid && !uuid->empty()) {
        std::string id = encipheredField(*uuid);
        // The enciphered UUID is appended only when both the stored UUID and its enciphered form
        // are non-empty.
        if (!id.empty()) *target = appendIdParameter(*target, id);
    }
    int major = platform::currentSystemMajorVersion();
    // On system major version 4 or lower nothing is opened; version 6 and above also logs the
    // tutorial event.
    if (major <= 4) return true;
    openOutside(*target);
    if (major >= 6) services::trackers().call(platform::TrackerKind::AppEvents, "logTutorialCompletion");
    return true;
}

void MyWebViewController::openOutside(const std::string& url) {
    // A NUL or a line break, raw or escaped, can cut or extend the URL
    // in the handler that receives it: such an URL never leaves the client.
    // Mail links are the one exception for escaped line breaks, which are
    // how a multi-line body is written in them.
    auto parts = parseUrl(url);
    // Only mailto may carry escaped line breaks; raw control characters are refused for every
    // scheme.
    bool mail = parts && parts->scheme == "mailto";
    auto lineBreaks = mail ? EscapedLineBreaks::Allowed : EscapedLineBreaks::Refused;
    if (hasControlCharacters(url, lineBreaks)) {
        platform::log("bridge: not opening an URL with control characters: %s", printableUrl(url).c_str());
        return;
    }
    if (!mayOpenOutside(url)) {
        platform::log("bridge: not opening %s outside (only http, https, mailto, tel, sms, line)", url.c_str());
        return;
    }
    // A refusal by the system is logged and not retried.
    if (!services::system().openUrl(url)) platform::log("bridge: nothing opened %s", url.c_str());
}

// Without a web view the script is dropped and the answer callback is never invoked.
void MyWebViewController::evaluateScript(const std::string& script, platform::WebView::ScriptAnswer answer) {
    if (!outlets_._webView) return;
    outlets_._webView->evaluateScript(script, std::move(answer));
}

}  // namespace app
