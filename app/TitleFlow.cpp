// The title sequence. loadApp starts (or restarts) it: the title image
// alone on screen, scaled for the screen's shape, the loading screen gone,
// the logo and title voices chosen, and the maker logo fading in, whose
// voice leads on to the caution and title pictures and titleInit. titleInit
// checks the version with the download host under the checking box, then
// puts the empty loading screen over the content and either waits for a
// tap on the title or, when a page asked for a download, starts it at once.
#include "app/TitleFlow.h"

#include <memory>
#include <utility>

#include "app/Services.h"
#include "install/VersionCheck.h"
#include "platform/ui/ImageCodec.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Windowing.h"

namespace app {
namespace {

void hide(platform::ui::View* view) {
    if (view) view->setHidden(true);
}

// Fill (cropping) on screens wider than 320 points or not taller than 480;
// the whole picture on a 320-point-wide tall screen.
platform::ui::ContentMode titleScaling(const platform::ui::Rect& screen) {
    const bool fill = screen.width() > 320 || screen.height() <= 480;
    return fill ? platform::ui::ContentMode::Fill : platform::ui::ContentMode::Fit;
}

}  // namespace

TitleFlow::TitleFlow(const AppConfig& config, const Outlets& outlets, DownloadFlow& downloads, Hooks hooks)
    : config_(config), outlets_(outlets), downloads_(downloads), hooks_(std::move(hooks)) {}

TitleFlow::~TitleFlow() { lifeline_.end(); }

void TitleFlow::loadApp() {
    if (outlets_._imageTitle) outlets_._imageTitle->setHidden(false);
    hide(outlets_._btnTitleHikitsugi.get());
    hide(outlets_._viewFade.get());
    hide(outlets_._imageWebviewBack.get());
    hide(outlets_._webView.get());
    hide(outlets_._imageFooter.get());
    for (platform::ui::Button* button : outlets_.footerButtons()) hide(button);

    const platform::ui::ContentMode mode = titleScaling(services::windowing().mainScreenBounds());
    if (outlets_._imageTitle) outlets_._imageTitle->setContentMode(mode);
    if (outlets_._imageWebviewBack) outlets_._imageWebviewBack->setContentMode(mode);

    downloads_.removeLoadingScreen();
    hooks_.chooseTitleVoices();

    if (hooks_.claimLogoFade()) fadeInLogo();
    // A page asked for a download: the logo was skipped beforehand.
    if (downloads_.dlState() != 0) titleInit();
}

void TitleFlow::fadeInLogo() {
    if (!outlets_._imageTitle) {
        hooks_.startLogoVoice();
        return;
    }
    outlets_._imageTitle->setImage(platform::ui::imageNamed("tarvellogo.png"));
    outlets_._imageTitle->setAlpha(0);
    platform::ui::AnimationOptions options;
    options.duration = 1.0;
    options.delay = 0;
    options.curve = platform::ui::AnimationCurve::Linear;
    platform::ui::animateAlpha(*outlets_._imageTitle, 1.0, options,
                               lifeline_.guard<bool>([this](bool) { hooks_.startLogoVoice(); }));
}

void TitleFlow::titleInit() {
    _tittleShowFlg = true;
    _titleToucheState = 0;

    // The check blocks the main thread until the answer comes, so the
    // checking box goes up first and the check waits for the next turn of
    // the main loop: the screen is drawn with the box before the request
    // goes out.
    hooks_.startLoading();
    lifeline_.post([this] { titleAfterVersionCheck(); });
}

void TitleFlow::titleAfterVersionCheck() {
    const install::VersionOutcome outcome = install::checkVersion(config_.downloadBaseUrl());
    hooks_.endLoading();
    switch (outcome) {
        case install::VersionOutcome::NoResponse:
            hooks_.showVersionCheckFailed();
            return;
        case install::VersionOutcome::OpenPageHost:
            hooks_.openPageHost();
            return;
        case install::VersionOutcome::UpdateRequired:
            hooks_.showUpdateRequired();
            return;
        case install::VersionOutcome::Current:
            break;
    }
    hooks_.startTitleMusicAndVoice();

    downloads_.addLoadingScreen();
    downloads_.setDlWaitFlg(true);
    if (downloads_.dlState() != 0) {
        hide(outlets_._imageTitle.get());
        hide(outlets_._btnTitleHikitsugi.get());
        downloads_.beginDownload();
    } else if (outlets_._btnTitleHikitsugi) {
        outlets_._btnTitleHikitsugi->setHidden(false);
    }
}

void TitleFlow::restartTitleFlow() {
    ++titleFlowStarts_;
    loadApp();
}

void TitleFlow::resetForLaunch() {
    _tittleShowFlg = false;
    _titleToucheFlg = false;
}

void TitleFlow::becameActive() {
    if (!_tittleShowFlg) _farstViewInitState = 1;
    if (_farstViewInitState == 1) _farstViewInitState = 2;
    if (_farstViewInitState == 2) {
        _farstViewInitState = 0;
        restartTitleFlow();
    }
}

void TitleFlow::awaitTouch(int state) {
    _titleToucheState = state;
    _titleToucheFlg = true;
}

void TitleFlow::touchEnded(int tag) {
    if (tag != kTagImageTitle || !_titleToucheFlg) return;
    _titleToucheFlg = false;
    if (_titleToucheState == 2) {
        hide(outlets_._imageTitle.get());
        downloads_.beginDownload();
    } else if (_titleToucheState == 1) {
        if (outlets_._imageTitle) {
            outlets_._imageTitle->removeAllAnimations();
            outlets_._imageTitle->setAlpha(1);
            outlets_._imageTitle->setImage(platform::ui::imageNamed("title_back.jpg"));
        }
        awaitTouch(2);
    }
}

}  // namespace app
