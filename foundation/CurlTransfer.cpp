#include "foundation/CurlTransfer.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "foundation/CookieJar.h"
#include "foundation/CurlGlobal.h"
#include "foundation/HttpResponse.h"
#include "platform/Log.h"

namespace RK {

// Every option goes through set(), which names a refused one in the log and
// in the response; the name is the option's own spelling.
#define RK_CURL_SET(option, value) set(option, #option, value)

CurlTransfer::CurlTransfer() {
    initCurlOnce();
    handle_ = curl_easy_init();
    if (handle_ == nullptr) platform::log("RK::HttpClient: libcurl cannot make a transfer handle");
}

CurlTransfer::~CurlTransfer() {
    if (handle_) curl_easy_cleanup(handle_);
    curl_slist_free_all(headerList_);
}

template <typename T>
bool CurlTransfer::set(CURLoption option, const char* name, T value) {
    const CURLcode code = curl_easy_setopt(handle_, option, value);
    if (code == CURLE_OK) return true;
    setupCode_ = code;
    std::snprintf(errorBuffer_, sizeof errorBuffer_, "libcurl refused %s: %s", name, curl_easy_strerror(code));
    platform::log("RK::HttpClient: %s", errorBuffer_);
    return false;
}

bool CurlTransfer::prepare(HttpRequest& request, HttpResponse& response, bool verifyTls) {
    if (handle_ == nullptr) {
        setupCode_ = CURLE_FAILED_INIT;
        std::snprintf(errorBuffer_, sizeof errorBuffer_, "libcurl cannot make a transfer handle");
        return false;
    }
    return setCommonOptions(request, response, verifyTls) && setHeaderOptions(request) &&
           setCancelOptions(request) && setCookieOptions(request) && setMethodOptions(request);
}

void CurlTransfer::reportSetupFailure(HttpResponse& response) const {
    response.curlCode = setupCode_ != CURLE_OK ? setupCode_ : CURLE_FAILED_INIT;
    response.errorText = errorBuffer_;
    if (response.errorText.empty()) response.errorText = "cannot prepare the transfer";
}

bool CurlTransfer::setCommonOptions(HttpRequest& request, HttpResponse& response, bool verifyTls) {
    bodyTarget_.body = &response.body;
    bodyTarget_.handle = handle_;
    bodyTarget_.sink = request.bodySink ? &request.bodySink : nullptr;
    bodyTarget_.maxBody = request.maxBodySize;
    // libcurl refuses a longer announced length before any body byte; the
    // receiver enforces the limit on bodies without a length.
    if (request.maxBodySize > 0 &&
        !RK_CURL_SET(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodySize))) {
        return false;
    }
    if (!request.protocols.empty() && (!RK_CURL_SET(CURLOPT_PROTOCOLS_STR, request.protocols.c_str()) ||
                                       !RK_CURL_SET(CURLOPT_REDIR_PROTOCOLS_STR, request.protocols.c_str()))) {
        return false;
    }
    return RK_CURL_SET(CURLOPT_ERRORBUFFER, errorBuffer_) &&
           RK_CURL_SET(CURLOPT_SSL_VERIFYPEER, verifyTls ? 1L : 0L) &&
           RK_CURL_SET(CURLOPT_SSL_VERIFYHOST, verifyTls ? 2L : 0L) &&
           // Time limits without SIGALRM, so send() works off the main thread.
           RK_CURL_SET(CURLOPT_NOSIGNAL, 1L) && RK_CURL_SET(CURLOPT_TIMEOUT, static_cast<long>(request.timeout)) &&
           RK_CURL_SET(CURLOPT_CONNECTTIMEOUT, static_cast<long>(request.connectTimeout)) &&
           RK_CURL_SET(CURLOPT_URL, request.url.c_str()) &&
           RK_CURL_SET(CURLOPT_WRITEFUNCTION, &CurlTransfer::receiveBody) &&
           RK_CURL_SET(CURLOPT_WRITEDATA, &bodyTarget_) &&
           RK_CURL_SET(CURLOPT_HEADERFUNCTION, &CurlTransfer::receiveHeader) &&
           RK_CURL_SET(CURLOPT_HEADERDATA, &response.headerText) &&
           RK_CURL_SET(CURLOPT_USERAGENT, request.userAgent.c_str());
}

bool CurlTransfer::setHeaderOptions(HttpRequest& request) {
    if (request.headers.empty()) return true;
    for (const std::string& line : request.headers) {
        curl_slist* grown = curl_slist_append(headerList_, line.c_str());
        if (grown == nullptr) {
            setupCode_ = CURLE_OUT_OF_MEMORY;
            std::snprintf(errorBuffer_, sizeof errorBuffer_, "no memory for the request's header lines");
            platform::log("RK::HttpClient: %s", errorBuffer_);
            return false;
        }
        headerList_ = grown;
    }
    return RK_CURL_SET(CURLOPT_HTTPHEADER, headerList_);
}

// libcurl asks the progress callback many times a second while bytes flow
// and about once a second while the line is quiet, so a cancelled transfer
// ends within that time.
bool CurlTransfer::setCancelOptions(HttpRequest& request) {
    if (!request.cancel) return true;
    // The request outlives the transfer, and so does the flag it holds.
    return RK_CURL_SET(CURLOPT_XFERINFOFUNCTION, &CurlTransfer::checkCancel) &&
           RK_CURL_SET(CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(request.cancel.get())) &&
           RK_CURL_SET(CURLOPT_NOPROGRESS, 0L);
}

int CurlTransfer::checkCancel(void* flag, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(flag)->load() ? 1 : 0;
}

bool CurlTransfer::setCookieOptions(HttpRequest& request) {
    if (request.cookieJar) {
        // An empty file name turns the cookie engine on without any file.
        if (!RK_CURL_SET(CURLOPT_COOKIEFILE, "")) return false;
        return request.cookieJar->share() == nullptr || RK_CURL_SET(CURLOPT_SHARE, request.cookieJar->share());
    }
    const std::string cookies = cookieFilePath();
    if (cookies.empty()) return true;
    // libcurl copies string options, so the local string may go afterwards.
    return RK_CURL_SET(CURLOPT_COOKIEFILE, cookies.c_str()) && RK_CURL_SET(CURLOPT_COOKIEJAR, cookies.c_str());
}

bool CurlTransfer::setMethodOptions(HttpRequest& request) {
    const long follow = request.followRedirects ? 1L : 0L;
    if (!request.customMethod.empty()) {
        return RK_CURL_SET(CURLOPT_CUSTOMREQUEST, request.customMethod.c_str()) &&
               RK_CURL_SET(CURLOPT_FOLLOWLOCATION, follow);
    }
    // libcurl does not copy POSTFIELDS: the request outlives the transfer.
    // An empty body is "", never null, which would make libcurl read stdin.
    const char* fields = request.body.empty() ? "" : request.body.data();
    const long fieldsSize = static_cast<long>(request.body.size());
    switch (request.method) {
        case HttpMethodGet:
            return RK_CURL_SET(CURLOPT_FOLLOWLOCATION, follow);
        case HttpMethodPost:
            return RK_CURL_SET(CURLOPT_POST, 1L) && RK_CURL_SET(CURLOPT_POSTFIELDS, fields) &&
                   RK_CURL_SET(CURLOPT_POSTFIELDSIZE, fieldsSize);
        case HttpMethodPut:
            return RK_CURL_SET(CURLOPT_CUSTOMREQUEST, "PUT") && RK_CURL_SET(CURLOPT_POSTFIELDS, fields) &&
                   RK_CURL_SET(CURLOPT_POSTFIELDSIZE, fieldsSize);
        case HttpMethodDelete:
            return RK_CURL_SET(CURLOPT_CUSTOMREQUEST, "DELETE") && RK_CURL_SET(CURLOPT_FOLLOWLOCATION, follow);
        default:
            setupCode_ = CURLE_UNSUPPORTED_PROTOCOL;
            std::snprintf(errorBuffer_, sizeof errorBuffer_, "unsupported HTTP method %d", request.method);
            platform::log("RK::HttpClient: %s", errorBuffer_);
            return false;
    }
}

#undef RK_CURL_SET

void CurlTransfer::perform(HttpResponse& response) {
    const CURLcode code = curl_easy_perform(handle_);
    long status = 0;
    const bool haveStatus = curl_easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK;
    response.curlCode = code;
    response.receivedStatus = haveStatus ? status : 0;
    response.statusCode = code == CURLE_OK && haveStatus ? static_cast<int>(status) : -1;
    response.succeeded = response.statusCode >= 200 && response.statusCode <= 299;
    char* url = nullptr;
    if (curl_easy_getinfo(handle_, CURLINFO_EFFECTIVE_URL, &url) == CURLE_OK && url) response.effectiveUrl = url;
    url = nullptr;
    if (curl_easy_getinfo(handle_, CURLINFO_REDIRECT_URL, &url) == CURLE_OK && url) response.redirectUrl = url;
    if (code == CURLE_FILESIZE_EXCEEDED || bodyTarget_.tooLarge) reportBodyTooLarge(response, code);
    if (!response.succeeded) response.errorText = errorBuffer_;
}

void CurlTransfer::reportBodyTooLarge(HttpResponse& response, CURLcode code) {
    if (code == CURLE_FILESIZE_EXCEEDED) {
        platform::log("RK::HttpClient: announced body longer than the limit of %zu bytes, transfer refused",
                      bodyTarget_.maxBody);
    }
    response.bodyTooLarge = true;
    // What arrived before the limit is not the answer; do not keep it.
    std::vector<char>().swap(response.body);
    std::snprintf(errorBuffer_, sizeof errorBuffer_, "response body over the limit of %zu bytes",
                  bodyTarget_.maxBody);
}

namespace {

// Growing a vector chunk by chunk to tens of MiB copies and faults the body
// several times over; one reservation for the announced length avoids that.
// A lying server can only make us reserve up to the cap, never more.
constexpr curl_off_t kMaxReservation = 512 * 1024 * 1024;

}  // namespace

void CurlTransfer::reserveAnnouncedLength(CurlBodyTarget& target) {
    target.reserved = true;
    curl_off_t announced = -1;
    if (target.handle == nullptr ||
        curl_easy_getinfo(target.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) != CURLE_OK) {
        return;
    }
    if (announced > 0 && announced <= kMaxReservation) {
        target.body->reserve(target.body->size() + static_cast<std::size_t>(announced));
    }
}

bool CurlTransfer::withinLimit(CurlBodyTarget& target, std::size_t n) {
    target.received += n;
    if (target.maxBody == 0 || target.received <= target.maxBody) return true;
    target.tooLarge = true;
    platform::log("RK::HttpClient: body longer than the limit of %zu bytes, transfer aborted", target.maxBody);
    return false;
}

std::size_t CurlTransfer::receiveBody(char* data, std::size_t size, std::size_t count, void* target) {
    const std::size_t n = size * count;
    auto* t = static_cast<CurlBodyTarget*>(target);
    if (!withinLimit(*t, n)) return 0;
    // An exception (a sink that throws, memory running out) must not unwind
    // through libcurl's C frames; it ends the transfer instead.
    try {
        if (t->sink == nullptr) {
            if (!t->reserved) reserveAnnouncedLength(*t);
            t->body->insert(t->body->end(), data, data + n);
            return n;
        }
        if ((*t->sink)(data, n)) return n;
        platform::log("RK::HttpClient: body sink refused %zu bytes, transfer aborted", n);
    } catch (const std::bad_alloc&) {
        platform::log("RK::HttpClient: out of memory for the body, transfer aborted");
    } catch (...) {
        platform::log("RK::HttpClient: body sink threw, transfer aborted");
    }
    return 0;  // anything but n makes libcurl stop with a write error
}

std::size_t CurlTransfer::receiveHeader(char* data, std::size_t size, std::size_t count,
                                        void* headerText) {
    const std::size_t n = size * count;
    if (n == 0) return 0;
    auto* text = static_cast<std::vector<char>*>(headerText);
    // Lines normally end in CR LF; a server may send a bare LF, or (at the
    // very end) nothing. Whatever the ending, store the line with one "\n".
    std::size_t keep = n;
    if (keep > 0 && data[keep - 1] == '\n') --keep;
    if (keep > 0 && data[keep - 1] == '\r') --keep;
    text->insert(text->end(), data, data + keep);
    text->push_back('\n');
    return n;
}

}  // namespace RK
