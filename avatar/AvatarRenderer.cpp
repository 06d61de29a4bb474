/*
 * Creates or adopts an offscreen GL context, makes it current and sets a projection before the
 * renderer is used. Every method that touches GL binds the context again first, since another
 * context may be current. drawFrame clears the frame and steps a shown model through its motions,
 * mouth, bust, blinker, update and draw, all under a RuntimeClockScope so the runtime reads the
 * renderer's clock. readFrame then copies the pixels out. Layers reach the model through
 * AvatarTextures, and part visibility through setPartsOpacity.
 */
#include "avatar/AvatarRenderer.h"

#include <GLES/gl.h>

#include <cmath>

#include "avatar/PartVisibility.h"
#include "mesh2d/Mesh2D.h"
#include "mesh2d/Mesh2DModelIPhone.h"
#include "mesh2d/util/UtTime.h"
#include "platform/Clock.h"
#include "platform/GLContext.h"
#include "platform/Log.h"

namespace avatar {
namespace {

constexpr float kBoardWidth = 640.0f;

// While alive, the runtime's clock reads the renderer's clock, so that the
// motions, the blinker and the mouth all see one time; the runtime's own
// clock is put back afterwards.
class RuntimeClockScope {
public:
    // The previous user time and whether one was set are recorded before anything is overridden,
    // so the destructor puts back exactly that state, which also lets scopes nest. A null clock
    // makes the scope do nothing.
    explicit RuntimeClockScope(const platform::Clock* clock)
        : active_(clock != nullptr),
          hadUserTime_(mesh2d::UtTime::hasUserTimeMSec()),
          previous_(mesh2d::UtTime::getTimeMSec()) {
        if (active_) mesh2d::UtTime::setUserTimeMSec(clock->now().count());
    }
    ~RuntimeClockScope() {
        if (!active_) return;
        if (hadUserTime_) mesh2d::UtTime::setUserTimeMSec(previous_);
        else mesh2d::UtTime::clearUserTimeMSec();
    }
    RuntimeClockScope(const RuntimeClockScope&) = delete;
    RuntimeClockScope& operator=(const RuntimeClockScope&) = delete;

private:
    bool active_;
    bool hadUserTime_;
    std::int64_t previous_;
};

// x runs from 0 to 640 across the viewport and y from 0 at the top to 640*height/width at the
// bottom. A 320x480 frame therefore shows 640 by 960 units. The near and far planes of 0.5 and
// -0.5 bracket z = 0.
void setProjection(int width, int height) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrthof(0.0f, kBoardWidth, static_cast<float>(height) * kBoardWidth / static_cast<float>(width), 0.0f, 0.5f,
             -0.5f);
    glMatrixMode(GL_MODELVIEW);
}

}  // namespace

AvatarRenderer::RuntimeLifetime::RuntimeLifetime() { mesh2d::Mesh2D::init(); }
AvatarRenderer::RuntimeLifetime::~RuntimeLifetime() { mesh2d::Mesh2D::dispose(); }

void AvatarRenderer::ModelDelete::operator()(mesh2d::Mesh2DModelIPhone* model) const { delete model; }

// Logs and returns null when no context can be made; otherwise the rest is left to the overload
// that takes a context.
std::unique_ptr<AvatarRenderer> AvatarRenderer::create(int width, int height, const platform::Clock* clock) {
    auto gl = platform::createOffscreenGLContext(width, height);
    if (!gl) {
        platform::log("avatar: no OpenGL ES 1 context (%dx%d); the avatar is not drawn", width, height);
        return nullptr;
    }
    return create(std::move(gl), clock);
}

std::unique_ptr<AvatarRenderer> AvatarRenderer::create(std::unique_ptr<platform::GLContext> gl,
                                                       const platform::Clock* clock) {
    if (!gl || !gl->makeCurrent()) {
        platform::log("avatar: no OpenGL ES 1 context; the avatar is not drawn");
        return nullptr;
    }
    // The size is read here because gl is empty once it has been moved into the renderer.
    const int width = gl->width(), height = gl->height();
    // Building the renderer runs Mesh2D::init and uploads the transparent texture in
    // AvatarTextures, which is why the context had to be made current above.
    std::unique_ptr<AvatarRenderer> renderer(new AvatarRenderer(std::move(gl), clock));
    setProjection(width, height);
    return renderer;
}

AvatarRenderer::AvatarRenderer(std::unique_ptr<platform::GLContext> gl, const platform::Clock* clock)
    : gl_(std::move(gl)), clock_(clock) {}

AvatarRenderer::~AvatarRenderer() {
    // The textures and the model's GL state go with the context still bound.
    gl_->makeCurrent();
}

bool AvatarRenderer::layout(int width, int height) {
    // When resizing fails, the projection is left as it was, still matching the old frame.
    if (!gl_->makeCurrent() || !gl_->resize(width, height)) {
        platform::log("avatar: the frame cannot be %dx%d", width, height);
        return false;
    }
    setProjection(width, height);
    return true;
}

int AvatarRenderer::width() const { return gl_->width(); }
int AvatarRenderer::height() const { return gl_->height(); }

bool AvatarRenderer::loadModel(const std::uint8_t* data, std::size_t size) {
    gl_->makeCurrent();
    // The old model is released first, with the context bound, so every failure below leaves the
    // renderer without a model.
    model_.reset();
    // The runtime takes the size as an int, so anything larger than INT32_MAX is refused here.
    if (data == nullptr || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) {
        platform::log("avatar: no model data (%zu bytes); no model", size);
        return false;
    }
    model_.reset(mesh2d::Mesh2DModelIPhone::loadModel(data, static_cast<int>(size)));
    if (!model_) {
        platform::log("avatar: the model file was refused (error %d); no model", mesh2d::Mesh2D::getError());
        return false;
    }
    // Every layer is bound, including empty ones, which get the transparent texture.
    textures_.bindAll(*model_);
    return true;
}

bool AvatarRenderer::loadTexture(int slot, const std::uint8_t* data, std::size_t size) {
    gl_->makeCurrent();
    const bool loaded = textures_.load(slot, data, size);
    // The slot is rebound even when the load fails: load has already emptied the slot, so the
    // model gets the transparent texture. Out-of-range slots never reach the model.
    if (model_ && slot >= 0 && slot < kTextureSlots) model_->setTexture(slot, textures_.boundTextureOf(slot));
    return loaded;
}

void AvatarRenderer::clearTexture(int slot) {
    gl_->makeCurrent();
    textures_.clear(slot);
    if (model_ && slot >= 0 && slot < kTextureSlots) model_->setTexture(slot, textures_.boundTextureOf(slot));
}

void AvatarRenderer::playMotion(int emotion) {
    // Runs under the renderer's clock so that the motion starts at the same time that stepModel
    // will later advance it by.
    RuntimeClockScope time(clock_);
    motions_.playMotion(emotion);
}

bool AvatarRenderer::setMotion(std::string_view motionString) {
    RuntimeClockScope time(clock_);
    return motions_.setMotion(motionString);
}

void AvatarRenderer::applyPartVisibility(const Look& look, const MoveFlags& flags) {
    // The flag is kept even without a model; stepModel reads it on every frame.
    bustMoves_ = valueOf(flags, "BodyBust") != 0;
    if (!model_) return;
    for (const PartOpacity& part : partOpacities(look, flags)) {
        // The part name is copied into a std::string to get the NUL-terminated string the runtime
        // takes.
        model_->setPartsOpacity(std::string(part.modelPart).c_str(), part.opacity);
    }
    // The cheeks are hidden again after every visibility pass.
    setCheeks(false, false);
}

void AvatarRenderer::setCheeks(bool blush, bool sweat) {
    blush_ = blush;
    sweat_ = sweat;
    if (!model_) return;
    model_->setPartsOpacity("PARTS_SHY_001", blush ? 1.0f : 0.0f);
    model_->setPartsOpacity("PARTS_SWEAT", sweat ? 1.0f : 0.0f);
}

void AvatarRenderer::drawFrame() {
    // When the context cannot be bound, nothing is drawn, and readFrame returns an empty frame for
    // the same reason.
    if (!gl_->makeCurrent()) return;
    glClearColor(0, 0, 0, 0);
    glLoadIdentity();
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // premultiplied alpha
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Without a model, type 1 and a load result of 1, the frame stays the transparent clear.
    if (model_ && avatarType_ == 1 && loadResult_ == 1) stepModel();
    glFlush();
}

void AvatarRenderer::stepModel() {
    RuntimeClockScope time(clock_);
    // The mouth and bust values are written after the motions advance, so they are applied on top
    // of what the motions set this frame; the blinker follows, and update comes last.
    motions_.advance(*model_);
    if (lip_) {
        const double t = static_cast<double>(mesh2d::UtTime::getTimeMSec());
        // sin(t/50) repeats every 2π·50, which is about 314 ms, and the value swings between 0 and
        // 1. For example, t = 0 gives 0.5 and t ≈ 78.5 gives 1.0.
        model_->setParamFloat("PARAM_MOUTH_OPEN_Y", static_cast<float>(0.5 + 0.5 * std::sin(t / 50.0)), 1.0f);
    }
    if (!bustMoves_) model_->setParamFloat("PARAM_BUST", 0.0f, 1.0f);
    motions_.blink(*model_);
    model_->update();
    // While locked, the model is still updated, so its animation keeps going, but it is not drawn.
    if (!locked_) model_->draw();
}

std::vector<std::uint8_t> AvatarRenderer::readFrame() {
    if (!gl_->makeCurrent()) return {};
    return gl_->readPixels();
}

float AvatarRenderer::paramValue(const char* paramId) const {
    return model_ ? model_->getParamFloat(paramId) : 0.0f;
}

float AvatarRenderer::partOpacity(const char* partId) const {
    return model_ ? model_->getPartsOpacity(partId) : 0.0f;
}

}  // namespace avatar
