#pragma once
// The one main controller: owns the game screen's views and the run's state,
// hosts the web view, turns bridge URLs into native actions and answers the
// page with scripts. Its operations are spread over files by concern:
//   ControllerLaunch.cpp     view set-up, activation, tracking services
//   ControllerInterface.cpp  the views of the interface description
//   ControllerBridge.cpp     navigation dispatch, markers, purchase capture
//   ControllerActions.cpp    the page-callable action table
//   ControllerPageHost.cpp   webviewInit:, loads, user agent, checking box, files (PageHost)
//   ControllerAlerts.cpp     the tagged alerts (Alerts) and their answers
//   ControllerAvatar.cpp     avatar presence callbacks (AvatarHost)
//   ControllerFooter.cpp     footer pictures and taps (FooterBar), take-over, back
//   ControllerFades.cpp      the curtain (Fades)
//   ControllerAudio.cpp      sound and the volume dialog (AudioDirector, OptionView)
//   ControllerTouches.cpp    touch routing
//   ControllerDeferred.cpp   entry points that later subsystems fill in
//   ControllerFlows.cpp      entry points of the title and download parts
//
// The controller keeps no state of its own beyond the views and the parts:
// each concern is a part it owns (PageHost, FooterBar, Fades, Alerts,
// AvatarHost, AudioDirector, OptionView, TitleFlow, DownloadFlow), and the
// public methods here hand over to them, since pages and the delegate talk
// to the controller. Everything runs on the main thread; the only state
// shared with other threads is DownloadFlow's (its workers) and the audio
// worker's. The destructor destroys DownloadFlow first (cancelling and
// joining the workers) before anything else goes.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/Alerts.h"
#include "app/AppConfig.h"
#include "app/AudioDirector.h"
#include "app/AvatarHost.h"
#include "app/AvatarView.h"
#include "app/BackgroundWork.h"
#include "app/DispatchSemaphore.h"
#include "app/DownloadFlow.h"
#include "app/Fades.h"
#include "app/FooterBar.h"
#include "app/FooterPictures.h"
#include "app/Lifeline.h"
#include "app/OptionView.h"
#include "app/Outlets.h"
#include "app/PageHost.h"
#include "app/TitleFlow.h"
#include "app/bridge/ActionTable.h"
#include "app/bridge/Query.h"
#include "platform/WebView.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/View.h"

class CGView;

namespace app {

struct VoiceItem;  // one item of a page's voice queue

// View tags the controller tests.
enum ViewTag : int {
    kTagViewContents = 99,
};

// The ad-conversion tracker object, kept while it exists.
struct AdConversionTracker {};

class MyWebViewController final : public platform::ui::Responder,
                                  public platform::WebViewDelegate {
public:
    explicit MyWebViewController(AppConfig config = defaultAppConfig());
    ~MyWebViewController() override;
    MyWebViewController(const MyWebViewController&) = delete;
    MyWebViewController& operator=(const MyWebViewController&) = delete;

    const AppConfig& config() const { return config_; }
    // The views of the interface description (null before view()).
    const Outlets& outlets() const { return outlets_; }
    // Replaces the avatar views that webviewInit: makes (the avatar subsystem
    // installs its own; tests install fakes).
    void setAvatarViewFactory(AvatarViewFactory factory) { avatarHost_.setAvatarViewFactory(std::move(factory)); }
    // The controller's parts.
    PageHost& pageHost() { return pageHost_; }
    const PageHost& pageHost() const { return pageHost_; }
    FooterBar& footer() { return footer_; }
    const FooterBar& footer() const { return footer_; }
    Fades& fades() { return fades_; }
    const Fades& fades() const { return fades_; }
    Alerts& alerts() { return alerts_; }
    const Alerts& alerts() const { return alerts_; }
    AvatarHost& avatarHost() { return avatarHost_; }
    const AvatarHost& avatarHost() const { return avatarHost_; }

    // ---- launch, settings, state --------------------------------------
    // The controller's root view; the first call builds the interface
    // description's views and runs viewDidLoad.
    std::shared_ptr<platform::ui::View> view();
    bool isViewLoaded() const { return view_ != nullptr; }
    void viewDidLoad();
    void didBecomeActive();
    void willResignActive();
    void adConversionInit();
    void adConversionRunInitial();
    void adConversionRelease();
    // The ad-conversion tracker while it exists.
    const AdConversionTracker* advertiser() const { return _advertiser.get(); }
    // 16 ASCII digits.
    const char* getSecretKey() const { return config_.secretKey.c_str(); }

    // ---- web bridge ------------------------------------------------------
    bool webViewShouldStartLoad(platform::WebView& view, const platform::UrlRequest& request,
                                platform::NavigationType type) override;
    static const ActionTable<MyWebViewController>& controllerActionTable();

    // ---- page host -------------------------------------------------------
    void webviewInit(const std::string& url);
    std::string setConUrl();
    void setHome();
    void viewNextUrl(const std::string& url);
    void startLoading();  // safe from any thread
    void endLoading();    // safe from any thread
    void setWebviewUserInteractionEnabled(bool enabled);
    std::string userAgentString() const;
    static std::string createUUID();
    bool dataToFile(const std::string& fileName, const std::vector<std::uint8_t>& data);
    void stringToFile(const std::string& fileName, const std::string& text);
    void showAlert(int tag);
    void alertClickedButtonAtIndex(platform::ui::Alert& alert, int buttonIndex);
    void webViewDidStartLoad(platform::WebView& view) override;
    void webViewDidFinishLoad(platform::WebView& view) override;
    void webViewDidFailLoad(platform::WebView& view, const platform::WebError& error) override;
    void mesh2dDidStartLoad();
    void mesh2dDidFinishLoad();

    // ---- footer, fades, option view, touches ----------------------------
    void javascript_footerEnable(const Query& q);
    void javascript_footerEnableFlg(const Query& q);
    void javascript_footerImgFlg(const Query& q);
    void javascript_setFooterEventFlg(const Query& q);
    void javascript_changeFooterImgHomeChar(const Query& q);
    void goFooterReturn();
    void goFooterGacha();
    void goFooterEvent();
    void goFooterPelora();
    void goFooterShop();
    void goFooterMenu();
    void goTitleHikitsugi();
    void javascript_setFadeOut(const Query& q);
    void javascript_setFadeIn(const Query& q);
    void javascript_webviewBack();
    void addOptionView();
    platform::ui::ImagePtr addOptionView_LoadImage(const std::string& name, double sx, double sy, int stretch);
    void removeOptionView();
    void buttonAction(platform::ui::View& sender);
    void touchesBegan(const platform::ui::Touches& touches) override;
    void touchesMoved(const platform::ui::Touches& touches) override;
    void touchesEnded(const platform::ui::Touches& touches) override;

    // ---- filled in by later subsystems (log one line until then) --------
    void loadApp();
    void titleInit();
    void dispatchAfterDownload();  // runs on a background queue
    void resetChangeBGMVol();
    void initAudio();
    void sliderChanged(platform::ui::Slider& slider);
    void javascript_playBGM(const Query& q);
    void javascript_stopBGM();
    void javascript_playSE(const Query& q);
    void javascript_stopSE();
    void javascript_playVoice(const Query& q);
    void javascript_stopVoice();
    void javascript_volChange(const Query& q);
    void javascript_pushInfo(const Query& q);
    void javascript_pushInfoCancel(const Query& q);
    void javascript_postTwitter(const Query& q);
    void javascript_imgSave(const Query& q);
    void callPayment(const std::string& productId);
    void observePaymentQueue();

    // ---- audio: ducking, voice queue, logo and title voices ---------------
    // (ControllerAudio.cpp hands these to the parts)
    void setChangeBGMVol(int percentage);
    void playVoice();
    // Runs one parsed queue item once its delay is over.
    void playVoiceItem(const VoiceItem& item);
    // Picks and preloads the logo and title voices (loadApp).
    void chooseTitleVoices();
    // The maker-logo voice, once the logo has faded in (loadApp).
    void startLogoVoice();
    void logoVoiceEnd();
    // The title music and the title voice (titleInit).
    void startTitleMusicAndVoice();
    void titleVoiceEnd();
    AudioDirector& audio() { return audio_; }
    const AudioDirector& audio() const { return audio_; }
    OptionView& optionView() { return optionView_; }
    const OptionView& optionView() const { return optionView_; }
    // Expires when the controller's destruction begins; main-loop tasks
    // check it on the main thread (the value itself is always true).
    std::weak_ptr<bool> aliveToken() const { return lifeline_.token(); }

    // ---- helpers shared by the files above ------------------------------
    // Evaluates a script in the page (main thread); no-op without a web view.
    void evaluateScript(const std::string& script, platform::WebView::ScriptAnswer answer = {});
    // Opens an URL outside the application if it is a web page or one of the
    // hand-over schemes; anything else is logged and dropped.
    void openOutside(const std::string& url);
    // Runs the task on the main queue after the delay, if the controller
    // still exists then.
    void afterDelay(int milliseconds, std::function<void()> task);
    // Schedules dispatchAfterDownload after 0.5 s on a background queue, as
    // a task of the download part's background work.
    void scheduleDispatchAfterDownload();
    // The download workers; cancelled and joined by the destructor.
    BackgroundWork& backgroundWork() { return downloadFlow_->backgroundWork(); }
    // loadApp through the shell's own triggers (activation, bridge, alerts),
    // counted so the start-up latch can be checked whatever loadApp does.
    void restartTitleFlow();
    int titleFlowStarts() const { return titleFlow_->titleFlowStarts(); }
    // How many scheduled dispatchAfterDownload runs have started.
    int downloadDispatches() const { return downloadFlow_->downloadDispatches(); }
    // Whether the page now shown may use native actions.
    bool pageIsTrusted() const;
    // The loading screen (may be null), safe from any thread.
    std::shared_ptr<CGView> viewDraw() const;
    void setViewDraw(std::shared_ptr<CGView> view);
    // The download worker's semaphore, safe from any thread.
    std::shared_ptr<DispatchSemaphore> semaphore() const;
    void setSemaphore(std::shared_ptr<DispatchSemaphore> semaphore);
    // The title sequence and the download check (the parts' own state).
    TitleFlow& titleFlow() { return *titleFlow_; }
    const TitleFlow& titleFlow() const { return *titleFlow_; }
    DownloadFlow& downloadFlow() { return *downloadFlow_; }
    const DownloadFlow& downloadFlow() const { return *downloadFlow_; }

private:
    void loadView();  // ControllerInterface.cpp
    void answerAlert(int tag);  // ControllerAlerts.cpp
    PageHost::Hooks pageHostHooks();  // ControllerPageHost.cpp
    bool dispatchBridge(const platform::UrlRequest& request, int kind);
    bool capturePayment(const platform::UrlRequest& request);
    bool ordinaryNavigation(const platform::UrlRequest& request);
    bool openBrowserMarker(const std::string& url);
    std::string encipheredField(const std::string& source) const;  // ControllerIdentity.cpp
    std::string installationIdentifier() const;
    AudioDirector::Hooks audioHooks();  // ControllerAudio.cpp

    AppConfig config_;
    Outlets outlets_;
    std::shared_ptr<platform::ui::View> view_;
    Lifeline lifeline_;
    std::unique_ptr<AdConversionTracker> _advertiser;
    // The page-side parts; after outlets_ and config_, which they hold.
    Alerts alerts_;
    AvatarHost avatarHost_;
    FooterBar footer_;
    Fades fades_;
    PageHost pageHost_;
    AudioDirector audio_;
    OptionView optionView_;  // holds audio_
    // Built by the constructor, which wires their hooks; the destructor
    // destroys the download part first (its workers stop), then the title
    // part, which uses the download part only while it runs.
    std::unique_ptr<DownloadFlow> downloadFlow_;
    std::unique_ptr<TitleFlow> titleFlow_;
};

}  // namespace app
