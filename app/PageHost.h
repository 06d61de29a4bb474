#pragma once
// The game screen's page: the web view's layout with the avatar and the
// footer, the loads and their spinner, the session the page reports, the
// checking box, the user agent and the files written into Documents.
// Main thread only, except startLoading/endLoading.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Alerts.h"
#include "app/AppConfig.h"
#include "app/AvatarHost.h"
#include "app/FooterBar.h"
#include "app/Lifeline.h"
#include "app/Outlets.h"
#include "platform/WebView.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace app {

class PageHost {
public:
    struct Hooks {
        // The root view, built with the interface description's views on the first call.
        std::function<std::shared_ptr<platform::ui::View>()> rootView;
        // The title's loading screen goes when the game screen comes.
        std::function<void()> dropLoadingScreen;
        // Evaluates a script in the page (no-op without a web view).
        std::function<void(const std::string& script, platform::WebView::ScriptAnswer answer)> evaluateScript;
        // The enciphered form of an identifier (empty when it cannot be made).
        std::function<std::string(const std::string& source)> encipheredField;
        std::function<std::string()> installationIdentifier;
    };

    PageHost(const Outlets& outlets, const AppConfig& config, FooterBar& footer, AvatarHost& avatar, Alerts& alerts,
             Hooks hooks);
    ~PageHost();
    PageHost(const PageHost&) = delete;
    PageHost& operator=(const PageHost&) = delete;

    // The game screen in place of the title, showing the URL or, if empty, the home page.
    void webviewInit(const std::string& url);
    std::string setConUrl();
    void setHome();
    void viewNextUrl(const std::string& url);
    // The account take-over page on a fresh game screen.
    void goTitleHikitsugi();
    void javascript_webviewBack();
    void setWebviewUserInteractionEnabled(bool enabled);
    std::string userAgentString() const;
    bool dataToFile(const std::string& fileName, const std::vector<std::uint8_t>& data);
    void stringToFile(const std::string& fileName, const std::string& text);

    void webViewDidStartLoad();
    void webViewDidFinishLoad();
    void webViewDidFailLoad(const platform::WebError& error);

    // The checking box over the content (viewDidLoad), hidden until asked for.
    void buildCheckingBox();
    // Safe from any thread while the part exists; the last call wins.
    void startLoading();
    void endLoading();

    const std::string& session_id() const { return _session_id; }
    const std::string& con_url() const { return _con_url; }
    // The page's purchase request, kept once the purchase is under way.
    const std::optional<platform::UrlRequest>& requestAction() const { return _requestAction; }
    void setRequestAction(platform::UrlRequest request) { _requestAction = std::move(request); }
    const std::shared_ptr<platform::ui::Label>& loadingLabel() const { return _loadingLabel; }
    const std::shared_ptr<platform::ui::ActivityIndicator>& loadingMark() const { return _loadingMark; }
    const std::shared_ptr<platform::ui::View>& loadingContainer() const { return _loadingContainer; }

private:
    void layoutGameScreen();
    void requestCheckingBox(bool wanted);
    void applyCheckingBox(bool wanted);

    const Outlets& outlets_;
    const AppConfig& config_;
    FooterBar& footer_;
    AvatarHost& avatar_;
    Alerts& alerts_;
    Hooks hooks_;
    Lifeline lifeline_;
    std::string _session_id;
    std::string _con_url;
    std::optional<platform::UrlRequest> _requestAction;
    std::shared_ptr<platform::ui::Label> _loadingLabel;
    std::shared_ptr<platform::ui::ActivityIndicator> _loadingMark;
    std::shared_ptr<platform::ui::View> _loadingContainer;
    // The checking box as last applied, and the main thread's own calls,
    // counted: a call from another thread that was posted before the main
    // thread's latest call is outdated when it comes due (see
    // PageHostCheckingBox.cpp).
    bool checkingWanted_ = false;
    std::uint64_t checkingCalls_ = 0;
    std::uint64_t checkingFence_ = 0;
};

}  // namespace app
