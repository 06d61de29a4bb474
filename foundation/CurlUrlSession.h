#pragma once
// The platform's UrlSession on RK::HttpClient: each request goes through the
// client's one libcurl transfer, with this session's own in-memory cookie
// jar, TLS always verified and only http and https allowed.
#include <memory>

#include "platform/UrlSession.h"

namespace RK {

class CookieJar;

class CurlUrlSession final : public platform::UrlSession {
public:
    CurlUrlSession();
    ~CurlUrlSession() override;

    platform::UrlSessionResponse send(const platform::UrlSessionRequest& request) override;

private:
    std::shared_ptr<CookieJar> cookies_;
};

// True when url starts with a scheme ("http:", "tarvel-x:"), so it is
// absolute and not to be resolved against another address.
bool hasUrlScheme(const std::string& url);

}  // namespace RK
