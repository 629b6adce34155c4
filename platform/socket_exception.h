#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/socket_error.h"

namespace tallyvane::platform {

//! A failed socket operation. The code is always a Windows Sockets error
//! number (SocketError: 10061 refused, 11001 host not found, ...), whatever the operating
//! system, so that the failure classification and the messages built on it
//! read the same on every platform.
class SocketException : public std::runtime_error {
public:
    SocketException(std::int32_t socket_error_code, const std::string& message)
        : std::runtime_error(message), socket_error_code_(socket_error_code) {}

    std::int32_t SocketErrorCode() const noexcept { return socket_error_code_; }

private:
    std::int32_t socket_error_code_;
};

//! The Windows Sockets number of a POSIX errno value of a socket call; no
//! value for errors that have no socket meaning.
std::optional<std::int32_t> WindowsSocketErrorFromErrno(int posix_errno) noexcept;

//! The Windows Sockets number of a getaddrinfo() result (EAI_*); no value for
//! 0 and for results that have no counterpart.
std::optional<std::int32_t> WindowsSocketErrorFromResolver(int eai_code) noexcept;

}  // namespace tallyvane::platform
