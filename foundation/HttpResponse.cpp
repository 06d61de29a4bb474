#include "foundation/HttpResponse.h"

#include "foundation/HttpRequest.h"

namespace RK {

HttpResponse::HttpResponse(HttpRequest* request) : request_(RefPtr<HttpRequest>::retainOf(request)) {}

// Defined here, where HttpRequest is complete, so request_ can release it.
HttpResponse::~HttpResponse() = default;

}  // namespace RK
