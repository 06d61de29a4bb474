#include "platform/TaskSchedule.h"

#include <algorithm>

namespace platform {

class TaskSchedule::Handle final : public RepeatingTimer {
public:
    explicit Handle(std::shared_ptr<Repeat> repeat) : repeat_(std::move(repeat)) {}
    ~Handle() override { invalidate(); }
    void invalidate() override { repeat_->valid.store(false, std::memory_order_release); }
    bool isValid() const override { return repeat_->valid.load(std::memory_order_acquire); }

private:
    std::shared_ptr<Repeat> repeat_;
};

Millis TaskSchedule::later(Millis base, Millis delay) {
    if (delay.count() < 0) delay = Millis(0);
    return delay >= kForever - base ? kForever : base + delay;
}

void TaskSchedule::push(Entry entry) {
    entry.order = nextOrder_++;
    timed_.push(std::move(entry));
}

void TaskSchedule::post(Task task) { ready_.push_back(std::move(task)); }

MainLoop::TaskId TaskSchedule::postAfter(Millis due, Task task) {
    const MainLoop::TaskId id = nextId_++;
    pendingIds_.insert(id);
    push(Entry{due, 0, id, std::move(task), nullptr});
    return id;
}

bool TaskSchedule::cancel(MainLoop::TaskId id) { return pendingIds_.erase(id) > 0; }

std::unique_ptr<RepeatingTimer> TaskSchedule::addRepeating(Millis now, Millis interval, Task tick) {
    auto repeat = std::make_shared<Repeat>();
    // A zero interval would starve everything else on the queue.
    repeat->interval = std::clamp(interval, Millis(1), kForever);
    repeat->tick = std::move(tick);
    if (!repeat->tick) repeat->valid = false;
    auto handle = std::make_unique<Handle>(repeat);
    if (repeat->valid) push(Entry{later(now, repeat->interval), 0, 0, nullptr, std::move(repeat)});
    return handle;
}

bool TaskSchedule::takeReady(Task& out) {
    if (ready_.empty()) return false;
    out = std::move(ready_.front());
    ready_.pop_front();
    return true;
}

bool TaskSchedule::isLive(const Entry& entry) const {
    return entry.repeat ? entry.repeat->valid.load(std::memory_order_acquire) : pendingIds_.count(entry.id) > 0;
}

// Cancelled tasks and invalidated timers stay in the heap until they reach
// its top; there they must not decide how long the loop sleeps.
void TaskSchedule::dropDeadTop() {
    while (!timed_.empty() && !isLive(timed_.top())) timed_.pop();
}

bool TaskSchedule::takeDue(Millis now, Entry& out) {
    dropDeadTop();
    if (timed_.empty() || timed_.top().due > now) return false;
    out = std::move(const_cast<Entry&>(timed_.top()));
    timed_.pop();
    if (!out.repeat) pendingIds_.erase(out.id);
    return true;
}

void TaskSchedule::rearm(Entry fired, Millis now) {
    const Repeat& repeat = *fired.repeat;
    if (!repeat.valid.load(std::memory_order_acquire)) return;
    // Like the phone's timers, ticks missed while the loop was busy are
    // skipped rather than delivered in a burst.
    Millis next = later(fired.due, repeat.interval);
    if (next <= now && next < kForever) {
        const auto missed = (now - fired.due) / repeat.interval;
        next = later(fired.due, repeat.interval * (missed + 1));
    }
    fired.due = next;
    push(std::move(fired));
}

std::optional<Millis> TaskSchedule::nextDue() {
    dropDeadTop();
    if (timed_.empty()) return std::nullopt;
    return timed_.top().due;
}

std::size_t TaskSchedule::pendingCount() const {
    std::size_t live = ready_.size() + pendingIds_.size();
    // Repeating ticks are not in pendingIds_; count the valid ones in the heap.
    auto copy = timed_;
    while (!copy.empty()) {
        if (copy.top().repeat && copy.top().repeat->valid) ++live;
        copy.pop();
    }
    return live;
}

}  // namespace platform
