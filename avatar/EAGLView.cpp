// The avatar view's construction, its draw timer and the frames it shows.
#include "avatar/EAGLView.h"

#include "avatar/AvatarFrameLoop.h"
#include "avatar/AvatarRenderer.h"
#include "avatar/StateFile.h"
#include "platform/GLContext.h"
#include "platform/Log.h"
#include "platform/MainLoop.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

namespace avatar {

std::unique_ptr<EAGLView> EAGLView::create(platform::ui::Rect frame, std::unique_ptr<platform::GLContext> gl,
                                           EAGLViewSettings settings, platform::MainLoop& loop,
                                           const platform::Clock* clock) {
    auto renderer = AvatarRenderer::create(std::move(gl), clock);
    if (!renderer) {
        platform::log("avatar: the avatar view is not made without a GL context");
        return nullptr;
    }
    return std::unique_ptr<EAGLView>(new EAGLView(frame, std::move(renderer), std::move(settings), loop));
}

// The members are initialised in declaration order, and settings_ comes before timeoutMode_, so
// settings_.timeoutMode is read after the move into settings_. When the settings give no shared
// mode, the view makes its own, starting at Short.
EAGLView::EAGLView(platform::ui::Rect frame, std::unique_ptr<AvatarRenderer> renderer, EAGLViewSettings settings,
                   platform::MainLoop& loop)
    : loop_(loop),
      settings_(std::move(settings)),
      timeoutMode_(settings_.timeoutMode ? settings_.timeoutMode : std::make_shared<SharedTimeoutMode>()),
      view_(std::make_shared<platform::ui::ImageView>(frame)),
      renderer_(std::move(renderer)),
      look_(initialLook()),
      moveFlags_(initialMoveFlags()) {
    // The view is clear and stretches each frame over its whole rectangle.
    view_->setOpaque(false);
    view_->setBackgroundColor(platform::ui::Color::clear());
    view_->setContentMode(platform::ui::ContentMode::ScaleToFill);
    // The frame loop draws through the renderer and hands every read-back frame to showFrame. The
    // captured this stays valid because the destructor resets frames_ before the other members go.
    frames_ = std::make_unique<AvatarFrameLoop>(
        loop_, *renderer_, settings_.machine,
        [this](const std::vector<std::uint8_t>& rgba, int width, int height) { showFrame(rgba, width, height); });
    // Without a state path, enable_ keeps its initial 0.
    if (!settings_.statePath.empty()) enable_ = readStateFile(settings_.statePath);
    // The worker only posts: the outcome is applied on the main loop, and
    // not at all once the view is gone.
    loader_ = std::make_unique<PartLoader>(
        settings_.loader, [this, alive = std::weak_ptr<bool>(alive_), &loop](LoadOutcome outcome) {
            // The weak pointer is copied into the posted task. A task that runs after the
            // destructor has reset alive_ then finds it empty and drops the outcome.
            loop.post([this, alive, outcome = std::move(outcome)]() mutable {
                if (alive.lock()) apply(std::move(outcome));
            });
        });
}

EAGLView::~EAGLView() {
    // The worker goes first (it may be delivering), then the timer, then
    // the renderer it draws with.
    loader_.reset();
    // From here on, outcomes already posted to the main loop are not applied.
    alive_.reset();
    frames_.reset();
}

std::shared_ptr<platform::ui::View> EAGLView::view() const { return view_; }

void EAGLView::pause() { frames_->pause(); }
void EAGLView::resume() { frames_->resume(); }
bool EAGLView::isRunning() const { return frames_->isRunning(); }

void EAGLView::showFrame(const std::vector<std::uint8_t>& rgba, int width, int height) {
    // The copy is kept before the image is made, so lastFrame() returns this frame even when it
    // cannot be shown.
    lastFrame_ = rgba;
    auto image = platform::ui::Image::fromPremultipliedPixels(width, height, rgba, false);
    if (!image) {
        platform::log("avatar: a frame of %dx%d could not be shown", width, height);
        return;
    }
    view_->setImage(std::move(image));
}

}  // namespace avatar
