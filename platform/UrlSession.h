#pragma once
// The platform's HTTP: one request in, one response out. A session keeps the
// cookies its answers set (in memory, for its own later requests only) and
// may be used from any thread; send() blocks until the transfer ends.
//
// Whoever builds a backend hands each web view a session of its own, so the
// web view fetches pages without knowing which HTTP library does the work.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// Transfer outcomes in libcurl's numbering, which the web layer maps to its
// own error codes. 0 means the transfer completed, whatever the status.
struct UrlError {
    static constexpr int kOk = 0;
    static constexpr int kUnsupportedProtocol = 1;
    static constexpr int kFailedInit = 2;
    static constexpr int kUrlMalformed = 3;
    static constexpr int kCannotResolveProxy = 5;
    static constexpr int kCannotResolveHost = 6;
    static constexpr int kCannotConnect = 7;
    static constexpr int kTimedOut = 28;
    static constexpr int kAbortedByCallback = 42;
};

struct UrlSessionRequest {
    std::string url;
    // "POST" sends the body; "GET" (or empty) is a plain GET; any other
    // method is sent by name, without a body.
    std::string method = "GET";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    // Sent as the User-Agent; a User-Agent among the headers is dropped.
    std::string userAgent;
    int timeoutSeconds = 30;  // the whole transfer
    // Bodies longer than this are cut to it (the transfer still succeeds);
    // 0 keeps any length.
    std::size_t bodyLimit = 0;
    // Off: a 3xx answer comes back as it is, with its target in redirectUrl.
    bool followRedirects = false;
};

struct UrlSessionResponse {
    int errorCode = UrlError::kOk;  // a UrlError value (libcurl's code)
    std::string errorText;          // why the transfer failed; empty when it completed
    long status = 0;                // 0 when no status line arrived
    std::vector<std::pair<std::string, std::string>> headers;  // as received, names as the server wrote them
    std::string body;
    std::string finalUrl;     // the address that answered
    std::string redirectUrl;  // where a 3xx answer points, absolute; empty otherwise
};

class UrlSession {
public:
    virtual ~UrlSession() = default;
    virtual UrlSessionResponse send(const UrlSessionRequest& request) = 0;
};

}  // namespace platform
