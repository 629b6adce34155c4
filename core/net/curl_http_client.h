#pragma once

#include "core/net/http_client.h"

namespace tallyvane::net {

//! HTTP over libcurl: http and https only, certificates verified against the system's authorities,
//! redirects as the request allows, the request's time-outs, the body capped, a stop request ending
//! the transfer. Safe from any thread; each request has a transfer of its own.
class CurlHttpClient final : public IHttpClient {
public:
    HttpResponse Send(const HttpRequest& request, std::stop_token stop = {}) override;
};

}  // namespace tallyvane::net
