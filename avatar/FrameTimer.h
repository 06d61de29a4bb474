#pragma once
// The avatar's draw timer: a repeating main-loop timer of 1 / fps seconds.
// It runs only between resume (or a new frame rate) and pause, as the avatar
// is drawn only while a page shows it.
#include <memory>
#include <string_view>

#include "platform/MainLoop.h"

namespace avatar {

class FrameTimer {
public:
    // `tick` is called on the main loop at every frame; nothing runs until
    // resume or setFrameRate.
    FrameTimer(platform::MainLoop& loop, int fps, platform::Task tick);
    ~FrameTimer();
    FrameTimer(const FrameTimer&) = delete;
    FrameTimer& operator=(const FrameTimer&) = delete;

    // A page's "fps" value: stops the running timer and, when the value is a
    // usable rate, keeps it and starts a timer at it (also while paused). An
    // unusable value is logged and leaves the timer stopped and the rate as
    // it was, so that a later resume still has a sound interval.
    bool setFrameRate(std::string_view fpsText);
    void pause();
    // Starts the timer at the current rate unless one runs.
    void resume();

    bool isRunning() const;
    int fps() const { return fps_; }

private:
    void start();

    platform::MainLoop& loop_;
    int fps_;
    platform::Task tick_;
    std::unique_ptr<platform::RepeatingTimer> timer_;
};

}  // namespace avatar
