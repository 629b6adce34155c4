#pragma once

#include <chrono>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <string_view>

namespace tallyvane::output {

//! The HTTP exchange with the time-stamp server failed: it could not be reached, did not answer in
//! time, or answered with an error status. The message is Romanian.
class TimestampRequestError : public std::runtime_error {
public:
    explicit TimestampRequestError(const std::string& message) : std::runtime_error(message) {}
};

//! How long a time-stamp request may take. A server that never answers would otherwise hold every
//! signed report of a run.
struct TimestampTimeouts {
    std::chrono::milliseconds connect{10'000};  //!< to open the connection
    std::chrono::milliseconds total{30'000};    //!< for the whole exchange
};

//! Sends RFC 3161 time-stamp queries to one server over HTTP or HTTPS (libcurl, a new transfer for
//! each request, the server's certificate checked against the system's authorities).
class TimestampAuthorityClient {
public:
    TimestampAuthorityClient(std::string url, TimestampTimeouts timeouts);

    //! Posts the DER query as "application/timestamp-query" and returns the response body. Throws
    //! TimestampRequestError on any HTTP failure and common::OperationCanceled when `stop` is
    //! requested meanwhile.
    std::string Post(std::string_view query, std::stop_token stop) const;

    //! The address in `text` when it is an absolute URL (with a scheme), else none. Surrounding
    //! blanks are ignored.
    static std::optional<std::string> ParseAbsoluteUrl(std::string_view text);

private:
    std::string url_;
    TimestampTimeouts timeouts_;
};

}  // namespace tallyvane::output
