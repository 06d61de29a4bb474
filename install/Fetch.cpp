/*
 * Turns GET requests to the download host into either a usable response or nothing. Both entry
 * points build a request, send it on the shared client and pass the result through keepIfAnswered,
 * which drops any transfer that has error text or a status outside 200–299. downloadAF keeps the
 * body in memory up to maxBody bytes. downloadToFile streams the body into a newly created file
 * and removes that file whenever the answer, a write or the close fails.
 */
#include "install/Fetch.h"

#include <cstdio>

#include "foundation/HttpClient.h"
#include "foundation/HttpRequest.h"
#include "foundation/HttpResponse.h"
#include "platform/Log.h"

namespace install {
namespace {

// Empty (the response released) unless the transfer completed with 2xx.
ResponsePtr keepIfAnswered(ResponsePtr response, const char* url) {
    if (!response) return response;
    // Error text counts as no answer even when a status arrived, and a 404 or 500 page is dropped
    // the same way.
    if (!response->errorText.empty() || response->statusCode < 200 || response->statusCode > 299) {
        platform::log("download: no response from %s (status %d)", url, response->statusCode);
        return ResponsePtr();
    }
    return response;
}

ResponsePtr get(const RK::RefPtr<RK::HttpRequest>& request, const char* url) {
    return keepIfAnswered(ResponsePtr::adopt(RK::HttpClient::shared().send(request.get())), url);
}

}  // namespace

ResponsePtr downloadAF(const char* url, std::size_t maxBody, const RK::HttpCancelFlag& cancel) {
    auto request = RK::RefPtr<RK::HttpRequest>::adopt(new RK::HttpGetRequest());
    request->setUrl(url);
    request->method = RK::HttpMethodGet;
    request->maxBodySize = maxBody;
    request->cancel = cancel;
    // A null url is logged as an empty string, so the log's %s never receives null.
    return get(request, url ? url : "");
}

bool downloadToFile(const std::string& url, const std::string& path, const RK::HttpCancelFlag& cancel) {
    // The old file is removed before the new one is opened, so a failed open leaves nothing at
    // path.
    std::remove(path.c_str());
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        platform::log("download: cannot write %s", path.c_str());
        return false;
    }
    auto request = RK::RefPtr<RK::HttpRequest>::adopt(new RK::HttpGetRequest());
    request->setUrl(url.c_str());
    request->cancel = cancel;
    bool writeFailed = false;
    // Returning false from the sink stops the transfer, and writeFailed lets the log tell a write
    // failure apart from a network failure.
    request->bodySink = [out, &writeFailed](const char* data, std::size_t length) {
        if (std::fwrite(data, 1, length, out) == length) return true;
        writeFailed = true;
        return false;
    };
    const bool answered = static_cast<bool>(get(request, url.c_str()));
    // The file is closed whatever the answer, and a failed close fails the download just as a
    // failed write does.
    const bool closed = std::fclose(out) == 0;
    const bool ok = answered && !writeFailed && closed;
    if (!ok) {
        if (writeFailed || !closed) platform::log("download: writing %s failed", path.c_str());
        std::remove(path.c_str());
    }
    return ok;
}

}  // namespace install
