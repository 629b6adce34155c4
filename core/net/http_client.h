#pragma once

#include <chrono>
#include <cstddef>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tallyvane::net {

//! One header line: its name and its value.
using HttpHeader = std::pair<std::string, std::string>;

//! A GET request.
struct HttpRequest {
    std::string url;  //!< http or https only
    std::vector<HttpHeader> headers;
    //! The whole request, from the connect to the last byte of the answer.
    std::chrono::milliseconds timeout{30000};
    //! An answer with a longer body fails the request instead of filling the memory.
    std::size_t max_body_bytes = 1024 * 1024;
};

//! The answer to a request, whatever its status.
struct HttpResponse {
    int status = 0;
    std::vector<HttpHeader> headers;  //!< of the final answer, in the order they came
    std::string body;

    bool IsSuccess() const noexcept { return status >= 200 && status <= 299; }
    //! The values of every header of that name (compared without regard to case), in order.
    std::vector<std::string> HeaderValues(std::string_view name) const;
    bool HasHeader(std::string_view name) const { return !HeaderValues(name).empty(); }
};

//! A request that got no answer: no connection, a time-out, a TLS failure, a body over its limit,
//! a stop request.
class HttpRequestError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

//! Sends HTTP requests. The program uses CurlHttpClient; a test may hand code its own.
class IHttpClient {
public:
    virtual ~IHttpClient() = default;
    //! The answer, whatever its status. Throws HttpRequestError when no answer came.
    virtual HttpResponse Get(const HttpRequest& request, std::stop_token stop = {}) = 0;
};

}  // namespace tallyvane::net
