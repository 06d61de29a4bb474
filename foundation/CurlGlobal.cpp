#include "foundation/CurlGlobal.h"

#include <curl/curl.h>

#include <mutex>

#include "platform/Log.h"

namespace RK {

void initCurlOnce() {
    // curl_global_init is not safe against threads racing to it; call_once is.
    static std::once_flag once;
    std::call_once(once, [] {
        const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
        if (code != CURLE_OK) {
            platform::log("RK::HttpClient: libcurl set-up failed: %s; every transfer will fail",
                          curl_easy_strerror(code));
        }
    });
}

}  // namespace RK
