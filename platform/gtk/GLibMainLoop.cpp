#include "platform/gtk/GLibMainLoop.h"

#include <glib.h>

#include <algorithm>
#include <climits>

#include "platform/Log.h"

namespace platform::gtk {
namespace {

using Steady = std::chrono::steady_clock;

// Far enough to mean "never" and still safe to add to now().
constexpr Millis kForever = Millis(100LL * 365 * 24 * 3600 * 1000);
// How often a waiting runUntil looks at its condition again, for conditions
// that other threads make true without posting anything.
constexpr Millis kPollInterval = Millis(5);

Steady::time_point later(Steady::time_point base, Millis delay) {
    return base + std::clamp(delay, Millis(0), kForever);
}

// The schedule's clock: whole milliseconds of the steady clock.
Millis steadyNow() { return std::chrono::duration_cast<Millis>(Steady::now().time_since_epoch()); }

// Whole milliseconds from now until `due`, rounded up so a wake-up is never
// early; 0 when due, capped to what a poll time-out can hold.
int millisUntil(Steady::time_point due, Steady::time_point now) {
    if (due <= now) return 0;
    const auto wait = std::chrono::ceil<Millis>(due - now).count();
    return static_cast<int>(std::min<long long>(wait, INT_MAX));
}

// A source attached for the length of one run*: it only wakes the context
// (at the run's deadline, or regularly while a condition is polled).
class Waker {
public:
    Waker(GMainContext* context, Millis after, bool repeat) {
        const auto ms = std::clamp<long long>(after.count(), 0, G_MAXUINT);
        source_ = g_timeout_source_new(static_cast<guint>(ms));
        g_source_set_callback(source_, repeat ? wakeAgain : wakeOnce, nullptr, nullptr);
        g_source_attach(source_, context);
    }
    ~Waker() {
        g_source_destroy(source_);
        g_source_unref(source_);
    }
    Waker(const Waker&) = delete;
    Waker& operator=(const Waker&) = delete;
    bool fired() const { return g_source_is_destroyed(source_); }

private:
    static gboolean wakeOnce(gpointer) { return G_SOURCE_REMOVE; }
    static gboolean wakeAgain(gpointer) { return G_SOURCE_CONTINUE; }
    GSource* source_;
};

class ContextOwnership {
public:
    explicit ContextOwnership(GMainContext* context) : context_(context), owned_(g_main_context_acquire(context)) {}
    ~ContextOwnership() {
        if (owned_) g_main_context_release(context_);
    }
    ContextOwnership(const ContextOwnership&) = delete;
    ContextOwnership& operator=(const ContextOwnership&) = delete;
    bool owned() const { return owned_; }

private:
    GMainContext* context_;
    bool owned_;
};

}  // namespace

// The one source through which GLib serves this loop's tasks and timers.
struct GLibMainLoop::Dispatcher {
    GSource source;
    GLibMainLoop* loop;

    static gboolean prepare(GSource* source, gint* timeout) {
        *timeout = self(source).millisUntilReady();
        return *timeout == 0;
    }
    static gboolean check(GSource* source) { return self(source).millisUntilReady() == 0; }
    static gboolean dispatch(GSource* source, GSourceFunc, gpointer) {
        self(source).runOne();
        return G_SOURCE_CONTINUE;
    }
    static GLibMainLoop& self(GSource* source) { return *reinterpret_cast<Dispatcher*>(source)->loop; }

    // GLib wants a table that outlives every source made from it; it is
    // constant, so one per process is shared by all loops.
    static GSourceFuncs* funcs() {
        static GSourceFuncs table = {&prepare, &check, &dispatch, nullptr, nullptr, nullptr};
        return &table;
    }
};

GLibMainLoop::GLibMainLoop() : GLibMainLoop(g_main_context_new()) {
    g_main_context_unref(context_);  // the constructor below took a second reference
}

GLibMainLoop::GLibMainLoop(GMainContext* context)
    : context_(g_main_context_ref(context ? context : g_main_context_default())),
      mainThread_(std::this_thread::get_id()) {
    dispatcher_ = g_source_new(Dispatcher::funcs(), sizeof(Dispatcher));
    reinterpret_cast<Dispatcher*>(dispatcher_)->loop = this;
    g_source_set_name(dispatcher_, "pelora main queue");
    // Tasks may run a nested loop (a task waiting for an answer), which must
    // keep serving this same source.
    g_source_set_can_recurse(dispatcher_, TRUE);
    g_source_attach(dispatcher_, context_);
}

GLibMainLoop::~GLibMainLoop() {
    // First no GLib callback can reach this object any more...
    g_source_destroy(dispatcher_);
    g_source_unref(dispatcher_);
    // ...then pending work is dropped unrun. Task destructors may post; let
    // them do so after the lock is released.
    {
        TaskSchedule pending;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            std::swap(pending, schedule_);
        }
    }
    g_main_context_unref(context_);
}

void GLibMainLoop::wake() { g_main_context_wakeup(context_); }

void GLibMainLoop::post(Task task) {
    if (!task) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        schedule_.post(std::move(task));
    }
    wake();
}

MainLoop::TaskId GLibMainLoop::postAfter(Millis delay, Task task) {
    if (!task) return 0;
    const Millis due = TaskSchedule::later(steadyNow(), delay);
    TaskId id;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        id = schedule_.postAfter(due, std::move(task));
    }
    wake();
    return id;
}

bool GLibMainLoop::cancel(TaskId id) {
    std::lock_guard<std::mutex> lock(mutex_);
    return schedule_.cancel(id);
}

std::unique_ptr<RepeatingTimer> GLibMainLoop::scheduleRepeating(Millis interval, Task tick) {
    const Millis now = steadyNow();
    std::unique_ptr<RepeatingTimer> handle;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        handle = schedule_.addRepeating(now, interval, std::move(tick));
    }
    wake();
    return handle;
}

void GLibMainLoop::rearm(TaskSchedule::Entry fired) {
    const Millis now = steadyNow();
    std::lock_guard<std::mutex> lock(mutex_);
    schedule_.rearm(std::move(fired), now);
}

int GLibMainLoop::millisUntilReady() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (schedule_.hasReady()) return 0;
    const std::optional<Millis> next = schedule_.nextDue();
    if (!next) return -1;
    const Millis now = steadyNow();
    return *next <= now ? 0 : static_cast<int>(std::min<long long>((*next - now).count(), INT_MAX));
}

void GLibMainLoop::runOne() {
    std::unique_lock<std::mutex> lock(mutex_);
    Task task;
    if (schedule_.takeReady(task)) {
        lock.unlock();
        task();
        return;
    }
    TaskSchedule::Entry timed;
    if (!schedule_.takeDue(steadyNow(), timed)) return;
    lock.unlock();
    if (timed.repeat) {
        timed.repeat->tick();
        rearm(std::move(timed));
    } else {
        timed.task();
    }
}

bool GLibMainLoop::takeQuit() {
    std::lock_guard<std::mutex> lock(mutex_);
    const bool quit = quit_;
    quit_ = false;
    return quit;
}

bool GLibMainLoop::run(const std::function<bool()>& done, Millis timeout) {
    const ContextOwnership ownership(context_);
    if (!ownership.owned()) {
        log("main loop: run from a thread other than the one serving its GLib context; nothing run");
        return done && done();
    }
    mainThread_.store(std::this_thread::get_id(), std::memory_order_release);
    if (done && done()) return true;
    const auto deadline = later(Steady::now(), timeout);
    std::unique_ptr<Waker> atDeadline;
    std::unique_ptr<Waker> poll;
    if (done) poll = std::make_unique<Waker>(context_, kPollInterval, true);
    for (;;) {
        if (takeQuit()) break;
        const auto now = Steady::now();
        const bool expired = now >= deadline;
        // Past the deadline, only what is ready already still runs.
        if (expired && millisUntilReady() != 0) break;
        if (!expired && timeout < kForever && (!atDeadline || atDeadline->fired())) {
            atDeadline = std::make_unique<Waker>(context_, Millis(millisUntil(deadline, now)), false);
        }
        g_main_context_iteration(context_, expired ? FALSE : TRUE);
        if (done && done()) return true;
    }
    return done && done();
}

bool GLibMainLoop::runUntil(const std::function<bool()>& done, Millis timeout) { return run(done, timeout); }

void GLibMainLoop::runFor(Millis duration) { run(nullptr, duration); }

void GLibMainLoop::runForever() { run(nullptr, kForever); }

void GLibMainLoop::quit() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    wake();
}

bool GLibMainLoop::isMainThread() const {
    return std::this_thread::get_id() == mainThread_.load(std::memory_order_acquire);
}

}  // namespace platform::gtk
