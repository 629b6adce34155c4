#include "core/connection/fb_attach_support.h"

#include <ibase.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/socket_exception.h"
#include "platform/tcp_connect.h"

namespace tallyvane::connection::fb {

namespace {

// The client reports a failed connect without saying why; a connect of our
// own to the same endpoint finds out, within this bound.
constexpr int kDefaultProbeSeconds = 5;

//! The Windows Sockets error behind a failed network attach, when one can be found.
std::optional<std::int32_t> SocketErrorOf(Firebird::IStatus* status, const FbException& error,
                                          const FbConnectionOptions& options, const std::stop_token& stop) {
    if (const auto os_error = OsErrorOf(status)) {
        if (auto code = platform::WindowsSocketErrorFromErrno(*os_error)) return code;
    }
    if (!error.HasErrorCode(isc_net_connect_err) && !error.HasErrorCode(isc_net_lookup_err)) return std::nullopt;
    const int seconds =
        std::clamp(options.connect_timeout_seconds.value_or(kDefaultProbeSeconds), 1, kDefaultProbeSeconds);
    return platform::TryTcpConnect(options.data_source, options.port, std::chrono::seconds(seconds), stop);
}

}  // namespace

std::string ClientConfig(const FbConnectionOptions& options) {
    std::string config = options.server_type == FbServerType::Embedded ? "Providers=Engine12" : "Providers=Remote";
    if (options.strict_remote_auth) config += "\nAuthClient=Srp256, Srp\nWireCrypt=Required";
    return config;
}

void ThrowAttachFailure(Firebird::IStatus* status, const FbConnectionOptions& options, const std::stop_token& stop) {
    FbException error = MakeFbException(status);
    if (options.server_type == FbServerType::Default) error.SetServer(options.data_source, options.port);
    if (options.server_type == FbServerType::Default && error.HasErrorCode(isc_network_error)) {
        if (const auto code = SocketErrorOf(status, error, options, stop)) {
            try {
                const auto os_error = OsErrorOf(status);
                throw platform::SocketException(*code, os_error ? std::strerror(*os_error) : error.what());
            } catch (const platform::SocketException&) {
                std::throw_with_nested(error);
            }
        }
    }
    throw error;
}

}  // namespace tallyvane::connection::fb
