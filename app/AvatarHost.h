#pragma once
// The avatar view over the page: made afresh for each game screen by the
// installed factory, answering its load reports with the page's enable and
// load callbacks, and paused or resumed with the page and the application.
// Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "app/AvatarView.h"
#include "app/Outlets.h"
#include "platform/ui/View.h"

namespace app {

// The avatar's view among the root view's subviews (tests find it by tag).
inline constexpr int kTagAvatarView = 999;

class AvatarHost final : public AvatarViewDelegate {
public:
    struct Hooks {
        // Evaluates a script in the page (no-op without a web view).
        std::function<void(const std::string& script)> evaluateScript;
        // For the avatar views the default factory makes: "http://" + the
        // application host, and the client's user agent.
        std::function<std::string()> applicationBase;
        std::function<std::string()> userAgent;
        int avatarShortTimeoutSeconds = 15;
    };

    AvatarHost(const Outlets& outlets, Hooks hooks);
    ~AvatarHost() override;
    AvatarHost(const AvatarHost&) = delete;
    AvatarHost& operator=(const AvatarHost&) = delete;

    // Replaces the avatar views the game screen makes (by default the
    // avatar subsystem's, or the placeholder without GL; tests install fakes).
    void setAvatarViewFactory(AvatarViewFactory factory) { avatarFactory_ = std::move(factory); }
    // Drops the avatar view and makes a new one over the page's frame, as
    // the root view's subview at the avatar's depth.
    void replaceView(const platform::ui::Rect& page, platform::ui::View& root);
    // A page finished loading: unless the avatar reported a load of its own
    // meanwhile, it goes back to its first page, paused, on a white page.
    void pageDidFinishLoad();
    // Back in the foreground: the avatar runs again if the page shows it.
    void resumeIfShown();
    void pause();

    void mesh2dDidStartLoad() override;
    void mesh2dDidFinishLoad() override;

    // The avatar view (null before the game screen or when the factory made none).
    AvatarView* glView() const { return _glView.get(); }
    // 1 between the avatar's load report and the end of the page's load.
    int mesh2dControl() const { return _mesh2dControl; }

private:
    bool shown() const;

    const Outlets& outlets_;
    Hooks hooks_;
    AvatarViewFactory avatarFactory_;
    std::unique_ptr<AvatarView> _glView;
    int _mesh2dControl = 0;
};

}  // namespace app
