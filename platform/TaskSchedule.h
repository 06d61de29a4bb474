#pragma once
// The bookkeeping behind a main loop's queue, shared by the backends' loops:
// tasks posted to run next, delayed tasks by deadline (first in, first out
// for equal deadlines), cancellable ids and repeating timers that skip the
// ticks they missed. Times are milliseconds on the loop's own clock. Not
// thread-safe: a loop guards its schedule with its own lock and runs what it
// takes out after releasing that lock.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <queue>
#include <unordered_set>
#include <vector>

#include "platform/MainLoop.h"

namespace platform {

class TaskSchedule {
public:
    // Far enough to mean "never" and still safe to add small amounts to.
    static constexpr Millis kForever = Millis(INT64_MAX / 4);

    struct Repeat {
        Millis interval;
        Task tick;
        std::atomic<bool> valid{true};
    };
    struct Entry {
        Millis due{0};
        std::uint64_t order = 0;  // keeps equal deadlines first-in first-out
        MainLoop::TaskId id = 0;  // 0 for repeating ticks
        Task task;
        std::shared_ptr<Repeat> repeat;
    };

    // base + delay, with negative delays as 0 and no overflow past kForever.
    static Millis later(Millis base, Millis delay);

    void post(Task task);
    MainLoop::TaskId postAfter(Millis due, Task task);
    // False if the task had already run, was cancelled, or is unknown.
    bool cancel(MainLoop::TaskId id);
    // A repeating timer first due one interval after `now`; a null tick
    // gives a handle that is already invalid and schedules nothing.
    std::unique_ptr<RepeatingTimer> addRepeating(Millis now, Millis interval, Task tick);

    bool hasReady() const { return !ready_.empty(); }
    bool takeReady(Task& out);
    // The earliest live entry due by `now`; dead ones are dropped on the way.
    bool takeDue(Millis now, Entry& out);
    // Puts a fired repeating timer back, one interval on, skipping ticks
    // missed while the loop was busy; an invalidated one is dropped.
    void rearm(Entry fired, Millis now);
    // The earliest live deadline, nothing when no timer is pending.
    std::optional<Millis> nextDue();
    // Tasks posted and timers pending (valid repeating timers included).
    std::size_t pendingCount() const;

private:
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.due != b.due ? a.due > b.due : a.order > b.order;
        }
    };
    class Handle;

    bool isLive(const Entry& entry) const;
    void dropDeadTop();
    void push(Entry entry);

    std::deque<Task> ready_;
    std::priority_queue<Entry, std::vector<Entry>, Later> timed_;
    std::unordered_set<MainLoop::TaskId> pendingIds_;
    MainLoop::TaskId nextId_ = 1;
    std::uint64_t nextOrder_ = 0;
};

}  // namespace platform
