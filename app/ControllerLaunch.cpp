// Construction, view set-up, activation and the tracking services.
#include <chrono>

#include "app/MyWebViewController.h"
#include "app/Services.h"
#include "app/SettingsKeys.h"
#include "foundation/HttpClient.h"
#include "platform/Log.h"
#include "platform/SystemVersion.h"

namespace app {
namespace {

// Accepts exactly 16 ASCII digits: "0123456789012345" passes, while 15 digits or any letter fails.
bool isDeploymentKey(const std::string& key) {
    if (key.size() != 16) return false;
    for (char c : key) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

// The parts get hooks that call back into the controller. downloadFlow_ and titleFlow_ are built
// in the body, titleFlow_ second because it keeps a reference to downloadFlow_.
MyWebViewController::MyWebViewController(AppConfig config)
    : config_(std::move(config)),
      alerts_(Alerts::Hooks{[this](int tag) { answerAlert(tag); }}),
      avatarHost_(outlets_, AvatarHost::Hooks{[this](const std::string& script) { evaluateScript(script); },
                                              [this] { return config_.appBaseUrl(); },
                                              [this] { return userAgentString(); },
                                              config_.avatarShortTimeoutSeconds}),
      footer_(outlets_, FooterBar::Hooks{[this](const std::string& script) { evaluateScript(script); }}),
      fades_(outlets_, Fades::Hooks{[this](const std::string& script) { evaluateScript(script); }}),
      pageHost_(outlets_, config_, footer_, avatarHost_, alerts_, pageHostHooks()),
      audio_(outlets_, audioHooks()),
      optionView_(audio_, outlets_) {
    DownloadFlow::Hooks downloadHooks;
    downloadHooks.showDownloadFailed = [this] { showAlert(kAlertDownloadFailed); };
    downloadHooks.openPageHost = [this] { webviewInit(""); };
    downloadFlow_ = std::make_unique<DownloadFlow>(config_, outlets_, std::move(downloadHooks));

    TitleFlow::Hooks titleHooks;
    titleHooks.startLoading = [this] { startLoading(); };
    titleHooks.endLoading = [this] { endLoading(); };
    titleHooks.showVersionCheckFailed = [this] { showAlert(kAlertVersionCheckFailed); };
    titleHooks.showUpdateRequired = [this] { showAlert(kAlertUpdate); };
    titleHooks.openPageHost = [this] { webviewInit(""); };
    titleHooks.chooseTitleVoices = [this] { chooseTitleVoices(); };
    titleHooks.startLogoVoice = [this] { startLogoVoice(); };
    titleHooks.startTitleMusicAndVoice = [this] { startTitleMusicAndVoice(); };
    // The logo fade runs once per launch: the first caller claims it.
    titleHooks.claimLogoFade = [this] {
        // Returns true to the first caller while the flag is clear and false to every later one
        // until the flag is cleared again, as answerAlert and the Top scheme do.
        if (fades_.fadeStart()) return false;
        fades_.setFadeStart(true);
        return true;
    };
    titleFlow_ = std::make_unique<TitleFlow>(config_, outlets_, *downloadFlow_, std::move(titleHooks));
}

MyWebViewController::~MyWebViewController() {
    // The download run and its waiting loop are stopped (the waiting loop is
    // woken, the transfer in flight is aborted) and are over before anything
    // here goes; then the title part goes, which used the download part.
    downloadFlow_.reset();
    titleFlow_.reset();
    // What anyone posted to the main loop now finds the token gone.
    lifeline_.end();
    // The web view and root view lose their links back, so neither reaches a destroyed controller.
    if (outlets_._webView) outlets_._webView->setDelegate(nullptr);
    if (view_) view_->setViewController(nullptr);
}

// The first call builds the view and runs viewDidLoad; later calls return the same view.
std::shared_ptr<platform::ui::View> MyWebViewController::view() {
    if (!view_) {
        loadView();
        viewDidLoad();
    }
    return view_;
}

void MyWebViewController::viewDidLoad() {
    // Defaults are registered before any preference is read below.
    registerSettingsDefaults(services::prefs());
    // A malformed key is only logged; set-up carries on.
    if (!isDeploymentKey(config_.secretKey)) {
        platform::log("controller: the cipher key is not 16 digits; identifiers are sent empty");
    }

    // The download, voice, title and fade state start over on each view load.
    downloadFlow_->resetForLaunch();
    audio_.setVoiceListener(nullptr);
    titleFlow_->resetForLaunch();
    fades_.setFadeStart(false);

    resetChangeBGMVol();

    if (outlets_._imageTitle) {
        outlets_._imageTitle->setTag(kTagImageTitle);
        outlets_._imageTitle->setUserInteractionEnabled(true);
    }
    if (outlets_._viewContents) outlets_._viewContents->setTag(kTagViewContents);
    if (outlets_._webView) {
        outlets_._webView->setUserInteractionEnabled(true);
        outlets_._webView->setAutoresizingMask(63);
        outlets_._webView->setBounces(false);
    }
    if (outlets_._activityIndicator) outlets_._activityIndicator->setAutoresizingMask(45);

    audio_.joinAudioSession();

    pageHost_.buildCheckingBox();
    observePaymentQueue();

    auto& prefs = services::prefs();
    auto uuid = prefs.objectForKey(kKeyUuid);
    // A UUID is created only when none is stored or the stored value is not a string, so it
    // survives later launches.
    if (!uuid || !std::holds_alternative<std::string>(*uuid)) {
        prefs.setString(kKeyUuid, createUUID());
        prefs.flush();
    }

    if (outlets_._activityIndicator) {
        outlets_._activityIndicator->setColor({0.01, 0.65, 0.96, 1.0});
        outlets_._activityIndicator->setHidden(true);
    }

    // Built afresh for each load too; this copy serves the page's own
    // requests and the HTTP client's.
    std::string userAgent = userAgentString();
    if (outlets_._webView) outlets_._webView->setUserAgent(userAgent);
    RK::HttpClient::shared().setDefaultUserAgent(userAgent);

    // The search list, the audio device and its volumes.
    initAudio();

    // This is the last step of set-up; answerAlert sets the state to 0 before restarting the title
    // flow.
    titleFlow_->setFarstViewInitState(1);
}

// On return to the foreground the loading screen is restored before the title flow and the avatar
// resume.
void MyWebViewController::didBecomeActive() {
    downloadFlow_->restoreLoadingScreen();
    titleFlow_->becameActive();
    avatarHost_.resumeIfShown();
    if (platform::currentSystemMajorVersion() >= 6) {
        services::trackers().call(platform::TrackerKind::AppEvents, "setAppId", {kAppEventsAppId});
        services::trackers().call(platform::TrackerKind::AppEvents, "activateApp");
    }
}

void MyWebViewController::willResignActive() {
    downloadFlow_->suspend();
    avatarHost_.pause();
}

void MyWebViewController::adConversionInit() {
    // Repeated calls do nothing; _advertiser existing also decides whether openBrowserMarker sends
    // its value report.
    if (_advertiser) return;
    _advertiser = std::make_unique<AdConversionTracker>();
    services::trackers().call(platform::TrackerKind::AdConversion, "create",
                              {kAdConversionAccount, std::to_string(config_.storeAppId), kAppUrlScheme,
                               "duplicateCheck=on", "naturalInstallCheck=on"});
}

void MyWebViewController::adConversionRunInitial() {
    if (!_advertiser) return;
    services::trackers().call(platform::TrackerKind::AdConversion, "runInitialConversion");
}

// Does nothing before init; afterwards the tracker is released and init may create it again.
void MyWebViewController::adConversionRelease() {
    if (!_advertiser) return;
    services::trackers().call(platform::TrackerKind::AdConversion, "release");
    _advertiser.reset();
}

void MyWebViewController::afterDelay(int milliseconds, std::function<void()> task) {
    // Scheduled through lifeline_, the object the destructor ends.
    lifeline_.after(milliseconds, std::move(task));
}

}  // namespace app
