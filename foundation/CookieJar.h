#pragma once
// Cookies kept in memory and shared by every transfer that names the jar,
// from any thread. What one jar holds is never seen by another, nor written
// to disk. Used through HttpRequest::cookieJar.
#include <curl/curl.h>

#include <mutex>

namespace RK {

class CookieJar {
public:
    CookieJar();
    ~CookieJar();
    CookieJar(const CookieJar&) = delete;
    CookieJar& operator=(const CookieJar&) = delete;

    // Null when libcurl could not make the share; transfers then keep their
    // cookies to themselves.
    CURLSH* share() const { return share_; }

private:
    static void lock(CURL*, curl_lock_data, curl_lock_access, void* self);
    static void unlock(CURL*, curl_lock_data, void* self);
    bool configure();

    CURLSH* share_ = nullptr;
    std::mutex mutex_;
};

}  // namespace RK
