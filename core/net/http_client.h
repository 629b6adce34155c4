#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tallyvane::net {

//! One header line: its name and its value.
using HttpHeader = std::pair<std::string, std::string>;

enum class HttpMethod { Get, Post };

//! A request.
struct HttpRequest {
    std::string url;  //!< http or https only
    std::vector<HttpHeader> headers;
    //! The whole request, from the connect to the last byte of the answer.
    std::chrono::milliseconds timeout{30000};
    //! An answer with a longer body fails the request instead of filling the memory.
    std::size_t max_body_bytes = 1024 * 1024;
    HttpMethod method = HttpMethod::Get;
    std::string body;  //!< sent with a POST
    //! Opening the connection alone; none: only `timeout` bounds it.
    std::optional<std::chrono::milliseconds> connect_timeout;
    //! Whether a redirect is followed (at most 5, never from https to http).
    bool follow_redirects = true;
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

//! A request that got no answer: no connection, a time-out, a TLS failure, a body over its limit.
class HttpRequestError : public std::runtime_error {
public:
    enum class Reason { Failed, TimedOut, TooLarge };

    HttpRequestError(const std::string& message, Reason reason, std::string detail = {})
        : std::runtime_error(message), reason_(reason), detail_(std::move(detail)) {}

    Reason Why() const noexcept { return reason_; }
    //! The transport's own words for the failure ("Couldn't connect to server").
    const std::string& Detail() const noexcept { return detail_; }

private:
    Reason reason_;
    std::string detail_;
};

//! Sends HTTP requests. The program uses CurlHttpClient; a test may hand code its own.
class IHttpClient {
public:
    virtual ~IHttpClient() = default;
    //! The answer, whatever its status. Throws HttpRequestError when no answer came and
    //! common::OperationCanceled when `stop` was requested first.
    virtual HttpResponse Send(const HttpRequest& request, std::stop_token stop = {}) = 0;
};

}  // namespace tallyvane::net
