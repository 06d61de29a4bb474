// The loading screen over the game's content, on the main thread: put up
// for the title, rebuilt on each activation on the page the download check
// had reached, taken down when the title starts again or the game's pages
// take over, and ticked by the waiting loop. Touches on the content reach
// it, and a tap on its start button ends the wait.
#include "app/DownloadFlow.h"
#include "install/CGView.h"

namespace app {
namespace {

// What a rebuilt screen shows for the check's state.
CGView::DrawState drawStateFor(DownloadCheckState check) {
    switch (check) {
        case DownloadCheckState::DownloadPage:
            return CGView::DrawState::DownloadPage;
        case DownloadCheckState::Running:
            return CGView::DrawState::NowLoading;
        case DownloadCheckState::Idle:
        case DownloadCheckState::Released:
            break;
    }
    return CGView::DrawState::Clear;
}

// A new screen in the given state, over the content view, passing touches
// through (the controller hands them on).
std::shared_ptr<CGView> loadingScreenOver(const Outlets& outlets, CGView::DrawState state) {
    const platform::ui::Rect frame = outlets._viewContents ? outlets._viewContents->frame() : platform::ui::Rect();
    auto screen = std::make_shared<CGView>(frame);
    screen->setDrawState(state);
    screen->setTag(kTagLoadingScreen);
    screen->setBackgroundColor({1, 1, 1, 0});
    screen->setUserInteractionEnabled(false);
    if (outlets._viewContents) outlets._viewContents->addSubview(screen);
    return screen;
}

}  // namespace

void DownloadFlow::resetForLaunch() {
    _dlState = 0;
    setViewDraw(nullptr);
    _downloadCheckState = DownloadCheckState::Idle;
}

void DownloadFlow::addLoadingScreen() {
    if (viewDraw()) return;
    _viewDrawAddFlg = true;
    setViewDraw(loadingScreenOver(outlets_, CGView::DrawState::Blank));
}

void DownloadFlow::beginDownload() {
    if (auto screen = viewDraw()) screen->setDrawState(CGView::DrawState::NowLoading);
    scheduleDispatchAfterDownload();
}

void DownloadFlow::restoreLoadingScreen() {
    if (!_viewDrawAddFlg) return;
    const DownloadCheckState check = _downloadCheckState;
    setViewDraw(loadingScreenOver(outlets_, drawStateFor(check)));
    if (check != DownloadCheckState::Idle) scheduleDispatchAfterDownload();
}

void DownloadFlow::suspend() {
    removeLoadingScreen();
    if (auto waiting = semaphore()) {
        waiting->signal();
        setSemaphore(nullptr);
    }
}

void DownloadFlow::removeLoadingScreen() {
    if (auto screen = viewDraw()) {
        screen->removeFromSuperview();
        setViewDraw(nullptr);
    }
}

void DownloadFlow::closeLoadingScreen() {
    if (viewDraw()) _viewDrawAddFlg = false;
    removeLoadingScreen();
}

void DownloadFlow::tickLoadingScreen() {
    auto screen = viewDraw();
    if (!screen) return;
    if (_downloadPageWanted && screen->drawState() != CGView::DrawState::DownloadPage) {
        screen->setDrawState(CGView::DrawState::DownloadPage);
    }
    screen->setDownloadParNum(_downloadGaugeTarget);
    screen->update();
}

void DownloadFlow::touchesBegan(const platform::ui::Touches& touches) {
    if (auto screen = viewDraw()) screen->touchesBegan(touches);
}

void DownloadFlow::touchesMoved(const platform::ui::Touches& touches) {
    if (auto screen = viewDraw()) screen->touchesMoved(touches);
}

void DownloadFlow::touchesEnded(const platform::ui::Touches& touches, platform::ui::Point location) {
    if (auto screen = viewDraw()) {
        screen->touchesEnded(touches);
        if (screen->getTouchNextArea().containsInclusive(location)) _dlWaitFlg = false;
    }
}

}  // namespace app
