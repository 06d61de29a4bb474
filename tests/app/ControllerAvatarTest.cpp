// The controller with the real avatar view against the demo server: pages
// load it through the bridge and get their enable and load callbacks in
// order, the avatar shows in the screenshot under the page, the on/off
// state survives a restart and a timed-out load is retried in the long mode.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "app/AvatarHost.h"
#include "avatar/PartTables.h"
#include "avatar/StateFile.h"
#include "platform/ui/ImageView.h"
#include "tests/app/ControllerFixture.h"
#include "tools/demo-server/DemoServer.h"

namespace app::testing {
namespace {

using namespace std::chrono_literals;

constexpr const char* kEnableOn = "mesh2d_enableCallback(1);";
constexpr const char* kEnableOff = "mesh2d_enableCallback(0);";
constexpr const char* kLoadOn = "mesh2d_loadCallback(1);";
constexpr const char* kLoadOff = "mesh2d_loadCallback(0);";

// The page's load of the demo avatar: every part present.
std::string loadUrl(const char* action = "load") {
    std::string url = std::string("mesh2d://") + action + "?state=1";
    int n = 0;
    for (const avatar::PartKey& key : avatar::avatarKeys())
        url += "&" + std::string(key.query) + "=" + std::to_string(1 + n++ % 2);
    return url;
}

demoserver::Options serverOptions() {
    demoserver::Options o;
    o.contentDir = PELORA_DEMO_CONTENT_DIR;
    return o;
}

class ControllerAvatar : public ControllerFixture {
protected:
    ControllerAvatar() {
        virtualTime = false;
        fakeAvatars = false;
    }
    void SetUp() override {
        ASSERT_TRUE(server.start());
        config.appHost = "127.0.0.1:" + std::to_string(server.port());
        config.avatarShortTimeoutSeconds = 1;
        ControllerFixture::SetUp();
    }
    // The game screen, with the avatar switched on or off as a previous run left it.
    void openWithAvatar(bool enabled) {
        ASSERT_TRUE(avatar::writeStateFile(avatar::stateFilePath(), enabled));
        openGameScreen();
        ASSERT_NE(view(), nullptr);
        web()->clearRecords();
    }
    AvatarView* view() { return controller->avatarHost().glView(); }
    std::vector<std::string> avatarScripts() {
        std::vector<std::string> out;
        for (const auto& s : scripts())
            if (s.rfind("mesh2d_", 0) == 0) out.push_back(s);
        return out;
    }
    bool waitForScripts(std::size_t count) {
        return backend->mainLoop().runUntil([&] { return avatarScripts().size() >= count; }, 30s);
    }
    // The screenshot's middle, where the avatar stands (0xRRGGBBAA).
    std::uint32_t screenMiddle() {
        auto shot = windowing().screenshot();
        if (!shot) return 0;
        return shot->pixel(shot->width() / 2, shot->height() / 2);
    }

    demoserver::DemoServer server{serverOptions()};
};

TEST_F(ControllerAvatar, ALoadThroughTheBridgeDrawsTheAvatarUnderThePage) {
    openWithAvatar(true);
    auto image = std::dynamic_pointer_cast<platform::ui::ImageView>(view()->view());
    ASSERT_NE(image, nullptr) << "the controller made the real avatar view";
    const std::uint32_t before = screenMiddle();
    EXPECT_FALSE(navigate(loadUrl()));
    ASSERT_TRUE(waitForScripts(2));
    EXPECT_EQ(avatarScripts(), (std::vector<std::string>{kEnableOn, kLoadOn}));
    EXPECT_EQ(view()->loadResult(), 1);
    backend->mainLoop().runFor(300ms);
    ASSERT_NE(image->image(), nullptr);
    const auto& frame = *image->image();
    EXPECT_EQ(frame.pixel(frame.width() / 2, frame.height() / 2) & 0xff, 0xffu);
    const std::uint32_t after = screenMiddle();
    EXPECT_NE(after, before) << "the avatar shows through the page in the screenshot";
}

TEST_F(ControllerAvatar, CallbacksFollowTheSwitchAndThePage) {
    const struct {
        const char* name;
        bool enabled;
        std::vector<const char*> then;  // navigations after the first load
        std::vector<std::string> scripts;
        bool running;
    } cases[] = {
        {"switched off", false, {}, {kEnableOff, kLoadOff}, false},
        {"switched on again after a good load only resumes", true, {"mesh2d://switchState?state=1"},
         {kEnableOn, kLoadOn}, true},
        // The load ran while off and succeeded: switching on only resumes.
        {"switched on after a load while off", false, {"mesh2d://switchState?state=1"}, {kEnableOff, kLoadOff},
         true},
        {"switched off by the page", true, {"mesh2d://switchState?state=0"}, {kEnableOn, kLoadOn}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        openWithAvatar(c.enabled);
        EXPECT_FALSE(navigate(loadUrl()));
        ASSERT_TRUE(waitForScripts(2));
        for (const char* url : c.then) EXPECT_FALSE(navigate(url));
        waitForScripts(c.scripts.size());
        backend->mainLoop().runFor(100ms);
        EXPECT_EQ(avatarScripts(), c.scripts);
        EXPECT_EQ(view()->enable(), c.running ? 1 : 0);
        // The switch survives a restart of the application.
        restart();
        openGameScreen();
        ASSERT_NE(view(), nullptr);
        EXPECT_EQ(view()->enable(), c.running ? 1 : 0);
    }
}

TEST_F(ControllerAvatar, APageThatFinishesDuringTheLoadKeepsTheAvatar) {
    server.setDelay("/img/mesh2d/trophy/1.png", 500);
    openWithAvatar(true);
    EXPECT_FALSE(navigate(loadUrl()));
    controller->viewNextUrl(appBase() + "/room.php");
    web()->finishLoad();
    EXPECT_EQ(view()->page(), 1);
    ASSERT_TRUE(waitForScripts(2));
    EXPECT_EQ(avatarScripts(), (std::vector<std::string>{kEnableOn, kLoadOn}));
    // A page that starts no avatar load of its own hides it.
    controller->viewNextUrl(appBase() + "/shop.php");
    web()->finishLoad();
    EXPECT_EQ(view()->page(), 0);
}

TEST_F(ControllerAvatar, ATimedOutLoadIsRetriedInTheLongMode) {
    server.setDelay("/img/mesh2d/trophy/1.png", 2000);
    openWithAvatar(true);
    EXPECT_FALSE(navigate(loadUrl()));
    ASSERT_TRUE(waitForScripts(2));
    EXPECT_EQ(avatarScripts(), (std::vector<std::string>{kEnableOn, kLoadOff}));
    EXPECT_EQ(view()->loadResult(), 0);

    EXPECT_FALSE(navigate("mesh2d://change?timeout=1"));
    backend->mainLoop().runFor(100ms);
    EXPECT_EQ(avatarScripts().size(), 2u) << "the timeout key gets no callback";

    EXPECT_FALSE(navigate(loadUrl("change")));
    ASSERT_TRUE(waitForScripts(4));
    EXPECT_EQ(avatarScripts(), (std::vector<std::string>{kEnableOn, kLoadOff, kEnableOn, kLoadOn}));
    EXPECT_EQ(view()->loadResult(), 1);
}

}  // namespace
}  // namespace app::testing
