// The avatar view against the demo server: a page's load draws the avatar,
// its reports come in order, the on/off state survives a restart, a timed
// out load is retried in the long mode, overlapping loads each arrive.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "avatar/AvatarRenderer.h"
#include "avatar/EAGLView.h"
#include "avatar/PartTables.h"
#include "avatar/StateFile.h"
#include "platform/Backend.h"
#include "platform/GLContext.h"
#include "platform/MainLoop.h"
#include "tests/avatar/LoaderFixture.h"

namespace avatartest {
namespace {

using namespace std::chrono_literals;
using avatar::Query;

constexpr int kWidth = 160, kHeight = 240;

// The page's query for a look: every part key, with the page's "state".
Query queryFor(const avatar::Look& look, int state = 1) {
    // "state" defaults to 1. Each part key's query name then maps to the look's value for that
    // part, as decimal text.
    Query query{{"state", std::to_string(state)}};
    for (const avatar::PartKey& key : avatar::avatarKeys())
        query[std::string(key.query)] = std::to_string(avatar::valueOf(look, key.part));
    return query;
}

// The fixture is also the view's delegate. Start and finish reports append to events_ so tests
// compare whole sequences, and a finish records the load result plus " locked" if the view is
// still locked at that moment.
class AvatarView : public LoaderFixture, public avatar::EAGLViewDelegate {
protected:
    std::unique_ptr<avatar::EAGLView> makeView() {
        avatar::EAGLViewSettings s;
        s.loader = settings(base_);
        s.statePath = avatar::stateFilePath();
        s.machine = "iPhone5,2";
        // A 160 by 240 view drawn into an offscreen GL context, run on the backend's main loop and
        // clock. A null result is left for each test to check.
        auto view = avatar::EAGLView::create({0, 0, kWidth, kHeight},
                                             platform::createOffscreenGLContext(kWidth, kHeight), std::move(s), loop(),
                                             &platform::backend()->clock());
        if (view) view->setDelegate(this);
        return view;
    }
    static platform::MainLoop& loop() { return platform::backend()->mainLoop(); }

    void mesh2dDidStartLoad() override { events_.push_back("start"); }
    void mesh2dDidFinishLoad() override {
        // Reads through view_, so view_ must be assigned before any load can finish.
        events_.push_back("finish " + std::to_string(view_->loadResult()) + (view_->isLocked() ? " locked" : ""));
        ++finished_;
    }
    // Runs the main loop until `count` loads have finished in all.
    bool finish(int count) { return loop().runUntil([&] { return finished_ >= count; }, 30s); }
    // The alpha of the middle of the last frame shown.
    int middleAlpha() const {
        const auto& frame = view_->lastFrame();
        // A frame of another size, including none yet, gives -1, which no alpha can equal. The
        // middle is byte (120 * 160 + 80) * 4 + 3 = 77123.
        if (frame.size() != size_t(kWidth) * kHeight * 4) return -1;
        return frame[(size_t(kHeight / 2) * kWidth + kWidth / 2) * 4 + 3];
    }

    std::unique_ptr<avatar::EAGLView> view_;
    std::vector<std::string> events_;
    int finished_ = 0;
};

TEST_F(AvatarView, APageLoadDrawsTheAvatarWithItsEmotionOnce) {
    view_ = makeView();
    ASSERT_NE(view_, nullptr);
    // Page 0 is set before loading; the load is expected to leave the page at 1.
    view_->setPage(0);
    view_->load(queryFor(demoLook()));
    EXPECT_EQ(view_->page(), 1);
    EXPECT_EQ(view_->avatarType(), 1);
    EXPECT_TRUE(view_->isLocked());
    ASSERT_TRUE(finish(1));
    EXPECT_EQ(events_, (std::vector<std::string>{"start", "finish 1"}));
    EXPECT_EQ(view_->renderer().motions().emotion(), 1);

    view_->resume();
    loop().runFor(300ms);
    EXPECT_EQ(middleAlpha(), 255) << "the avatar covers the middle of the frame";
    EXPECT_NE(view_->view(), nullptr);

    // The same look again fetches nothing and still reports both ends.
    view_->change(queryFor(demoLook()));
    ASSERT_TRUE(finish(2));
    EXPECT_EQ(events_.size(), 4u);
    EXPECT_EQ(events_.back(), "finish 1");

    // Type 2 reports a load, but the model is not drawn.
    view_->change({{"state", "2"}});
    ASSERT_TRUE(finish(3));
    loop().runFor(300ms);
    EXPECT_EQ(middleAlpha(), 0);
}

TEST_F(AvatarView, ATimeoutQueryOnlyFlipsTheModeAndTheRetrySucceeds) {
    // Delaying one file by 2000 ms exceeds LoaderFixture's one-second short timeout, so the first
    // load finishes with result 0.
    server_.setDelay("/img/mesh2d/hair/front/2_f.png", 2000);
    view_ = makeView();
    ASSERT_NE(view_, nullptr);
    view_->load(queryFor(demoLook()));
    ASSERT_TRUE(finish(1));
    EXPECT_EQ(events_.back(), "finish 0");

    // The timeout query only switches to the long mode, sending no start or finish, and leaves the
    // view locked.
    view_->change({{"timeout", "1"}});
    EXPECT_EQ(view_->timeoutMode(), avatar::TimeoutMode::Long);
    EXPECT_TRUE(view_->isLocked()) << "locked until the next load ends";
    loop().runFor(100ms);
    EXPECT_EQ(events_.size(), 2u) << "no report for a timeout query";

    // In the long mode the delayed file arrives. Slot 14 holding a texture shows the retry
    // requested the parts again.
    view_->change(queryFor(demoLook()));
    ASSERT_TRUE(finish(2));
    EXPECT_EQ(events_, (std::vector<std::string>{"start", "finish 0", "start", "finish 1"}));
    EXPECT_TRUE(view_->renderer().hasModel());
    EXPECT_NE(view_->renderer().textures().textureOf(14), 0u) << "every part was asked for again";
}

TEST_F(AvatarView, OverlappingLoadsEachReportTheirEndAndTheLastUnlocks) {
    view_ = makeView();
    ASSERT_NE(view_, nullptr);
    view_->load(queryFor(lookWith({{"Background", 1}})));
    view_->change(queryFor(demoLook()));
    ASSERT_TRUE(finish(2));
    // Both starts come before either finish. The first finish still sees the view locked because
    // the second load is running, and only the last unlocks it.
    EXPECT_EQ(events_, (std::vector<std::string>{"start", "start", "finish 1 locked", "finish 1"}));
    EXPECT_TRUE(view_->renderer().hasModel());
}

TEST_F(AvatarView, SwitchingOnReloadsOnlyAfterAFailedLoadAndTheStateSurvivesARestart) {
    const struct {
        const char* state;
        bool loadedBefore;
        int enable;
        std::vector<std::string> events;  // of the switch
    } cases[] = {
        {"1", true, 1, {}},
        {"1", false, 1, {"start", "finish 1"}},
        {"0", true, 0, {}},
        {"", true, 0, {}},
    };
    // The fixture lives across cases, so each case builds a new view and clears events_ and
    // finished_. Only a view without an earlier load starts one when switched on with state "1".
    for (const auto& c : cases) {
        view_ = makeView();
        ASSERT_NE(view_, nullptr);
        events_.clear();
        finished_ = 0;
        if (c.loadedBefore) {
            view_->load(queryFor(lookWith({{"Background", 1}})));
            ASSERT_TRUE(finish(1));
            events_.clear();
            finished_ = 0;
        }
        view_->switchState({{"state", c.state}});
        EXPECT_EQ(view_->isRunning(), c.enable == 1) << c.state;
        if (!c.events.empty()) {
            ASSERT_TRUE(finish(1)) << c.state;
        }
        // Gives any unexpected report time to arrive before the events are compared.
        loop().runFor(50ms);
        EXPECT_EQ(events_, c.events) << c.state;
        // The first view is paused and destroyed before the second is made, so only the state file
        // carries the enable value across, as after a restart.
        view_->pause();
        view_.reset();
        // A fresh view, as after a restart, reads the state back.
        view_ = makeView();
        EXPECT_EQ(view_->enable(), c.enable) << c.state;
        EXPECT_EQ(avatar::readStateFile(avatar::stateFilePath()), c.enable);
        view_.reset();
    }
}

TEST_F(AvatarView, ALayerTheServerLacksShowsNothingAndTheLoadStillSucceeds) {
    view_ = makeView();
    ASSERT_NE(view_, nullptr);
    view_->load(queryFor(demoLook()));
    ASSERT_TRUE(finish(1));
    // Slot 6 is the layer this test takes for the front hair.
    ASSERT_NE(view_->renderer().textures().textureOf(6), 0u);
    // Hair 99 is no file of the demo avatar: the front hair layer empties.
    view_->change({{"hair", "99"}});
    ASSERT_TRUE(finish(2));
    EXPECT_EQ(events_.back(), "finish 1");
    EXPECT_EQ(view_->renderer().textures().textureOf(6), 0u);
    EXPECT_TRUE(view_->renderer().hasModel());
}

TEST_F(AvatarView, ThePageTrimsAndExpiresTheCacheOnTheLoadersThread) {
    // The error_code overload makes a missing cache directory count as zero files instead of
    // throwing.
    const auto cached = [] {
        std::size_t n = 0;
        std::error_code error;
        for (auto it = std::filesystem::directory_iterator(avatar::cacheDirectory(), error);
             it != std::filesystem::directory_iterator(); ++it)
            ++n;
        return n;
    };
    const struct {
        const char* name;
        Query query;
        bool viaCache;  // the cache: action, else change:
    } cases[] = {
        {"cache size 0", {{"size", "0"}}, true},
        {"cache_date with a timeout key", {{"timeout", "1"}, {"cache_date", "4102444800"}}, false},
        {"cache_date with a change", {{"cache_date", "4102444800"}}, false},
    };
    int loads = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh view forgets what it asked for, so every part is fetched and cached again.
        view_ = makeView();
        ASSERT_NE(view_, nullptr);
        view_->load(queryFor(demoLook()));
        ASSERT_TRUE(finish(++loads));
        ASSERT_GT(cached(), 0u);
        if (c.viaCache) view_->cache(c.query);
        else view_->change(c.query);
        // Trimming and expiry run on the loader's thread, so emptying is waited for on the main
        // loop rather than expected on return. cache_date 4102444800 is expected to expire every
        // file cached here.
        EXPECT_TRUE(loop().runUntil([&] { return cached() == 0; }, 10s));
        // A change without a timeout key also starts a load, so its finish is awaited to keep the
        // cumulative count in step. A timeout query or a cache action reports none.
        if (c.query.count("timeout") == 0 && !c.viaCache) {
            EXPECT_TRUE(finish(++loads));
        }
    }
    view_->cache({{"size", "-1"}});  // refused, logged
}

TEST_F(AvatarView, MotionSetsMouthAndCheeksUntilTheNextLoad) {
    view_ = makeView();
    ASSERT_NE(view_, nullptr);
    view_->load(queryFor(demoLook()));
    ASSERT_TRUE(finish(1));
    // cheek_1 turns blush on. The next motion, number 2 with lip, keeps blush on, leaves sweat off
    // and sets emotion 2.
    view_->motion({{"cheek_1", "1"}});
    EXPECT_TRUE(view_->renderer().blush());
    view_->motion({{"number", "2"}, {"lip", "1"}});
    EXPECT_TRUE(view_->renderer().blush());
    EXPECT_FALSE(view_->renderer().sweat());
    EXPECT_EQ(view_->renderer().motions().emotion(), 2);
    // The next load clears the blush, and the PARTS_SHY_001 part drops to opacity 0.
    view_->change({{"state", "1"}});
    ASSERT_TRUE(finish(2));
    EXPECT_FALSE(view_->renderer().blush());
    EXPECT_EQ(view_->renderer().partOpacity("PARTS_SHY_001"), 0.0f);
}

}  // namespace
}  // namespace avatartest
