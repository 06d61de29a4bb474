/*
 * Tests RK::HttpClient's shared client against a loopback HTTP server whose routes, registered in
 * SetUp, cover plain, missing, redirected, echoing, slow, cookie-setting, binary and length-lying
 * answers. Each test builds an HttpRequest with makeRequest and sends it synchronously through
 * HttpClient::shared(). It then checks the response's succeeded flag, statusCode, curlCode, body,
 * errorText and header block, often against what the server recorded. Requests and responses are
 * reference counted and held through RefPtr::adopt. Tests that change process-wide settings of the
 * client, the default user agent and the cookie file, put them back before they end.
 */
#include "foundation/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "foundation/CurlTransfer.h"
#include "foundation/HttpRequest.h"
#include "foundation/HttpResponse.h"
#include "foundation/Ref.h"
#include "platform/Log.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempDir.h"

namespace {

using RK::HttpResponse;
using ResponsePtr = RK::RefPtr<RK::HttpResponse>;
using RequestPtr = RK::RefPtr<RK::HttpRequest>;

// adopt takes over the single reference that new gives, so the RefPtr's release frees the request.
// The method is an RK::HttpMethod* value, and 0 is refused (see
// UnknownMethodFailsWithoutATransfer).
RequestPtr makeRequest(int method, const std::string& url) {
    auto request = RequestPtr::adopt(new RK::HttpRequest);
    request->method = method;
    request->setUrl(url.c_str());
    return request;
}

// send hands back a response with a count of one (see RequestOutlivesItsCallerThroughTheResponse).
// adopt takes that reference without adding one.
ResponsePtr send(const RequestPtr& request) {
    return ResponsePtr::adopt(RK::HttpClient::shared().send(request.get()));
}

ResponsePtr get(const std::string& url) { return send(makeRequest(RK::HttpMethodGet, url)); }

// The block holds the header lines of every response received, including redirect hops, so a 302
// status line stays in it after the redirect is followed.
std::string headers(const ResponsePtr& r) { return r->headerString(); }

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& s = server.server();
        s.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Test", "yes");
            res.set_content("hello", "text/plain");
        });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_header("X-Why", "gone");
            res.set_content("not here", "text/plain");
        });
        // Each handler captures the target pointer, so the targets are string literals that
        // outlive the server.
        auto redirect = [](const char* to) {
            return [to](const httplib::Request&, httplib::Response& res) { res.set_redirect(to, 302); };
        };
        s.Get("/redirect", redirect("/hello"));
        s.Post("/redirect", redirect("/hello"));
        s.Get("/redirect-missing", redirect("/missing"));
        auto echo = [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.method + ":" + req.body, "application/octet-stream");
        };
        s.Post("/echo", echo);
        s.Put("/echo", echo);
        s.Delete("/echo", echo);
        // 2.5 s is longer than the 1 s limit and the 2.3 s bound checked in
        // TransferTimeLimitEndsASlowAnswer.
        s.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2500));
            res.set_content("late", "text/plain");
        });
        s.Get("/cookie/set", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Set-Cookie", "session=abc; Path=/");
            res.set_content("set", "text/plain");
        });
        s.Get("/cookie/check", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("checked", "text/plain");
        });
        s.Get("/binary", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string("a\0b\0", 4), "application/octet-stream");
        });
        // Announces far more than it sends, then drops the connection.
        s.Get("/liar", [](const httplib::Request& req, httplib::Response& res) {
            // The announced length comes from the query, e.g. "/liar?length=1048576". The provider
            // writes "abc" only at offset 0. On the next call, at offset 3, it returns false,
            // which ends the response far short of the announced length.
            const std::size_t announced = std::stoull(req.get_param_value("length"));
            res.set_content_provider(announced, "application/octet-stream",
                                     [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         return offset == 0 && sink.write("abc", 3);
                                     });
        });
        // The routes must be registered before the server starts.
        ASSERT_TRUE(server.start());
    }

    testsupport::LoopbackServer server;
};

TEST_F(HttpClientTest, GetStoresBodyStatusAndHeaderLinesWithOneLineFeed) {
    auto r = get(server.url("/hello"));
    EXPECT_TRUE(r->succeeded);
    EXPECT_EQ(r->statusCode, 200);
    EXPECT_EQ(r->bodyString(), "hello");
    EXPECT_EQ(r->errorText, "");
    const std::string h = headers(r);
    // rfind with position 0 checks a prefix: the block starts with the status line, and its CRLF
    // has become one line feed.
    EXPECT_EQ(h.rfind("HTTP/1.1 200 OK\n", 0), 0u) << h;
    EXPECT_NE(h.find("\nX-Test: yes\n"), std::string::npos) << h;
    EXPECT_EQ(h.find('\r'), std::string::npos);
    // The block ends with "\n\n": the last header line plus the blank line that closes the
    // headers.
    EXPECT_EQ(h.substr(h.size() - 2), "\n\n");  // the blank line ending the block
}

TEST_F(HttpClientTest, BodyKeepsZeroBytes) {
    auto r = get(server.url("/binary"));
    EXPECT_EQ(r->bodyString(), std::string("a\0b\0", 4));
}

TEST_F(HttpClientTest, GetFollowsRedirectsAndTheFinalStatusDecides) {
    auto r = get(server.url("/redirect"));
    EXPECT_TRUE(r->succeeded);
    EXPECT_EQ(r->statusCode, 200);
    EXPECT_EQ(r->bodyString(), "hello");
    // succeeded and statusCode follow the final answer of the chain, while the header block still
    // holds the first hop's 302 line.
    EXPECT_NE(headers(r).find("HTTP/1.1 302"), std::string::npos);

    auto missing = get(server.url("/redirect-missing"));
    EXPECT_FALSE(missing->succeeded);
    EXPECT_EQ(missing->statusCode, 404);
    EXPECT_EQ(missing->bodyString(), "not here");
}

// The announced length is only a hint for reserving room: a lying server
// must neither make us allocate without bound nor crash the transfer.
TEST_F(HttpClientTest, AnnouncedLengthBeyondTheBodyEndsAsAFailure) {
    // 2^40 bytes is far past any reservation, and 2^20 bytes could be reserved. Either way the cut
    // transfer ends as a transport failure with status -1, and the three bytes that did arrive
    // stay in the body.
    for (const char* length : {"1099511627776", "1048576"}) {
        SCOPED_TRACE(length);
        auto r = get(server.url(std::string("/liar?length=") + length));
        EXPECT_FALSE(r->succeeded);
        EXPECT_EQ(r->statusCode, -1);
        EXPECT_FALSE(r->errorText.empty());
        EXPECT_EQ(r->bodyString().substr(0, 3), "abc");
    }
}

TEST_F(HttpClientTest, PostDoesNotFollowRedirects) {
    // POST does not follow redirects. The 302 itself is the result and does not count as success,
    // and the server sees one request only, with no hop to "/hello".
    auto r = send(makeRequest(RK::HttpMethodPost, server.url("/redirect")));
    EXPECT_FALSE(r->succeeded);
    EXPECT_EQ(r->statusCode, 302);
    EXPECT_EQ(server.requests().size(), 1u);
}

// A 404 is a failure of the answer, not of the transfer. Body and headers are kept, errorText
// stays empty, and the client logs "status 404".
TEST_F(HttpClientTest, NotFoundKeepsBodyAndHeadersWithEmptyErrorText) {
    platform::LogCapture log;
    auto r = get(server.url("/missing"));
    EXPECT_FALSE(r->succeeded);
    EXPECT_EQ(r->statusCode, 404);
    EXPECT_EQ(r->bodyString(), "not here");
    EXPECT_NE(headers(r).find("\nX-Why: gone\n"), std::string::npos);
    EXPECT_EQ(r->errorText, "");
    EXPECT_TRUE(log.contains("status 404"));
}

TEST_F(HttpClientTest, UnreachablePortGivesMinusOneAndLibcurlsMessage) {
    testsupport::ClosedPort closed;
    ASSERT_GT(closed.port(), 0);
    // With no listener the transfer fails before any status arrives, so statusCode is -1. "onnect"
    // matches libcurl's text in either case, and the text names the port.
    auto r = get(closed.url("/hello"));
    EXPECT_FALSE(r->succeeded);
    EXPECT_EQ(r->statusCode, -1);
    EXPECT_EQ(r->curlCode, CURLE_COULDNT_CONNECT);
    EXPECT_NE(r->errorText.find("onnect"), std::string::npos) << r->errorText;
    EXPECT_NE(r->errorText.find(std::to_string(closed.port())), std::string::npos) << r->errorText;
}

TEST_F(HttpClientTest, TransferTimeLimitEndsASlowAnswer) {
    auto request = makeRequest(RK::HttpMethodGet, server.url("/slow"));
    // The limit ends the transfer with CURLE_OPERATION_TIMEDOUT in under 2.3 s, before the 2.5 s
    // route could answer.
    request->timeout = 1;
    const auto start = std::chrono::steady_clock::now();
    auto r = send(request);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(r->succeeded);
    EXPECT_EQ(r->statusCode, -1);
    EXPECT_EQ(r->curlCode, CURLE_OPERATION_TIMEDOUT);
    EXPECT_NE(r->errorText.find("timed out"), std::string::npos) << r->errorText;
    EXPECT_LT(took, std::chrono::milliseconds(2300));
}

TEST_F(HttpClientTest, UserAgentAndExtraHeadersAreSent) {
    auto& client = RK::HttpClient::shared();
    const std::string previous = client.defaultUserAgent();
    // The default user agent is taken when the request is made. Restoring it right after
    // makeRequest still sends the new agent, and the shared client is left as other tests expect.
    // Extra headers are given as whole "Name: value" lines.
    client.setDefaultUserAgent("Mozilla/5.0 (Linux) Pelora/1.0.0");
    auto request = makeRequest(RK::HttpMethodGet, server.url("/hello"));
    client.setDefaultUserAgent(previous);
    request->headers = {"X-One: 1", "X-Two: two words"};
    auto r = send(request);
    ASSERT_TRUE(r->succeeded);
    const auto seen = server.lastRequest();
    EXPECT_EQ(seen.header("User-Agent"), "Mozilla/5.0 (Linux) Pelora/1.0.0");
    EXPECT_EQ(seen.header("X-One"), "1");
    EXPECT_EQ(seen.header("X-Two"), "two words");
}

struct BodyCase {
    int method;
    const char* name;
    std::string body;
};

TEST_F(HttpClientTest, MethodsSendTheirBodies) {
    // Covers empty bodies, a 5-byte body with a zero byte inside, PUT with and without a body, and
    // DELETE. Content-Length is checked only for POST, including "0" for the empty body.
    const BodyCase cases[] = {
        {RK::HttpMethodPost, "POST", ""},
        {RK::HttpMethodPost, "POST", std::string("k=v\0z", 5)},
        {RK::HttpMethodPut, "PUT", "put body"},
        {RK::HttpMethodPut, "PUT", ""},
        {RK::HttpMethodDelete, "DELETE", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " with " + std::to_string(c.body.size()) + " bytes");
        auto request = makeRequest(c.method, server.url("/echo"));
        // The body is copied byte by byte, so the embedded zero reaches the server.
        request->body.assign(c.body.begin(), c.body.end());
        auto r = send(request);
        EXPECT_TRUE(r->succeeded) << r->errorText;
        EXPECT_EQ(r->bodyString(), std::string(c.name) + ":" + c.body);
        const auto seen = server.lastRequest();
        EXPECT_EQ(seen.method, c.name);
        EXPECT_EQ(seen.body, c.body);
        if (c.method == RK::HttpMethodPost) {
            EXPECT_EQ(seen.header("Content-Length"), std::to_string(c.body.size()));
        }
    }
}

TEST_F(HttpClientTest, UnknownMethodFailsWithoutATransfer) {
    // Method 0 is refused before any transfer: the server records no request, and the error text
    // mentions the method.
    auto r = send(makeRequest(0, server.url("/hello")));
    EXPECT_FALSE(r->succeeded);
    EXPECT_EQ(r->statusCode, -1);
    EXPECT_NE(r->errorText.find("method"), std::string::npos);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(HttpClientTest, NullRequestGivesAFailedResponse) {
    // Even a null request yields a response object. It has no request, has not succeeded and has
    // status -1.
    auto r = ResponsePtr::adopt(RK::HttpClient::shared().send(nullptr));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->request(), nullptr);
    EXPECT_FALSE(r->succeeded);
    EXPECT_EQ(r->statusCode, -1);
}

// The protected destructor means only release() can delete the object. Each destruction increments
// the counter the test owns.
class TrackedRequest : public RK::HttpGetRequest {
public:
    explicit TrackedRequest(int* destroyed) : destroyed_(destroyed) {}

protected:
    ~TrackedRequest() override { ++*destroyed_; }

private:
    int* destroyed_;
};

TEST_F(HttpClientTest, RequestOutlivesItsCallerThroughTheResponse) {
    int destroyed = 0;
    auto* request = new TrackedRequest(&destroyed);
    request->setUrl(server.url("/hello").c_str());
    // After send the request has two references: the caller's from new and the response's.
    // Releasing the caller's leaves it alive (2 → 1). Releasing the response drops the last one
    // and destroys the request (destroyed becomes 1).
    HttpResponse* response = RK::HttpClient::shared().send(request);
    EXPECT_EQ(response->refCount(), 1);
    EXPECT_EQ(request->refCount(), 2);
    request->release();
    EXPECT_EQ(destroyed, 0);
    ASSERT_EQ(response->request(), request);
    EXPECT_EQ(response->request()->url, server.url("/hello"));
    EXPECT_EQ(response->request()->refCount(), 1);
    response->release();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(HttpClientTest, CookieFileCarriesCookiesBetweenRequests) {
    testsupport::TempDir dir;
    const std::string jar = dir.file("cookies.txt");
    // The cookie file path is process-wide. "/cookie/set" stores the cookie in the file,
    // "/cookie/check" sends it back, and after the path is cleared with "" no Cookie header is
    // sent.
    RK::setCookieFilePath(jar);
    auto set = get(server.url("/cookie/set"));
    auto check = get(server.url("/cookie/check"));
    RK::setCookieFilePath("");
    EXPECT_TRUE(set->succeeded);
    EXPECT_TRUE(std::filesystem::exists(jar));
    EXPECT_EQ(server.lastRequest().header("Cookie"), "session=abc");

    auto without = get(server.url("/cookie/check"));
    EXPECT_FALSE(server.lastRequest().hasHeader("Cookie"));
}

TEST(HttpHeaderReceiver, StoresEveryLineWithOneLineFeed) {
    // Each header line is stored with its trailing CR, LF or CRLF replaced by a single LF. A line
    // without an ending gains one, e.g. "a" becomes "a\n". An empty input stores nothing.
    const std::pair<std::string, std::string> cases[] = {
        {"HTTP/1.1 200 OK\r\n", "HTTP/1.1 200 OK\n"},
        {"\r\n", "\n"},
        {"\n", "\n"},              // bare line feed: no read before the line
        {"X: y\n", "X: y\n"},      // LF-only line keeps its last character
        {"a", "a\n"},
        {"\r", "\n"},
        {"", ""},
    };
    for (const auto& [line, stored] : cases) {
        SCOPED_TRACE(testing::PrintToString(line));
        // An exact-size heap copy lets ASan see any read or write outside it.
        std::unique_ptr<char[]> data(new char[line.size() ? line.size() : 1]);
        std::memcpy(data.get(), line.data(), line.size());
        std::vector<char> text;
        // Called as libcurl calls a header callback, with size 1 and the byte count as nmemb. The
        // return must equal the bytes handed in, since libcurl aborts the transfer on any other
        // count.
        EXPECT_EQ(RK::CurlTransfer::receiveHeader(data.get(), 1, line.size(), &text), line.size());
        EXPECT_EQ(std::string(text.begin(), text.end()), stored);
    }
}

}  // namespace
