// The checking box: a small grey box with a spinner over the content while
// the version check is out.
//
// Views are touched only on the main thread. A call from another thread
// posts its wish to the main loop, and the main loop runs posted tasks in
// the order they were posted. A call on the main thread applies at once,
// so a wish posted from another thread before it could still come due
// after it; each main-thread call therefore posts a fence too, and a
// posted wish that comes due while a fence is still queued was made
// before that call and is dropped. The last call wins either way, and all
// the state stays on the main thread.
#include "app/PageHost.h"

#include "app/Services.h"

namespace app {

using platform::ui::Rect;

PageHost::~PageHost() {
    lifeline_.end();
    if (checkingWanted_ && platform::backend()) services::system().setNetworkActivityIndicatorVisible(false);
}

void PageHost::buildCheckingBox() {
    _loadingContainer = std::make_shared<platform::ui::View>(Rect(0, 0, 200, 60));
    _loadingContainer->setBackgroundColor(platform::ui::Color::lightGray());
    _loadingContainer->setCornerRadius(8);
    _loadingContainer->setClipsToBounds(true);
    _loadingContainer->setBorderWidth(0.5);
    _loadingContainer->setBorderColor(platform::ui::Color::darkGray());
    if (outlets_._viewContents) {
        Rect c = outlets_._viewContents->frame();
        _loadingContainer->setCenter({c.width() / 2, c.height() * 0.4});
    }

    _loadingLabel = std::make_shared<platform::ui::Label>(Rect(50, 17, 150, 25));
    _loadingLabel->setText("チェック中\nしばらくお待ちください");
    _loadingLabel->setTextColor(platform::ui::Color::white());
    _loadingLabel->setShadowColor(platform::ui::Color::black());
    _loadingLabel->setShadowOffset({1, 1});
    _loadingLabel->setNumberOfLines(2);
    _loadingLabel->setFont(platform::ui::Font::boldSystem(10));
    _loadingLabel->setBackgroundColor(platform::ui::Color::lightGray());
    _loadingContainer->addSubview(_loadingLabel);

    _loadingMark = std::make_shared<platform::ui::ActivityIndicator>(Rect(10, 14, 30, 30),
                                                                     platform::ui::ActivityIndicatorStyle::WhiteLarge);
    _loadingContainer->addSubview(_loadingMark);

    if (outlets_._viewContents) {
        outlets_._viewContents->addSubview(_loadingContainer);
        outlets_._viewContents->bringSubviewToFront(_loadingContainer.get());
    }
    _loadingContainer->setHidden(true);
}

void PageHost::startLoading() { requestCheckingBox(true); }

void PageHost::endLoading() { requestCheckingBox(false); }

void PageHost::requestCheckingBox(bool wanted) {
    if (!services::mainLoop().isMainThread()) {
        lifeline_.post([this, wanted] {
            if (checkingFence_ == 0) applyCheckingBox(wanted);
        });
        return;
    }
    applyCheckingBox(wanted);
    const std::uint64_t call = ++checkingCalls_;
    checkingFence_ = call;
    lifeline_.post([this, call] {
        if (checkingFence_ == call) checkingFence_ = 0;
    });
}

void PageHost::applyCheckingBox(bool wanted) {
    checkingWanted_ = wanted;
    services::system().setNetworkActivityIndicatorVisible(wanted);
    if (!_loadingContainer) return;
    if (wanted) {
        if (outlets_._viewContents) outlets_._viewContents->addSubview(_loadingContainer);
        _loadingMark->startAnimating();
        _loadingContainer->setHidden(false);
    } else {
        _loadingMark->stopAnimating();
        _loadingContainer->setHidden(true);
    }
}

}  // namespace app
