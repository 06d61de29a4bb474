#include "avatar/PartFetch.h"

#include <algorithm>
#include <optional>

#include "avatar/DiskCache.h"
#include "foundation/FileSystem.h"
#include "foundation/HttpClient.h"
#include "foundation/HttpResponse.h"
#include "foundation/Ref.h"

namespace avatar {
namespace {

std::optional<std::string> cachedName(const std::string& url, const FetchSettings& settings) {
    if (settings.cacheDirectory.empty()) return std::nullopt;
    return cacheFileName(url, settings.applicationBase);
}

void fetchFromNetwork(FetchedFile& file, const std::optional<std::string>& name, const FetchSettings& settings) {
    auto request = RK::RefPtr<RK::HttpGetRequest>::adopt(new RK::HttpGetRequest());
    request->setUrl(file.url.c_str());
    if (!settings.userAgent.empty()) request->userAgent = settings.userAgent;
    // libcurl takes 0 as "no limit"; a part fetch always has one.
    const int seconds = static_cast<int>(std::max<std::chrono::seconds::rep>(settings.timeout.count(), 1));
    request->timeout = seconds;
    request->connectTimeout = seconds;
    request->maxBodySize = kMaxPartFileBytes;
    request->cancel = settings.cancel;
    const auto response = RK::RefPtr<RK::HttpResponse>::adopt(RK::HttpClient::shared().send(request.get()));
    // No status at all means the server never answered in time or could
    // not be reached: the load has to be retried, unlike a file the server
    // refuses (a status) or one too large to take.
    file.timedOut = response->statusCode < 0 && !response->bodyTooLarge;
    file.ok = response->succeeded && response->statusCode == 200;
    if (!file.ok) return;
    file.bytes.assign(response->body.begin(), response->body.end());
    if (name) writeCachedFile(settings.cacheDirectory, *name, file.bytes);
}

}  // namespace

FetchedFile fetchPart(int number, const std::string& url, const FetchSettings& settings) {
    FetchedFile file;
    file.number = number;
    file.url = url;
    const std::optional<std::string> name = cachedName(url, settings);
    if (name && RK::makeDirectories(settings.cacheDirectory)) {
        if (std::optional<std::string> bytes = readCachedFile(settings.cacheDirectory + "/" + *name)) {
            file.bytes = std::move(*bytes);
            file.ok = true;
            file.fromCache = true;
            return file;
        }
    }
    fetchFromNetwork(file, name, settings);
    return file;
}

}  // namespace avatar
