#pragma once
// Getting one part file: from the disk cache when it holds the file,
// otherwise by HTTP GET, storing a good answer in the cache. Blocking; run
// on the loader's background queue.
#include <chrono>
#include <string>

#include "avatar/LoadOutcome.h"
#include "foundation/HttpRequest.h"

namespace avatar {

struct FetchSettings {
    std::string cacheDirectory;   // empty: no disk cache
    std::string applicationBase;  // "http://" + host, for the cache names
    std::string userAgent;        // empty: the HTTP client's default
    std::chrono::seconds timeout;
    RK::HttpCancelFlag cancel;    // aborts a transfer in flight
};

FetchedFile fetchPart(int number, const std::string& url, const FetchSettings& settings);

}  // namespace avatar
