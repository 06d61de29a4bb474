#pragma once
// The avatar's drawing while a page shows it: at every tick of the draw
// timer the renderer draws one frame, which is read back and handed to the
// view that composites it. The rate comes from the device's hardware name
// until a page sends its own.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "avatar/FrameTimer.h"

namespace avatar {

class AvatarRenderer;

class AvatarFrameLoop {
public:
    // A frame: premultiplied RGBA8, rows top-down.
    using FrameSink = std::function<void(const std::vector<std::uint8_t>& rgba, int width, int height)>;

    // The renderer must outlive the loop. Nothing is drawn until resume or
    // setFrameRate.
    AvatarFrameLoop(platform::MainLoop& loop, AvatarRenderer& renderer, std::string_view machine, FrameSink sink);

    // The page's "fps" value (see FrameTimer::setFrameRate).
    bool setFrameRate(std::string_view fpsText) { return timer_.setFrameRate(fpsText); }
    void pause() { timer_.pause(); }
    void resume() { timer_.resume(); }
    bool isRunning() const { return timer_.isRunning(); }
    int fps() const { return timer_.fps(); }

    // One frame, as the timer runs it.
    void tick();

private:
    AvatarRenderer& renderer_;
    FrameSink sink_;
    FrameTimer timer_;  // last: its ticks use the members above
};

}  // namespace avatar
