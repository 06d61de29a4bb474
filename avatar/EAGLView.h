#pragma once
// The avatar view laid over the page: it keeps the look a page asks for,
// loads the parts that change on the loader's worker thread, applies each
// finished load on the main thread, draws the model by its draw timer and
// shows every read-back frame in an image view of the view tree. Pages
// drive it through the bridge's "mesh2d" actions (load, change, motion,
// switchState, cache, pause, resume); the delegate hears when a load starts
// and ends and answers the page.
//
// Main thread only, except the loader's delivery, which only posts the
// outcome to the main loop: nothing the view holds is written off the main
// thread.
// Names kept from the phone client: see docs/GLOSSARY.md.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "avatar/Look.h"
#include "avatar/PartLoader.h"
#include "avatar/PartRequests.h"
#include "platform/ui/Geometry.h"

namespace platform {
class Clock;
class GLContext;
class MainLoop;
namespace ui {
class ImageView;
class View;
}  // namespace ui
}  // namespace platform

namespace avatar {

class AvatarFrameLoop;
class AvatarRenderer;

// Told of every load's start and end, on the main thread (the controller).
class EAGLViewDelegate {
public:
    virtual ~EAGLViewDelegate() = default;
    virtual void mesh2dDidStartLoad() = 0;
    virtual void mesh2dDidFinishLoad() = 0;
};

// The page's "timeout" key flips it; it outlives any one view, since the
// page may flip it and then repeat its change on the next screen.
struct SharedTimeoutMode {
    TimeoutMode mode = TimeoutMode::Short;
};

struct EAGLViewSettings {
    LoaderSettings loader;      // application base, user agent, cache directory, time limits
    std::string statePath;      // the on/off state file; empty: nothing remembered
    std::string machine;        // hardware name, for the default frame rate
    std::shared_ptr<SharedTimeoutMode> timeoutMode;  // null: the view keeps its own
};

class EAGLView {
public:
    // Null (logged) without a GL context. The main loop (and the clock, when
    // given) must outlive the view.
    static std::unique_ptr<EAGLView> create(platform::ui::Rect frame, std::unique_ptr<platform::GLContext> gl,
                                            EAGLViewSettings settings, platform::MainLoop& loop,
                                            const platform::Clock* clock = nullptr);
    ~EAGLView();
    EAGLView(const EAGLView&) = delete;
    EAGLView& operator=(const EAGLView&) = delete;

    std::shared_ptr<platform::ui::View> view() const;
    void setDelegate(EAGLViewDelegate* delegate) { delegate_ = delegate; }  // not owned

    int enable() const { return enable_; }
    int avatarType() const { return avatarType_; }
    int page() const { return page_; }
    void setPage(int page) { page_ = page; }
    int loadResult() const { return loadResult_; }
    bool isLocked() const { return lock_; }
    TimeoutMode timeoutMode() const { return timeoutMode_->mode; }

    void pause();
    void resume();
    bool isRunning() const;

    // Bridge actions with a query.
    void load(const Query& query);
    void change(const Query& query);
    void motion(const Query& query);
    void switchState(const Query& query);
    void cache(const Query& query);

    AvatarRenderer& renderer() { return *renderer_; }
    // The last frame shown, premultiplied RGBA8 rows top-down (empty before the first).
    const std::vector<std::uint8_t>& lastFrame() const { return lastFrame_; }

private:
    EAGLView(platform::ui::Rect frame, std::unique_ptr<AvatarRenderer> renderer, EAGLViewSettings settings,
             platform::MainLoop& loop);
    void showFrame(const std::vector<std::uint8_t>& rgba, int width, int height);
    // The requests that take the loaded parts to the current look (the
    // record of requested paths grows by them).
    std::vector<PartRequest> changeParts();
    // Reports the start and queues the fetch; its outcome comes back to apply.
    void changeBaseExecute(std::vector<PartRequest> requests, std::optional<CacheClock::time_point> expireBefore);
    void apply(LoadOutcome outcome);
    void applyFile(const FetchedFile& file);
    void changeEnd();

    platform::MainLoop& loop_;
    const EAGLViewSettings settings_;
    std::shared_ptr<SharedTimeoutMode> timeoutMode_;
    std::shared_ptr<platform::ui::ImageView> view_;
    std::unique_ptr<AvatarRenderer> renderer_;
    std::unique_ptr<AvatarFrameLoop> frames_;
    EAGLViewDelegate* delegate_ = nullptr;

    Look look_;
    MoveFlags moveFlags_;
    RequestedPaths requested_;  // the record of paths asked for (kept between loads)
    std::uint64_t lastTicket_ = 0;
    std::vector<std::uint8_t> lastFrame_;
    int enable_ = 0;
    int avatarType_ = 0;
    int page_ = 0;
    int loadResult_ = 0;
    bool lock_ = false;

    // Tasks posted from the loader's worker run only while this exists.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::unique_ptr<PartLoader> loader_;  // last: its worker delivers into the members above
};

}  // namespace avatar
