/*
 * Drives the avatar's drawing with a repeating main-loop timer. The timer exists only between
 * start and pause, and timer_ holding one is what resume checks. A new rate always stops the
 * current timer first, and restarts it only when the rate is usable.
 */
#include "avatar/FrameTimer.h"

#include <algorithm>
#include <string>

#include "avatar/FrameRate.h"
#include "platform/Log.h"

namespace avatar {

FrameTimer::FrameTimer(platform::MainLoop& loop, int fps, platform::Task tick)
    : loop_(loop), fps_(fps > 0 ? fps : kDefaultFrameRate), tick_(std::move(tick)) {}

FrameTimer::~FrameTimer() { pause(); }

bool FrameTimer::setFrameRate(std::string_view fpsText) {
    // The timer stops first, so a refused value leaves none running.
    pause();
    const std::optional<int> fps = readFrameRate(fpsText);
    if (!fps) {
        platform::log("avatar: frame rate \"%s\" is not a usable rate; the avatar is not drawn",
                      std::string(fpsText).c_str());
        return false;
    }
    fps_ = *fps;
    start();
    return true;
}

void FrameTimer::pause() {
    // The timer is invalidated before it is dropped, so the loop stops calling tick.
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void FrameTimer::resume() {
    if (!timer_) start();
}

bool FrameTimer::isRunning() const { return timer_ && timer_->isValid(); }

void FrameTimer::start() {
    // Rounded to whole milliseconds, as the main loop counts them; never 0.
    const auto interval = platform::Millis(std::max(1, (1000 + fps_ / 2) / fps_));
    timer_ = loop_.scheduleRepeating(interval, tick_);
}

}  // namespace avatar
