#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string_view>

namespace tallyvane::platform {

//! Opens a TCP connection to host:port and closes it again, to learn whether
//! (and why not) the host accepts connections there. Returns no value when
//! the connection was made, otherwise the Windows Sockets error of the
//! failure: 11001 for a name that does not resolve, 10061 for a refused port,
//! 10060 when the time-out passed first, 10004 when the stop token fired.
std::optional<std::int32_t> TryTcpConnect(std::string_view host, int port, std::chrono::milliseconds timeout,
                                          std::stop_token stop = {});

}  // namespace tallyvane::platform
