/*
 * Runs each request on a fresh CurlTransfer, deciding TLS verification per call and logging
 * failures. The client's state, the default user agent and the TLS switch, is read and written
 * from any thread, under a mutex and an atomic respectively.
 */
#include "foundation/HttpClient.h"

#include <curl/curl.h>

#include "foundation/CurlTransfer.h"
#include "foundation/HttpRequest.h"
#include "foundation/HttpResponse.h"
#include "platform/Log.h"

#ifndef PELORA_TLS_VERIFY
// Left undefined, the build verifies TLS peers and host names by default.
#define PELORA_TLS_VERIFY 1
#endif

namespace RK {

HttpClient& HttpClient::shared() {
    // A function-local static is made once even when threads race to it.
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() : tlsVerify_(PELORA_TLS_VERIFY != 0) {
    if (!tlsVerify_) platform::log("RK::HttpClient: built without TLS verification");
}

HttpClient::~HttpClient() = default;

std::string HttpClient::defaultUserAgent() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return defaultUserAgent_;
}

void HttpClient::setDefaultUserAgent(const std::string& userAgent) {
    std::lock_guard<std::mutex> lock(mutex_);
    defaultUserAgent_ = userAgent;
}

void HttpClient::setTlsVerification(bool verify) {
    tlsVerify_.store(verify);
    platform::log("RK::HttpClient: TLS verification turned %s", verify ? "on" : "off");
}

// Always returns a new response the caller must release, even for a null request, whose failure is
// recorded in the response instead.
HttpResponse* HttpClient::send(HttpRequest* request) {
    auto* response = new HttpResponse(request);
    if (request == nullptr) {
        response->curlCode = CURLE_FAILED_INIT;
        response->errorText = "no request";
        platform::log("RK::HttpClient: send without a request");
        return response;
    }
    // Chosen once per call, so setTlsVerification affects only later sends; TlsCheck::Always wins
    // whatever the switch holds.
    const bool verify = request->tlsCheck == HttpRequest::TlsCheck::Always || tlsVerify_.load();
    if (!verify) {
        platform::log("RK::HttpClient: TLS peer and host name NOT verified for %s",
                      request->url.c_str());
    }
    // A new handle each call, freed on return, so no connection or option carries over to the next
    // request.
    CurlTransfer transfer;
    if (transfer.prepare(*request, *response, verify)) {
        transfer.perform(*response);
    } else {
        transfer.reportSetupFailure(*response);
    }
    // A 3xx the request chose not to follow is an answer, not a failure.
    const bool redirectKept = !request->followRedirects && !response->redirectUrl.empty();
    if (!response->succeeded && !redirectKept) {
        platform::log("RK::HttpClient: %s failed: status %d, %s", request->url.c_str(),
                      response->statusCode,
                      response->errorText.empty() ? "no error text" : response->errorText.c_str());
    }
    return response;
}

}  // namespace RK
