// The client against a real HTTP server on 127.0.0.1: the web view fetches
// the game's pages with the client's user agent, a page's bridge call is
// answered, and a host that does not answer ends in the load-failure alert.
#include <gtest/gtest.h>

#include "app/MyWebAppDelegate.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/TemporaryHome.h"
#include "tests/support/LoopbackServer.h"

namespace {

// Each test gets a loopback HTTP server serving two HTML pages, "/" and "/index.php", and a
// headless backend with its own temporary home and virtual time off. The routes are registered
// before the server starts, and the backend is installed as the platform backend before any test
// calls launch(), so the delegate and its web view are built on it.
class AppShellEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        server.server().Get("/", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html><body>home</body></html>", "text/html");
        });
        server.server().Get("/index.php", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html><body>take over</body></html>", "text/html");
        });
        ASSERT_TRUE(server.start());
        backend = std::make_unique<platform::headless::HeadlessBackend>(
            platform::headless::HeadlessBackend::Options{.home = home.path(), .bundle = {}, .virtualTime = false});
        platform::setBackend(backend.get());
    }
    // Queued work is drained first, while the delegate and backend it may touch still exist. The
    // delegate is then destroyed before the backend it was built on.
    void TearDown() override {
        backend->queues().drain();
        delegate.reset();
        backend.reset();
    }
    // Only appHost differs from the default configuration. The two lifecycle calls run in the
    // order a launching app receives them. controller() and web() dereference the delegate, so a
    // test must call this first.
    void launch(const std::string& host) {
        app::AppConfig config = app::defaultAppConfig();
        config.appHost = host;
        delegate = std::make_unique<app::MyWebAppDelegate>(config);
        delegate->didFinishLaunching();
        delegate->applicationDidBecomeActive();
    }
    app::MyWebViewController& controller() { return *delegate->viewController(); }
    // The cast assumes the headless backend created a HeadlessWebView for the controller's web
    // view outlet.
    platform::headless::HeadlessWebView& web() {
        return static_cast<platform::headless::HeadlessWebView&>(*controller().outlets()._webView);
    }
    // Pumps the backend's main loop until the web view stops loading. It returns false if 20
    // seconds pass first, and it also returns true when a load ends in failure.
    bool waitForLoad() {
        return backend->mainLoop().runUntil([this] { return !web().isLoading(); }, std::chrono::seconds(20));
    }

    testsupport::LoopbackServer server;
    platform::headless::TemporaryHome home;
    std::unique_ptr<platform::headless::HeadlessBackend> backend;
    std::unique_ptr<app::MyWebAppDelegate> delegate;
};

TEST_F(AppShellEndToEnd, PagesArriveWithTheClientsUserAgent) {
    // The answerer returns "S-1" to any script the controller runs. The extra 20 ms run after the
    // load lets the controller take that answer as the page host's session id.
    launch(server.baseUrl());
    web().setScriptAnswerer([](const std::string&) { return "S-1"; });
    controller().webviewInit("");
    ASSERT_TRUE(waitForLoad());
    EXPECT_EQ(web().lastStatusCode(), 200);
    backend->mainLoop().runFor(std::chrono::milliseconds(20));
    EXPECT_EQ(controller().pageHost().session_id(), "S-1");

    // The last request the server saw is the home page fetch. Its User-Agent must equal the
    // controller's string, which carries the client's marker.
    auto requests = server.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().path, "/");
    std::string agent = requests.back().header("User-Agent");
    EXPECT_EQ(agent, controller().userAgentString());
    EXPECT_NE(agent.find("/TARVEL_UA/iPhone/PELORA_ver01:"), std::string::npos);

    // A bridge call from the served page: the take-over page opens.
    web().clearRecords();
    // Opens the take-over page on the same host: "/index.php" with "new_change_flg=1", and no
    // alert appears.
    controller().goTitleHikitsugi();
    ASSERT_TRUE(waitForLoad());
    EXPECT_EQ(server.requests().back().path, "/index.php");
    EXPECT_EQ(server.requests().back().query, "new_change_flg=1");
    EXPECT_TRUE(backend->headlessWindowing().visibleAlerts().empty());
}

TEST_F(AppShellEndToEnd, AHostThatDoesNotAnswerShowsTheFailureAlert) {
    // Nothing listens on the closed port, so the load fails. waitForLoad still succeeds because
    // loading ends. After a 20 ms run exactly one alert is shown, tagged kAlertLoadFailed.
    testsupport::ClosedPort closed;
    launch("127.0.0.1:" + std::to_string(closed.port()));
    controller().webviewInit("");
    ASSERT_TRUE(waitForLoad());
    backend->mainLoop().runFor(std::chrono::milliseconds(20));
    auto alerts = backend->headlessWindowing().visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->tag(), app::kAlertLoadFailed);
}

}  // namespace
