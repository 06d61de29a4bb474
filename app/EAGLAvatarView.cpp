// The avatar view the controller talks to, forwarding to avatar::EAGLView
// and passing its load reports on to the controller's delegate.
#include "app/EAGLAvatarView.h"

#include "app/Services.h"
#include "avatar/DiskCache.h"
#include "avatar/EAGLView.h"
#include "avatar/StateFile.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/Log.h"

namespace app {
namespace {

class EAGLAvatarView final : public AvatarView, private avatar::EAGLViewDelegate {
public:
    // Takes ownership of the EAGLView and registers this adapter as its delegate, so the view's
    // two load reports reach the delegate the controller sets through setDelegate.
    explicit EAGLAvatarView(std::unique_ptr<avatar::EAGLView> view) : view_(std::move(view)) {
        view_->setDelegate(this);
    }
    // Unregisters before the body ends, because view_ is destroyed only after it; a report raised
    // during that teardown then finds no delegate and does not reach this object.
    ~EAGLAvatarView() override { view_->setDelegate(nullptr); }

    std::shared_ptr<platform::ui::View> view() override { return view_->view(); }
    // The delegate is not owned; until one is set, delegate_ stays null and both load reports are
    // dropped.
    void setDelegate(AvatarViewDelegate* delegate) override { delegate_ = delegate; }
    int enable() const override { return view_->enable(); }
    int avatarType() const override { return view_->avatarType(); }
    int page() const override { return view_->page(); }
    void setPage(int page) override { view_->setPage(page); }
    int loadResult() const override { return view_->loadResult(); }
    void pause() override { view_->pause(); }
    void resume() override { view_->resume(); }
    void load(const Query& query) override { view_->load(query); }
    void change(const Query& query) override { view_->change(query); }
    void motion(const Query& query) override { view_->motion(query); }
    void switchState(const Query& query) override { view_->switchState(query); }
    void cache(const Query& query) override { view_->cache(query); }

private:
    void mesh2dDidStartLoad() override {
        if (delegate_) delegate_->mesh2dDidStartLoad();
    }
    void mesh2dDidFinishLoad() override {
        if (delegate_) delegate_->mesh2dDidFinishLoad();
    }

    std::unique_ptr<avatar::EAGLView> view_;
    AvatarViewDelegate* delegate_ = nullptr;
};

// Gives the placeholder view in four cases: no backend, a frame with zero or negative width or
// height, no GL context, or EAGLView::create returning null.
std::unique_ptr<AvatarView> makeView(const EAGLAvatarHooks& hooks,
                                     const std::shared_ptr<avatar::SharedTimeoutMode>& timeoutMode,
                                     platform::ui::Rect frame) {
    platform::Backend* backend = platform::backend();
    // The sizes are truncated toward zero, so a 320.7 by 0.4 frame becomes 320 by 0; a zero size
    // means no context is requested and the placeholder is returned.
    const int width = static_cast<int>(frame.size.width), height = static_cast<int>(frame.size.height);
    auto gl = backend && width > 0 && height > 0 ? backend->createGLContext(width, height) : nullptr;
    if (!gl) {
        platform::log("avatar: no GL context from the backend; the avatar is not shown");
        return makePlaceholderAvatarView(frame);
    }
    avatar::EAGLViewSettings settings;
    settings.loader.cacheDirectory = avatar::cacheDirectory();
    // Either hook may be empty; its setting is then an empty string.
    settings.loader.applicationBase = hooks.applicationBase ? hooks.applicationBase() : std::string();
    settings.loader.userAgent = hooks.userAgent ? hooks.userAgent() : std::string();
    // Only a positive value replaces the loader's default time limit; 0 or a negative count keeps
    // that default.
    if (hooks.shortTimeoutSeconds > 0) settings.loader.shortTimeout = std::chrono::seconds(hooks.shortTimeoutSeconds);
    settings.statePath = avatar::stateFilePath();
    // backend is non-null here, because gl can only be non-null when backend was.
    settings.machine = backend->device().machine();
    settings.timeoutMode = timeoutMode;
    auto view = avatar::EAGLView::create(frame, std::move(gl), std::move(settings), backend->mainLoop(),
                                         &backend->clock());
    if (!view) return makePlaceholderAvatarView(frame);
    return std::make_unique<EAGLAvatarView>(std::move(view));
}

}  // namespace

AvatarViewFactory makeEAGLAvatarViewFactory(EAGLAvatarHooks hooks) {
    // One timeout mode is made per factory, and every view the factory makes holds that same mode.
    auto timeoutMode = std::make_shared<avatar::SharedTimeoutMode>();
    return [hooks = std::move(hooks), timeoutMode](platform::ui::Rect frame) {
        return makeView(hooks, timeoutMode, frame);
    };
}

}  // namespace app
