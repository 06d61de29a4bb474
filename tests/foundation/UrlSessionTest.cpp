// The platform's UrlSession as foundation's client implements it, and the
// libcurl codes every response keeps.
#include "foundation/CurlUrlSession.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/HttpClient.h"
#include "foundation/HttpRequest.h"
#include "foundation/HttpResponse.h"
#include "foundation/Ref.h"
#include "platform/Log.h"
#include "tests/support/LoopbackServer.h"

namespace {

using platform::UrlError;
using platform::UrlSessionRequest;

// Sets only the URL and leaves every other request field at its default.
UrlSessionRequest get(const std::string& url) {
    UrlSessionRequest r;
    r.url = url;
    return r;
}

// Each test gets a fresh CurlUrlSession next to a loopback server whose routes are registered
// before it starts.
class UrlSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& s = server.server();
        s.Get("/page", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("cookie=" + req.get_header_value("Cookie"), "text/plain");
        });
        s.Get("/login", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Set-Cookie", "who=me; Path=/");
            res.set_content("in", "text/plain");
        });
        s.Get("/relative", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/page", 302); });
        s.Get("/scheme", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("tarvel-pelora-browser://Open/Page?x=%7B1%7D", 302);
        });
        s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(1000, 'x'), "text/plain");
        });
        s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.method + ":" + req.body + ":" + req.get_header_value("User-Agent"), "text/plain");
        });
        ASSERT_TRUE(server.start());
    }

    testsupport::LoopbackServer server;
    RK::CurlUrlSession session;
};

// The session does not follow redirects. It returns the 302 with an absolute redirectUrl: a
// relative "/page" is resolved against the request URL, and a custom-scheme target is kept
// verbatim with its percent escapes. finalUrl stays the requested URL. The server sees two
// requests, one per case and none to "/page".
TEST_F(UrlSessionTest, RedirectsComeBackUnfollowedWithAnAbsoluteTarget) {
    struct Case {
        const char* path;
        std::string target;
    } cases[] = {
        {"/relative", server.url("/page")},  // resolved against the request
        {"/scheme", "tarvel-pelora-browser://Open/Page?x=%7B1%7D"},  // the server's exact text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto r = session.send(get(server.url(c.path)));
        EXPECT_EQ(r.errorCode, UrlError::kOk);
        EXPECT_EQ(r.status, 302);
        EXPECT_EQ(r.redirectUrl, c.target);
        EXPECT_EQ(r.finalUrl, server.url(c.path));
    }
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(UrlSessionTest, CookiesStayWithTheirSession) {
    // Cookies belong to the session object. The cookie set by "/login" is sent by the same
    // session, while a fresh session sends none, so "/page" echoes "cookie=".
    ASSERT_EQ(session.send(get(server.url("/login"))).body, "in");
    EXPECT_EQ(session.send(get(server.url("/page"))).body, "cookie=who=me");
    RK::CurlUrlSession other;
    EXPECT_EQ(other.send(get(server.url("/page"))).body, "cookie=");
}

TEST_F(UrlSessionTest, BodyPastTheLimitIsCutAndTheTransferStillCompletes) {
    UrlSessionRequest r = get(server.url("/big"));
    // With a limit of 100 the 1000-byte body is cut to 100 bytes, yet the result is still kOk with
    // status 200. A limit of 0 keeps the whole body.
    r.bodyLimit = 100;
    const auto cut = session.send(r);
    EXPECT_EQ(cut.errorCode, UrlError::kOk);
    EXPECT_EQ(cut.status, 200);
    EXPECT_EQ(cut.body, std::string(100, 'x'));
    r.bodyLimit = 0;
    EXPECT_EQ(session.send(r).body.size(), 1000u);
}

TEST_F(UrlSessionTest, PostSendsTheBodyAndTheRequestsUserAgentWins) {
    UrlSessionRequest r = get(server.url("/echo"));
    r.method = "POST";
    r.body = "a=1";
    r.userAgent = "Pelora/1";
    // The request's userAgent replaces a "user-agent" entry in headers even though that entry is
    // written in lower case. Other headers are sent as given. Response headers come back as name
    // and value pairs.
    r.headers = {{"user-agent", "ignored"}, {"X-Extra", "1"}};
    const auto answer = session.send(r);
    EXPECT_EQ(answer.body, "POST:a=1:Pelora/1");
    EXPECT_EQ(server.lastRequest().header("X-Extra"), "1");
    bool typed = false;
    for (const auto& [name, value] : answer.headers) typed = typed || (name == "Content-Type" && value == "text/plain");
    EXPECT_TRUE(typed);
}

TEST_F(UrlSessionTest, FailuresCarryLibcurlsCodeAndText) {
    testsupport::ClosedPort closed;
    // A refused connection maps to kCannotConnect with libcurl's text. An "ftp" URL maps to
    // kUnsupportedProtocol.
    const auto refused = session.send(get(closed.url("/page")));
    EXPECT_EQ(refused.errorCode, UrlError::kCannotConnect);
    EXPECT_FALSE(refused.errorText.empty());
    const auto ftp = session.send(get("ftp://127.0.0.1/x"));  // only http and https are allowed
    EXPECT_EQ(ftp.errorCode, UrlError::kUnsupportedProtocol);
}

TEST(HttpResponseCode, KeepsTheCodeOfARefusedOptionAndLogsIt) {
    platform::LogCapture log;
    auto request = RK::RefPtr<RK::HttpRequest>::adopt(new RK::HttpGetRequest);
    request->setUrl("http://127.0.0.1:1/");
    // An unknown protocol name makes libcurl refuse CURLOPT_PROTOCOLS_STR. The client reports a
    // failure with that nonzero code, error text naming the option, and a log line.
    request->protocols = "no-such-protocol";
    auto r = RK::RefPtr<RK::HttpResponse>::adopt(RK::HttpClient::shared().send(request.get()));
    EXPECT_FALSE(r->succeeded);
    EXPECT_NE(r->curlCode, 0);
    EXPECT_NE(r->errorText.find("CURLOPT_PROTOCOLS_STR"), std::string::npos) << r->errorText;
    EXPECT_TRUE(log.contains("refused CURLOPT_PROTOCOLS_STR")) << log.text();
}

}  // namespace
