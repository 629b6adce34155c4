#pragma once

#include "core/net/http_client.h"

namespace tallyvane::net {

//! HTTP over libcurl: http and https only, certificates verified, at most 5 redirects and never from
//! https to http, the request's time-out over the whole exchange, the body capped, a stop request
//! ending the transfer. Safe from any thread; each request has a handle of its own.
class CurlHttpClient final : public IHttpClient {
public:
    HttpResponse Get(const HttpRequest& request, std::stop_token stop = {}) override;
};

}  // namespace tallyvane::net
