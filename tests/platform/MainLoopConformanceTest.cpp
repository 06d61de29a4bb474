// The same cases against every main loop whose behaviour must agree: the
// headless one on the system clock and the desktop one on a GLib context.
// Time is real here, so deadlines are checked with generous margins.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gtk/GLibMainLoop.h"
#include "platform/headless/HeadlessMainLoop.h"

using namespace std::chrono_literals;
using platform::MainLoop;
using platform::Millis;
using Steady = std::chrono::steady_clock;

namespace {

// The name labels each instance of the suite; make builds a fresh loop of that kind on the
// fixture's clock, and the GLib kind ignores the clock.
struct LoopKind {
    const char* name;
    std::function<std::unique_ptr<MainLoop>(platform::Clock&)> make;
};

const LoopKind kLoops[] = {
    {"Headless", [](platform::Clock& clock) { return std::make_unique<platform::headless::HeadlessMainLoop>(clock); }},
    {"GLib", [](platform::Clock&) { return std::make_unique<platform::gtk::GLibMainLoop>(); }},
};

class MainLoopConformance : public ::testing::TestWithParam<LoopKind> {
protected:
    platform::SystemClock clock;
    // Members are initialised in declaration order, so clock already exists when the factory is
    // given it.
    std::unique_ptr<MainLoop> loop = GetParam().make(clock);
    std::vector<std::string> trace;  // only touched on the loop's thread

    // The returned task captures this, so it must run before the fixture is destroyed.
    auto record(std::string what) {
        return [this, what] { trace.push_back(what); };
    }
};

TEST_P(MainLoopConformance, PostsRunFirstInFirstOutThenTimersByDeadline) {
    // Posted tasks run before any timer, even though they were posted after the timers; the two 10
    // ms timers share a deadline and keep their posting order.
    loop->postAfter(30ms, record("late"));
    loop->postAfter(10ms, record("early"));
    loop->postAfter(10ms, record("early2"));
    loop->post(record("a"));
    loop->post(record("b"));
    const auto start = Steady::now();
    loop->runFor(100ms);
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b", "early", "early2", "late"}));
    // The queue is empty after about 30 ms; the lower bound shows runFor keeps waiting out its
    // full time rather than returning once idle.
    EXPECT_GE(Steady::now() - start, 99ms);  // runFor waits out its time even when idle
}

TEST_P(MainLoopConformance, CancelStopsOnlyPendingTasks) {
    const auto kept = loop->postAfter(5ms, record("kept"));
    const auto dropped = loop->postAfter(5ms, record("dropped"));
    // Ids are never 0 and are distinct; cancel succeeds once per pending task, and the null task
    // is refused with id 0.
    EXPECT_NE(kept, 0u);
    EXPECT_NE(kept, dropped);
    EXPECT_TRUE(loop->cancel(dropped));
    EXPECT_FALSE(loop->cancel(dropped));
    EXPECT_FALSE(loop->cancel(0));
    EXPECT_FALSE(loop->cancel(kept + dropped + 100));  // never handed out
    EXPECT_EQ(loop->postAfter(5ms, nullptr), 0u);
    loop->runFor(30ms);
    EXPECT_FALSE(loop->cancel(kept));  // already ran
    EXPECT_EQ(trace, std::vector<std::string>{"kept"});
}

// Every task either runs or is cancelled, never both, never neither, while
// another thread cancels them as the loop serves them.
TEST_P(MainLoopConformance, CancelFromAnotherThreadRacesCleanlyWithRunning) {
    constexpr int kTasks = 300;
    std::vector<char> ran(kTasks, 0);  // written on the loop's thread
    std::vector<char> cancelled(kTasks, 0);
    std::vector<MainLoop::TaskId> ids;
    // Deadlines are spread over 0 to 6 ms by i % 7, so some tasks are already due while the
    // canceller is still working.
    for (int i = 0; i < kTasks; ++i) ids.push_back(loop->postAfter(Millis(i % 7), [&ran, i] { ran[i] = 1; }));
    std::atomic<bool> finished{false};
    std::thread canceller([&] {
        // Cancelling from the last task back to the first, with a pause every ten, lets the loop
        // run the early tasks before they are reached, so both outcomes occur.
        for (int i = kTasks - 1; i >= 0; --i) {
            cancelled[i] = loop->cancel(ids[i]) ? 1 : 0;
            if (i % 10 == 0) std::this_thread::sleep_for(1ms);
        }
        finished = true;
    });
    EXPECT_TRUE(loop->runUntil([&] { return finished.load(); }, 10000ms));
    canceller.join();
    // After the canceller ends, every task it did not cancel is at most 6 ms from due; this run
    // lets them all run before the exactly-one check.
    loop->runFor(20ms);
    for (int i = 0; i < kTasks; ++i) EXPECT_NE(ran[i], cancelled[i]) << "task " << i;
}

TEST_P(MainLoopConformance, RepeatingTimerTicksUntilInvalidatedOrDestroyed) {
    int ticks = 0;
    std::unique_ptr<platform::RepeatingTimer> timer;
    // The handle is assigned before the loop runs, so the tick can already reach timer when it
    // invalidates itself.
    timer = loop->scheduleRepeating(5ms, [&] {
        if (++ticks == 2) timer->invalidate();  // from inside its own tick
    });
    EXPECT_TRUE(timer->isValid());
    loop->runFor(60ms);
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(timer->isValid());

    int other = 0;
    auto second = loop->scheduleRepeating(5ms, [&] { ++other; });
    EXPECT_TRUE(loop->runUntil([&] { return other >= 3; }, 5000ms));
    // Destroying the handle must stop the ticks, just as invalidate does.
    second.reset();
    const int atReset = other;
    loop->runFor(40ms);
    EXPECT_EQ(other, atReset);

    // Invalidated from another thread, between ticks.
    std::atomic<int> third{0};
    auto timer3 = loop->scheduleRepeating(5ms, [&] { ++third; });
    EXPECT_TRUE(loop->runUntil([&] { return third >= 1; }, 5000ms));
    std::thread([&] { timer3->invalidate(); }).join();
    // The loop is not running while the thread is joined, so no tick can land between the
    // invalidate and this count.
    const int atInvalidate = third;
    loop->runFor(40ms);
    EXPECT_EQ(third, atInvalidate);
    EXPECT_FALSE(timer3->isValid());
    // A timer with a null callback is never valid.
    EXPECT_FALSE(loop->scheduleRepeating(5ms, nullptr)->isValid());
}

TEST_P(MainLoopConformance, RunUntilReturnsAtTheConditionOrTheTimeOut) {
    int ticks = 0;
    auto timer = loop->scheduleRepeating(5ms, [&] { ++ticks; });
    auto start = Steady::now();
    EXPECT_TRUE(loop->runUntil([&] { return ticks == 3; }, 5000ms));
    EXPECT_EQ(ticks, 3);  // checked after each task, so not one tick more
    EXPECT_LT(Steady::now() - start, 2000ms);

    start = Steady::now();
    EXPECT_FALSE(loop->runUntil([] { return false; }, 50ms));
    const auto waited = Steady::now() - start;
    EXPECT_GE(waited, 49ms);
    EXPECT_LT(waited, 2000ms);
    // A condition that is already true makes the call succeed even with a zero timeout.
    EXPECT_TRUE(loop->runUntil([] { return true; }, 0ms));
}

TEST_P(MainLoopConformance, QuitEndsTheInnermostRunAndNestedRunsKeepTheQueueTurning) {
    bool innerDone = false;
    bool outerQuit = false;
    // The outer task waits in a nested run that must still serve the 20 ms timer; the quit is
    // posted only after that nested run returns, so it ends runForever, the innermost run left.
    loop->post([&] {
        loop->postAfter(20ms, [&] { innerDone = true; });
        EXPECT_TRUE(loop->runUntil([&] { return innerDone; }, 5000ms));  // nested wait
        loop->post([&] {
            loop->quit();
            outerQuit = true;
        });
    });
    const auto start = Steady::now();
    loop->runForever();
    EXPECT_TRUE(innerDone);
    EXPECT_TRUE(outerQuit);
    EXPECT_LT(Steady::now() - start, 5000ms);
}

TEST_P(MainLoopConformance, QuitBeforeRunMakesTheNextRunReturnAtOnce) {
    // A quit made while nothing runs is kept for the next run, which returns without running
    // "left"; the later runFor(0ms) runs it, so that first run used up the quit.
    loop->quit();
    loop->post(record("left"));
    const auto start = Steady::now();
    loop->runForever();
    EXPECT_LT(Steady::now() - start, 2000ms);
    EXPECT_TRUE(trace.empty());
    loop->runFor(0ms);
    EXPECT_EQ(trace, std::vector<std::string>{"left"});

    // A quit from another thread ends a run that is waiting idle.
    std::thread quitter([&] {
        // The pause lets runForever reach an idle wait before the quit arrives from another
        // thread.
        std::this_thread::sleep_for(20ms);
        loop->quit();
    });
    loop->runForever();
    quitter.join();
}

TEST_P(MainLoopConformance, PostsFromSeveralThreadsRunOnceEachOnTheMainThread) {
    constexpr int kThreads = 4, kPosts = 250;
    std::atomic<int> wrongThread{0};
    std::vector<int> runs(kThreads * kPosts, 0);  // only touched on the loop's thread
    int received = 0;
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&, t] {
            EXPECT_FALSE(loop->isMainThread());
            for (int i = 0; i < kPosts; ++i) {
                // Each of the 1000 posts owns one slot, so a task run twice or not at all shows up
                // as a count other than 1; every 50th post also adds a timer to mix the two
                // queues.
                loop->post([&, slot = t * kPosts + i] {
                    if (!loop->isMainThread()) ++wrongThread;
                    ++runs[slot];
                    ++received;
                });
                if (i % 50 == 0) loop->postAfter(1ms, [] {});
            }
        });
    }
    EXPECT_TRUE(loop->runUntil([&] { return received == kThreads * kPosts; }, 10000ms));
    for (auto& p : posters) p.join();
    // After the posters are joined, this extra run would expose any task that ran a second time.
    loop->runFor(10ms);
    EXPECT_EQ(wrongThread.load(), 0);
    EXPECT_EQ(received, kThreads * kPosts);
    for (int n : runs) ASSERT_EQ(n, 1);
    EXPECT_TRUE(loop->isMainThread());
}

TEST_P(MainLoopConformance, ConditionsSetByOtherThreadsWithoutAPostAreNoticedPromptly) {
    std::atomic<bool> flag{false};
    std::thread setter([&] {
        std::this_thread::sleep_for(20ms);
        flag = true;
    });
    const auto start = Steady::now();
    // Nothing is posted when the flag changes, so the loop must re-check the condition by itself
    // to notice it within the margin.
    EXPECT_TRUE(loop->runUntil([&] { return flag.load(); }, 10000ms));
    EXPECT_LT(Steady::now() - start, 2000ms);
    setter.join();
}

TEST_P(MainLoopConformance, DestroyingTheLoopWithPendingWorkRunsNothingAndFreesIt) {
    auto token = std::make_shared<int>(0);
    bool ran = false;
    std::unique_ptr<platform::RepeatingTimer> timer;
    {
        auto doomed = GetParam().make(clock);
        doomed->post([token, &ran] { ran = true; });
        doomed->postAfter(1ms, [token, &ran] { ran = true; });
        doomed->postAfter(10000ms, [token, &ran] { ran = true; });
        timer = doomed->scheduleRepeating(1ms, [token, &ran] { ran = true; });
        std::this_thread::sleep_for(5ms);  // the timers are due, not run
        // Five owners: the local token plus one copy in each of the four callbacks, none of which
        // has run or been dropped yet.
        EXPECT_EQ(token.use_count(), 5);
    }
    EXPECT_FALSE(ran);
    timer.reset();  // the handle keeps its tick alive, never runs it
    EXPECT_EQ(token.use_count(), 1);
}

// Instances are named after LoopKind::name, so a failure shows which loop broke.
INSTANTIATE_TEST_SUITE_P(Loops, MainLoopConformance, ::testing::ValuesIn(kLoops),
                         [](const ::testing::TestParamInfo<LoopKind>& info) { return std::string(info.param.name); });

}  // namespace
