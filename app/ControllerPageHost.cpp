// The page host's hooks into the controller, and the controller's page-host
// entry points (PageHost holds the game screen's page).
#include "app/MyWebViewController.h"
#include "app/UserAgent.h"

namespace app {

// The page host reaches the controller only through these lambdas: the root view comes through
// view(), so asking for it builds the view on first use.
PageHost::Hooks MyWebViewController::pageHostHooks() {
    PageHost::Hooks hooks;
    hooks.rootView = [this] { return view(); };
    // The page host drops the loading screen through the download part, which owns it.
    hooks.dropLoadingScreen = [this] { downloadFlow_->closeLoadingScreen(); };
    hooks.evaluateScript = [this](const std::string& script, platform::WebView::ScriptAnswer answer) {
        evaluateScript(script, std::move(answer));
    };
    hooks.encipheredField = [this](const std::string& source) { return encipheredField(source); };
    hooks.installationIdentifier = [this] { return installationIdentifier(); };
    return hooks;
}

// The title and download flows call this with an empty URL through their openPageHost hooks.
void MyWebViewController::webviewInit(const std::string& url) { pageHost_.webviewInit(url); }
std::string MyWebViewController::setConUrl() { return pageHost_.setConUrl(); }
void MyWebViewController::setHome() { pageHost_.setHome(); }
void MyWebViewController::viewNextUrl(const std::string& url) { pageHost_.viewNextUrl(url); }
void MyWebViewController::startLoading() { pageHost_.startLoading(); }
void MyWebViewController::endLoading() { pageHost_.endLoading(); }
void MyWebViewController::setWebviewUserInteractionEnabled(bool enabled) {
    pageHost_.setWebviewUserInteractionEnabled(enabled);
}
std::string MyWebViewController::userAgentString() const { return pageHost_.userAgentString(); }
// Forwards to the free function of the same name in the app namespace.
std::string MyWebViewController::createUUID() { return app::createUUID(); }
bool MyWebViewController::dataToFile(const std::string& fileName, const std::vector<std::uint8_t>& data) {
    return pageHost_.dataToFile(fileName, data);
}
void MyWebViewController::stringToFile(const std::string& fileName, const std::string& text) {
    pageHost_.stringToFile(fileName, text);
}

// The web view argument is dropped: these callbacks go to the one page host.
void MyWebViewController::webViewDidStartLoad(platform::WebView&) { pageHost_.webViewDidStartLoad(); }
void MyWebViewController::webViewDidFinishLoad(platform::WebView&) { pageHost_.webViewDidFinishLoad(); }
void MyWebViewController::webViewDidFailLoad(platform::WebView&, const platform::WebError& error) {
    pageHost_.webViewDidFailLoad(error);
}

}  // namespace app
