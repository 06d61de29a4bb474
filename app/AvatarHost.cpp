// The avatar view's place on the game screen and its load reports: whether
// the page shows the avatar, and the enable and load callbacks the page
// waits for.
#include "app/AvatarHost.h"

#include "app/EAGLAvatarView.h"
#include "app/bridge/Callbacks.h"

namespace app {
namespace {

constexpr int kAvatarDepth = 8;  // its place among the root view's subviews

}  // namespace

AvatarHost::AvatarHost(const Outlets& outlets, Hooks hooks)
    : outlets_(outlets),
      hooks_(std::move(hooks)),
      avatarFactory_(makeEAGLAvatarViewFactory(
          {hooks_.applicationBase, hooks_.userAgent, hooks_.avatarShortTimeoutSeconds})) {}

AvatarHost::~AvatarHost() {
    if (_glView) _glView->setDelegate(nullptr);
}

void AvatarHost::replaceView(const platform::ui::Rect& page, platform::ui::View& root) {
    // The previous avatar view goes first: a second live view would keep its
    // draw timer running behind the new one.
    if (_glView) {
        _glView->pause();
        _glView->setDelegate(nullptr);
        if (auto old = _glView->view()) old->removeFromSuperview();
        _glView.reset();
    }
    _glView = avatarFactory_ ? avatarFactory_(page) : nullptr;
    if (!_glView) return;
    if (auto avatar = _glView->view()) {
        avatar->setTag(kTagAvatarView);
        avatar->setOpaque(false);
        avatar->setBackgroundColor(platform::ui::Color::clear());
        root.insertSubview(avatar, kAvatarDepth);
    }
    _glView->setDelegate(this);
}

void AvatarHost::pageDidFinishLoad() {
    if (_mesh2dControl == 0) {
        if (_glView) {
            _glView->setPage(0);
            _glView->pause();
        }
        if (outlets_._webView) outlets_._webView->setBackgroundColor(platform::ui::Color::white());
    }
    _mesh2dControl = 0;
}

bool AvatarHost::shown() const { return _glView->enable() && _glView->avatarType() && _glView->page(); }

void AvatarHost::resumeIfShown() {
    if (_glView && shown()) _glView->resume();
}

void AvatarHost::pause() {
    if (_glView) _glView->pause();
}

void AvatarHost::mesh2dDidStartLoad() {
    _mesh2dControl = 1;
    if (outlets_._webView) outlets_._webView->setBackgroundColor(platform::ui::Color::clear());
    if (!_glView) return;
    if (shown()) {
        hooks_.evaluateScript(script::kEnableCallbackOn);
        _glView->resume();
    } else {
        hooks_.evaluateScript(script::kEnableCallbackOff);
        _glView->pause();
    }
}

void AvatarHost::mesh2dDidFinishLoad() {
    if (!_glView) return;
    if (shown() && _glView->loadResult()) {
        _glView->resume();
        hooks_.evaluateScript(script::kLoadCallbackOn);
    } else {
        _glView->pause();
        hooks_.evaluateScript(script::kLoadCallbackOff);
    }
}

}  // namespace app
