/*
 * Adapts platform URL session requests to HttpClient: each is converted into an HttpRequest bound
 * to the session's cookie jar, sent through the shared client, and converted back. The body
 * arrives through a sink that copies into the platform response up to its limit; the collected
 * header text is split into pairs, from which the redirect target is chosen.
 */
#include "foundation/CurlUrlSession.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

#include "foundation/CookieJar.h"
#include "foundation/HttpClient.h"
#include "foundation/HttpRequest.h"
#include "foundation/HttpResponse.h"
#include "foundation/Ref.h"
#include "foundation/Strings.h"

namespace RK {
namespace {

// send() copies curlCode straight into errorCode, so these numbers must match; the build stops if
// they drift.
static_assert(platform::UrlError::kUnsupportedProtocol == CURLE_UNSUPPORTED_PROTOCOL &&
                  platform::UrlError::kFailedInit == CURLE_FAILED_INIT &&
                  platform::UrlError::kUrlMalformed == CURLE_URL_MALFORMAT &&
                  platform::UrlError::kCannotResolveProxy == CURLE_COULDNT_RESOLVE_PROXY &&
                  platform::UrlError::kCannotResolveHost == CURLE_COULDNT_RESOLVE_HOST &&
                  platform::UrlError::kCannotConnect == CURLE_COULDNT_CONNECT &&
                  platform::UrlError::kTimedOut == CURLE_OPERATION_TIMEDOUT &&
                  platform::UrlError::kAbortedByCallback == CURLE_ABORTED_BY_CALLBACK,
              "platform::UrlError follows libcurl's numbering");

bool sameName(const std::string& a, const char* b) {
    const std::string lower(b);
    return a.size() == lower.size() &&
           std::equal(a.begin(), a.end(), lower.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Strips spaces, tabs, CR and LF from both ends: "  a b \r" gives "a b" (b = 2, last kept index 4,
// length 3); an all-blank text gives an empty string.
std::string trimmed(const std::string& text) {
    const std::size_t b = text.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return std::string();
    return text.substr(b, text.find_last_not_of(" \t\r\n") - b + 1);
}

RefPtr<HttpRequest> makeRequest(const platform::UrlSessionRequest& in, const std::shared_ptr<CookieJar>& jar) {
    auto request = RefPtr<HttpRequest>::adopt(new HttpRequest);
    request->url = in.url;
    request->method = HttpMethodGet;
    // Only "GET", "POST" and an empty method are mapped; any other name is sent as customMethod,
    // and only POST carries the body.
    if (in.method == "POST") {
        request->method = HttpMethodPost;
        request->body.assign(in.body.begin(), in.body.end());
    } else if (in.method != "GET" && !in.method.empty()) {
        request->customMethod = in.method;
    }
    for (const auto& [name, value] : in.headers) {
        // User-Agent reaches libcurl only through userAgent, so a header of that name, in any
        // letter case, is dropped here.
        if (!sameName(name, "User-Agent")) request->headers.push_back(name + ": " + value);
    }
    request->userAgent = in.userAgent;
    request->timeout = in.timeoutSeconds;
    request->connectTimeout = in.timeoutSeconds;
    request->followRedirects = in.followRedirects;
    request->protocols = "http,https";
    request->cookieJar = jar;
    request->tlsCheck = HttpRequest::TlsCheck::Always;
    return request;
}

// Header lines ("Name: value"), status lines left out.
std::vector<std::pair<std::string, std::string>> headerPairs(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const std::string& line : split(text, "\n")) {
        const std::size_t colon = line.find(':');
        // Lines without a colon, starting with a colon, or beginning with "HTTP/" are skipped;
        // "Content-Type:  text/html" gives ("Content-Type", "text/html").
        if (colon == std::string::npos || colon == 0 || startsWith(line, "HTTP/", 0)) continue;
        out.emplace_back(line.substr(0, colon), trimmed(line.substr(colon + 1)));
    }
    return out;
}

// libcurl resolves a relative Location against the request; an absolute one
// keeps the server's exact text, since libcurl would normalise a private
// scheme's address.
std::string redirectTarget(const HttpResponse& response,
                           const std::vector<std::pair<std::string, std::string>>& headers) {
    if (response.redirectUrl.empty()) return std::string();
    // headerText holds every answer's headers in turn, so searching from the end finds the
    // Location of the last answer.
    for (auto it = headers.rbegin(); it != headers.rend(); ++it) {
        if (sameName(it->first, "Location")) return hasUrlScheme(it->second) ? it->second : response.redirectUrl;
    }
    return response.redirectUrl;
}

}  // namespace

bool hasUrlScheme(const std::string& url) {
    const std::size_t colon = url.find(':');
    // A scheme is a letter then letters, digits, "+", "-" or "." up to the first colon:
    // "tarvel-x:a" passes, while "1a:b", ":b" and "a/b:c" fail.
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    return std::all_of(url.begin() + 1, url.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    });
}

CurlUrlSession::CurlUrlSession() : cookies_(std::make_shared<CookieJar>()) {}

CurlUrlSession::~CurlUrlSession() = default;

platform::UrlSessionResponse CurlUrlSession::send(const platform::UrlSessionRequest& in) {
    RefPtr<HttpRequest> request = makeRequest(in, cookies_);
    platform::UrlSessionResponse out;
    const std::size_t limit = in.bodyLimit;
    // A body past the limit is cut, not refused: the page shows what came.
    request->bodySink = [&out, limit](const char* data, std::size_t length) {
        // With limit 10, 8 bytes kept and a 5-byte chunk, room is 2 and 2 bytes are appended; once
        // full, room is 0 and further chunks are dropped.
        const std::size_t room = limit == 0 ? length : limit - std::min(limit, out.body.size());
        out.body.append(data, std::min(length, room));
        return true;
    };
    auto response = RefPtr<HttpResponse>::adopt(HttpClient::shared().send(request.get()));
    out.errorCode = response->curlCode;
    out.status = response->receivedStatus;
    out.headers = headerPairs(response->headerString());
    out.finalUrl = response->effectiveUrl;
    out.redirectUrl = redirectTarget(*response, out.headers);
    if (out.errorCode != CURLE_OK) {
        out.errorText = response->errorText.empty() ? curl_easy_strerror(static_cast<CURLcode>(out.errorCode))
                                                     : response->errorText;
    }
    return out;
}

}  // namespace RK
