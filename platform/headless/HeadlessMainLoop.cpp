/*
 * Serves one TaskSchedule under a single mutex. post, postAfter, cancel and scheduleRepeating
 * change the schedule from any thread and wake a waiter through a generation counter and a
 * condition variable. run* calls runOne over and over on the serving thread. runOne runs one ready
 * task or one due timer; failing that, it moves a ManualClock forward or waits, and it reports the
 * outcome as a Step. Tasks always run with the mutex released, so they may post or start nested
 * runs.
 */
#include "platform/headless/HeadlessMainLoop.h"

#include <algorithm>

namespace platform::headless {
namespace {

constexpr Millis kForever = TaskSchedule::kForever;
// Caps each single wait at one hour, so a wait for a timer far away or never due still has a
// bounded slice.
constexpr Millis kMaxWait = Millis(3600 * 1000);
// A year: the real-time bound of idle waits in virtual time, safe to add to now().
constexpr Millis kLongestRealWait = Millis(365LL * 24 * 3600 * 1000);
// How often a waiting runUntil looks at its condition again, for conditions
// that other threads make true without posting anything.
constexpr Millis kPollInterval = Millis(5);

Millis later(Millis base, Millis delay) { return TaskSchedule::later(base, delay); }

}  // namespace

HeadlessMainLoop::HeadlessMainLoop(Clock& clock)
    : clock_(clock), manual_(dynamic_cast<ManualClock*>(&clock)), mainThread_(std::this_thread::get_id()) {}

HeadlessMainLoop::~HeadlessMainLoop() {
    // Task destructors may post; let them do so after the lock is released.
    TaskSchedule pending;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // schedule_ is left empty. pending is destroyed at the end of the destructor, after the
        // lock scope has ended.
        std::swap(pending, schedule_);
    }
}

void HeadlessMainLoop::wake() {
    // Each waiter records the counter before it sleeps, so it can tell a real change from a
    // spurious wakeup.
    ++generation_;
    changed_.notify_all();
}

void HeadlessMainLoop::post(Task task) {
    // An empty task is dropped without scheduling anything, so task() is never called on an empty
    // function.
    if (!task) return;
    std::lock_guard<std::mutex> lock(mutex_);
    schedule_.post(std::move(task));
    wake();
}

MainLoop::TaskId HeadlessMainLoop::postAfter(Millis delay, Task task) {
    if (!task) return 0;
    // The due time is counted from the clock's current time and computed before the lock is taken.
    const Millis due = later(clock_.now(), delay);
    std::lock_guard<std::mutex> lock(mutex_);
    const TaskId id = schedule_.postAfter(due, std::move(task));
    wake();
    return id;
}

bool HeadlessMainLoop::cancel(TaskId id) {
    std::lock_guard<std::mutex> lock(mutex_);
    return schedule_.cancel(id);
}

std::unique_ptr<RepeatingTimer> HeadlessMainLoop::scheduleRepeating(Millis interval, Task tick) {
    const Millis now = clock_.now();
    std::lock_guard<std::mutex> lock(mutex_);
    auto handle = schedule_.addRepeating(now, interval, std::move(tick));
    wake();
    return handle;
}

void HeadlessMainLoop::rearm(TaskSchedule::Entry fired) {
    // Called after a repeating tick has run with the mutex released, so the next period is
    // measured from the time after the tick.
    const Millis now = clock_.now();
    std::lock_guard<std::mutex> lock(mutex_);
    schedule_.rearm(std::move(fired), now);
    wake();
}

HeadlessMainLoop::Step HeadlessMainLoop::runOne(const Limits& limits) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Each call runs at most one task. Quit comes first, then posted tasks, then due timers.
    for (;;) {
        if (quit_) {
            // The flag is consumed by the one run* that sees it, which is the innermost one
            // running.
            quit_ = false;
            return Step::Quit;
        }
        Task task;
        if (schedule_.takeReady(task)) {
            lock.unlock();
            task();
            return Step::Ran;
        }
        const Millis now = clock_.now();
        TaskSchedule::Entry timed;
        if (schedule_.takeDue(now, timed)) {
            lock.unlock();
            if (timed.repeat) {
                timed.repeat->tick();
                rearm(std::move(timed));
            } else {
                timed.task();
            }
            return Step::Ran;
        }
        // Dead entries are dropped here, so they do not hold back virtual time.
        const Millis next = schedule_.nextDue().value_or(kForever);
        // In virtual time the clock jumps to the next timer, and the loop goes round to run it.
        // For example, at now 0 with a timer at 3000 and a deadline of 5000, the clock becomes
        // 3000 and the timer runs with no wall-clock wait.
        if (manual_ && next <= limits.deadline) {
            manual_->advanceTo(next);
            continue;
        }
        if (now >= limits.deadline) return Step::Deadline;

        // Nothing to do before the deadline: wait for a post from another thread.
        Millis slice;
        if (manual_) {
            const auto realNow = std::chrono::steady_clock::now();
            // runFor never waits for other threads, and an idle wait ends once its real-time
            // budget is spent. Either way the clock jumps to the deadline.
            if (!limits.waitIdle || realNow >= limits.realDeadline) {
                manual_->advanceTo(limits.deadline);
                return Step::Deadline;
            }
            // Rounded up so that a remainder under a millisecond becomes a 1 ms wait instead of a
            // zero wait that would spin.
            slice = std::chrono::ceil<Millis>(limits.realDeadline - realNow);
        } else {
            // On the system clock the loop sleeps until the earlier of the next timer and the
            // deadline.
            slice = std::min(next, limits.deadline) - now;
        }
        // Bounded so the wait's own arithmetic cannot overflow on "forever",
        // and short when a condition must be looked at again.
        slice = std::min(slice, limits.poll ? kPollInterval : kMaxWait);
        const std::uint64_t seen = generation_;
        // wait_for releases mutex_ while it sleeps. The predicate becomes true once any post,
        // timer change or quit bumps the counter.
        const bool woken = changed_.wait_for(lock, slice, [&] { return generation_ != seen; });
        // A timed-out wait returns Polled so run can re-check the condition. Otherwise the loop
        // goes round to look at the clock again.
        if (!woken && limits.poll) return Step::Polled;
    }
}

bool HeadlessMainLoop::run(const std::function<bool()>& done, Millis timeout, bool waitIdle) {
    // From here on, whichever thread runs the loop counts as its main thread.
    mainThread_.store(std::this_thread::get_id(), std::memory_order_release);
    // A condition that is already true returns before any task runs.
    if (done && done()) return true;
    Limits limits;
    limits.deadline = later(clock_.now(), timeout);
    // Negative time-outs clamp to 0 and huge ones to a year, so the addition to steady_clock
    // cannot overflow.
    limits.realDeadline = std::chrono::steady_clock::now() + std::clamp(timeout, Millis(0), kLongestRealWait);
    limits.waitIdle = waitIdle;
    // Polling is needed only when there is a condition to re-check.
    limits.poll = static_cast<bool>(done);
    for (;;) {
        const Step step = runOne(limits);
        if (step != Step::Ran && step != Step::Polled) break;
        if (done && done()) return true;
    }
    // After a deadline or a quit, the result still reports whether the condition holds now.
    return done && done();
}

bool HeadlessMainLoop::runUntil(const std::function<bool()>& done, Millis timeout) {
    return run(done, timeout, true);
}

void HeadlessMainLoop::runFor(Millis duration) { run(nullptr, duration, false); }

void HeadlessMainLoop::runForever() { run(nullptr, kForever, true); }

void HeadlessMainLoop::quit() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Also wakes a runOne blocked in wait_for so it sees the flag at once.
    quit_ = true;
    wake();
}

bool HeadlessMainLoop::isMainThread() const {
    return std::this_thread::get_id() == mainThread_.load(std::memory_order_acquire);
}

std::size_t HeadlessMainLoop::pendingCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return schedule_.pendingCount();
}

}  // namespace platform::headless
