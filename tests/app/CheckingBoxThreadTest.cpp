// The version check shows the checking box from its own thread while the
// main thread waits; the main thread applies the last wish.
#include <gtest/gtest.h>

#include <thread>

#include "tests/app/ControllerFixture.h"

namespace app::testing {
namespace {

using CheckingBoxThreadTest = ControllerFixture;

TEST_F(CheckingBoxThreadTest, StartFromAnotherThreadShowsTheBoxOnTheMainThread) {
    launch();
    std::thread([this] { controller->startLoading(); }).join();
    EXPECT_TRUE(controller->pageHost().loadingContainer()->isHidden());  // not touched off the main thread
    run(10);
    EXPECT_FALSE(controller->pageHost().loadingContainer()->isHidden());
    std::thread([this] { controller->endLoading(); }).join();
    run(10);
    EXPECT_TRUE(controller->pageHost().loadingContainer()->isHidden());
}

TEST_F(CheckingBoxThreadTest, EndOnTheMainThreadWinsOverAnEarlierStart) {
    launch();
    std::thread([this] { controller->startLoading(); }).join();
    controller->endLoading();  // the answer came before the posted start ran
    run(10);
    EXPECT_TRUE(controller->pageHost().loadingContainer()->isHidden());
    EXPECT_FALSE(controller->pageHost().loadingMark()->isAnimating());
    EXPECT_FALSE(system().networkActivityIndicatorVisible());
}

// Calls on the main thread and on other threads, in this order; the box
// ends as the last call asked, whichever thread made it.
struct CallOrderCase {
    const char* calls;  // 'S'/'E': start/end on the main thread, 's'/'e' on another thread
    bool shown;
};

TEST_F(CheckingBoxThreadTest, LastCallWinsInCallOrder) {
    const CallOrderCase cases[] = {
        {"Es", true}, {"Se", false}, {"sEs", true}, {"SEs", true}, {"eSE", false}, {"sSe", false},
    };
    launch();
    for (const auto& c : cases) {
        for (const char* call = c.calls; *call; ++call) {
            const bool start = *call == 'S' || *call == 's';
            auto request = [this, start] { start ? controller->startLoading() : controller->endLoading(); };
            if (*call == 's' || *call == 'e') {
                std::thread(request).join();
            } else {
                request();
            }
        }
        run(10);
        EXPECT_EQ(!controller->pageHost().loadingContainer()->isHidden(), c.shown) << c.calls;
        EXPECT_EQ(controller->pageHost().loadingMark()->isAnimating(), c.shown) << c.calls;
        EXPECT_EQ(system().networkActivityIndicatorVisible(), c.shown) << c.calls;
    }
}

TEST_F(CheckingBoxThreadTest, ManyTogglesFromManyThreads) {
    launch();
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([this] {
            for (int k = 0; k < 50; ++k) {
                controller->startLoading();
                controller->endLoading();
            }
        });
    }
    for (auto& t : threads) t.join();
    run(10);
    EXPECT_TRUE(controller->pageHost().loadingContainer()->isHidden());
}

}  // namespace
}  // namespace app::testing
