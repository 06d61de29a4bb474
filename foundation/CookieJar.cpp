/*
 * Makes one libcurl share handle that carries cookies between every transfer given it, with the
 * jar's own mutex serialising libcurl's access from several threads. The constructor creates and
 * configures the share; if either step fails, share_ ends null and transfers fall back to their
 * own cookies. The destructor frees the share, so the jar must outlive every transfer using it.
 */
#include "foundation/CookieJar.h"

#include "foundation/CurlGlobal.h"
#include "platform/Log.h"

namespace RK {

CookieJar::CookieJar() {
    initCurlOnce();
    share_ = curl_share_init();
    if (share_ == nullptr) {
        platform::log("RK::CookieJar: libcurl cannot make a share; cookies stay per transfer");
        return;
    }
    if (!configure()) {
        curl_share_cleanup(share_);
        share_ = nullptr;
    }
}

CookieJar::~CookieJar() {
    if (share_) curl_share_cleanup(share_);
}

bool CookieJar::configure() {
    // Evaluated in order; a refused option is reported by name below.
    const struct {
        const char* name;
        CURLSHcode code;
    } steps[] = {
        {"LOCKFUNC", curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, &CookieJar::lock)},
        {"UNLOCKFUNC", curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, &CookieJar::unlock)},
        {"USERDATA", curl_share_setopt(share_, CURLSHOPT_USERDATA, this)},
        {"SHARE", curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE)},
    };
    // All four options were already set when the array was built; the loop only reports the first
    // one refused.
    for (const auto& step : steps) {
        if (step.code != CURLSHE_OK) {
            platform::log("RK::CookieJar: libcurl refused share option %s: %s; cookies stay per transfer",
                          step.name, curl_share_strerror(step.code));
            return false;
        }
    }
    return true;
}

// One lock for every kind of shared data: the jar shares only cookies.
void CookieJar::lock(CURL*, curl_lock_data, curl_lock_access, void* self) {
    static_cast<CookieJar*>(self)->mutex_.lock();
}

void CookieJar::unlock(CURL*, curl_lock_data, void* self) { static_cast<CookieJar*>(self)->mutex_.unlock(); }

}  // namespace RK
