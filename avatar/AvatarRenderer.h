#pragma once
// The avatar's drawing: one model dressed in the twenty texture layers,
// animated by its motions, drawn into an offscreen OpenGL ES 1 frame that
// the view composites under the page. The model is drawn in a space 640
// units wide with y growing downwards, its height following the frame's
// aspect ratio. Frames are premultiplied RGBA.
//
// Main thread only. The renderer owns its GL context and the runtime's
// lifetime (Mesh2D init and dispose); only one is meant to live at a time.
// Names kept from the phone client: see docs/GLOSSARY.md.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "avatar/AvatarTextures.h"
#include "avatar/Look.h"
#include "avatar/MotionPlayer.h"

namespace mesh2d {
class Mesh2DModelIPhone;
}

namespace platform {
class Clock;
class GLContext;
}  // namespace platform

namespace avatar {

class AvatarRenderer {
public:
    // Null (with a log line) when no GL context can be made. With a clock,
    // the motions, the blinker and the mouth run on its time (it must outlive
    // the renderer); without one on the runtime's own clock.
    static std::unique_ptr<AvatarRenderer> create(int width, int height, const platform::Clock* clock = nullptr);
    // The same on a context the caller made (the backend's); null without one.
    static std::unique_ptr<AvatarRenderer> create(std::unique_ptr<platform::GLContext> gl,
                                                  const platform::Clock* clock = nullptr);
    ~AvatarRenderer();
    AvatarRenderer(const AvatarRenderer&) = delete;
    AvatarRenderer& operator=(const AvatarRenderer&) = delete;

    // Resizes the frame and sets the projection for it.
    bool layout(int width, int height);
    int width() const;
    int height() const;

    // A new model from a model file; the previous one is released. A file
    // the runtime refuses leaves no model. The layers are bound to the new one.
    bool loadModel(const std::uint8_t* data, std::size_t size);
    bool hasModel() const { return model_ != nullptr; }
    // A picture file for a layer (see AvatarTextures::load), bound to the model.
    bool loadTexture(int slot, const std::uint8_t* data, std::size_t size);
    // Empties a layer (its file could not be had): it draws nothing.
    void clearTexture(int slot);
    const AvatarTextures& textures() const { return textures_; }

    MotionPlayer& motions() { return motions_; }
    void playMotion(int emotion);
    bool setMotion(std::string_view motionString);

    // After a load: the accessories' model parts as the look and its
    // movement flags say, the cheeks hidden; the bust follows the motions
    // only when the flags let it move.
    void applyPartVisibility(const Look& look, const MoveFlags& flags);
    // Blush ("PARTS_SHY_001") and sweat ("PARTS_SWEAT") on or off.
    void setCheeks(bool blush, bool sweat);
    bool blush() const { return blush_; }
    bool sweat() const { return sweat_; }

    // Only type 1 with a completed load draws the model.
    void setAvatarType(int type) { avatarType_ = type; }
    void setLoadResult(int result) { loadResult_ = result; }
    // While locked (a load is running) the model is animated but not drawn.
    void setLock(bool locked) { locked_ = locked; }
    bool isLocked() const { return locked_; }
    // The mouth opens and closes about every 314 ms while on.
    void setLip(bool on) { lip_ = on; }

    // One frame: a transparent clear, then, when the avatar is shown, the
    // motions, mouth, bust, blinker, model update and (unlocked) the draw.
    void drawFrame();
    // The last frame, premultiplied RGBA8, rows top-down; empty on failure.
    std::vector<std::uint8_t> readFrame();

    // For checks of what a frame step wrote: 0 without a model.
    float paramValue(const char* paramId) const;
    float partOpacity(const char* partId) const;

private:
    AvatarRenderer(std::unique_ptr<platform::GLContext> gl, const platform::Clock* clock);
    struct RuntimeLifetime {
        RuntimeLifetime();
        ~RuntimeLifetime();
        RuntimeLifetime(const RuntimeLifetime&) = delete;
        RuntimeLifetime& operator=(const RuntimeLifetime&) = delete;
    };
    struct ModelDelete {
        void operator()(mesh2d::Mesh2DModelIPhone* model) const;
    };
    void stepModel();

    std::unique_ptr<platform::GLContext> gl_;
    const platform::Clock* clock_;
    RuntimeLifetime runtime_;  // after the context, before everything of the runtime
    AvatarTextures textures_;
    std::unique_ptr<mesh2d::Mesh2DModelIPhone, ModelDelete> model_;
    MotionPlayer motions_;
    int avatarType_ = 0;
    int loadResult_ = 0;
    bool locked_ = false;
    bool lip_ = false;
    bool bustMoves_ = false;
    bool blush_ = false;
    bool sweat_ = false;
};

}  // namespace avatar
