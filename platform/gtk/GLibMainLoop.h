#pragma once
// The main queue of the desktop backend, served by a GLib main context, so that
// our tasks and timers interleave with GTK's events on the same thread.
//
// Tasks and timers live in this object, not in one GSource each: a single
// dispatcher source, attached to the context, tells GLib when the next task is
// ready and runs one task per dispatch. Destroying the loop destroys that
// source first, so no GLib callback can reach a dead loop, and drops whatever
// was still pending without running it.
//
// The behaviour matches HeadlessMainLoop with the system clock: posts run first
// in first out, timers by deadline (equal deadlines in the order they were
// set), repeating timers skip ticks missed while the loop was busy, quit() ends
// the innermost run* (or the next one when nothing runs), nested run* calls
// from a task keep the queue turning. The main thread is the thread that
// constructed the loop, and after that the one that last ran it. A run* from a
// thread while another one owns the context logs a line and runs nothing.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/MainLoop.h"
#include "platform/TaskSchedule.h"

typedef struct _GMainContext GMainContext;
typedef struct _GSource GSource;

namespace platform::gtk {

class GLibMainLoop final : public MainLoop {
public:
    // Serves the given context; nullptr means the default one, which GTK uses.
    explicit GLibMainLoop(GMainContext* context);
    // Serves a private context of its own, for tests and tools.
    GLibMainLoop();
    ~GLibMainLoop() override;
    GLibMainLoop(const GLibMainLoop&) = delete;
    GLibMainLoop& operator=(const GLibMainLoop&) = delete;

    void post(Task task) override;
    TaskId postAfter(Millis delay, Task task) override;
    bool cancel(TaskId id) override;
    std::unique_ptr<RepeatingTimer> scheduleRepeating(Millis interval, Task tick) override;

    bool runUntil(const std::function<bool()>& done, Millis timeout) override;
    void runFor(Millis duration) override;
    void quit() override;
    void runForever() override;
    bool isMainThread() const override;

    GMainContext* context() const { return context_; }

private:
    struct Dispatcher;
    friend struct Dispatcher;

    // The dispatcher's side, called by GLib on the thread iterating the context.
    int millisUntilReady();  // 0 when a task is ready, -1 when nothing is pending
    void runOne();

    bool run(const std::function<bool()>& done, Millis timeout);
    bool takeQuit();
    void rearm(TaskSchedule::Entry fired);
    void wake();

    GMainContext* context_;
    GSource* dispatcher_;
    mutable std::mutex mutex_;
    TaskSchedule schedule_;  // its times are milliseconds of the steady clock
    bool quit_ = false;
    std::atomic<std::thread::id> mainThread_;
};

}  // namespace platform::gtk
