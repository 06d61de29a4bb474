// What only the GLib loop has: a context shared with other sources, and a
// context another thread may own.
#include <atomic>
#include <thread>

#include <glib.h>
#include <gtest/gtest.h>

#include "platform/Log.h"
#include "platform/gtk/GLibMainLoop.h"

using namespace std::chrono_literals;
using platform::gtk::GLibMainLoop;

namespace {

// A context of the test's own, released when the test ends.
struct OwnContext {
    GMainContext* context = g_main_context_new();
    ~OwnContext() { g_main_context_unref(context); }
};

gboolean setFlag(gpointer flag) {
    static_cast<std::atomic<bool>*>(flag)->store(true);
    return G_SOURCE_REMOVE;
}

TEST(GLibMainLoop, ServesTheOtherSourcesOfItsContextAlongsideItsTasks) {
    OwnContext own;
    GLibMainLoop loop(own.context);
    EXPECT_EQ(loop.context(), own.context);
    std::atomic<bool> sourceRan{false};
    bool taskRan = false;
    GSource* source = g_timeout_source_new(10);
    g_source_set_callback(source, setFlag, &sourceRan, nullptr);
    g_source_attach(source, own.context);
    g_source_unref(source);
    loop.postAfter(5ms, [&] { taskRan = true; });
    EXPECT_TRUE(loop.runUntil([&] { return sourceRan.load() && taskRan; }, 5000ms));
}

TEST(GLibMainLoop, ARunFromAThreadThatDoesNotOwnTheContextRunsNothing) {
    OwnContext own;
    GLibMainLoop loop(own.context);
    std::atomic<bool> ran{false};
    loop.post([&] { ran = true; });
    ASSERT_TRUE(g_main_context_acquire(own.context));  // this thread serves the context now
    platform::LogCapture log;
    std::thread([&] {
        EXPECT_FALSE(loop.runUntil([&] { return ran.load(); }, 50ms));
        EXPECT_FALSE(loop.isMainThread());
    }).join();
    EXPECT_FALSE(ran);
    EXPECT_TRUE(log.contains("main loop"));
    g_main_context_release(own.context);
    EXPECT_TRUE(loop.runUntil([&] { return ran.load(); }, 5000ms));
    EXPECT_TRUE(loop.isMainThread());
}

// The context outlives the loop: serving it afterwards must not reach the
// dead loop (ASan would see that) nor run what the loop left pending.
TEST(GLibMainLoop, ADestroyedLoopLeavesNothingOnASharedContext) {
    OwnContext own;
    std::atomic<bool> ran{false};
    {
        GLibMainLoop loop(own.context);
        loop.post([&] { ran = true; });
        loop.postAfter(1ms, [&] { ran = true; });
        std::this_thread::sleep_for(5ms);
    }
    for (int i = 0; i < 10 && g_main_context_iteration(own.context, FALSE); ++i) {
    }
    EXPECT_FALSE(ran);
}

}  // namespace
