#include "platform/tcp_connect.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/socket_exception.h"
#include "platform/unique_fd.h"

namespace tallyvane::platform {

namespace {

constexpr std::int32_t kTimedOut = CodeOf(SocketError::kTimedOut);
constexpr std::int32_t kInterrupted = CodeOf(SocketError::kInterrupted);
// How often a pending connect looks at the stop token.
constexpr std::chrono::milliseconds kPollSlice{50};

// An errno without a Windows Sockets counterpart reads as WSASYSCALLFAILURE,
// which names no particular cause.
std::int32_t FromErrno(int error) { return WindowsSocketErrorFromErrno(error).value_or(10107); }

//! One connect attempt to one resolved address; no value when connected.
std::optional<std::int32_t> ConnectOne(const addrinfo& address, std::chrono::steady_clock::time_point deadline,
                                       const std::stop_token& stop) {
    UniqueFd socket(
        ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address.ai_protocol));
    if (socket.Get() < 0) return FromErrno(errno);
    if (::connect(socket.Get(), address.ai_addr, address.ai_addrlen) == 0) return std::nullopt;
    if (errno != EINPROGRESS) return FromErrno(errno);
    for (;;) {
        if (stop.stop_requested()) return kInterrupted;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return kTimedOut;
        pollfd descriptor{socket.Get(), POLLOUT, 0};
        const int ready = ::poll(&descriptor, 1, static_cast<int>(std::min(left, kPollSlice).count()));
        if (ready < 0 && errno != EINTR) return FromErrno(errno);
        if (ready <= 0) continue;
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(socket.Get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0) return FromErrno(errno);
        return error == 0 ? std::nullopt : std::optional<std::int32_t>(FromErrno(error));
    }
}

}  // namespace

std::optional<std::int32_t> TryTcpConnect(std::string_view host, int port, std::chrono::milliseconds timeout,
                                          std::stop_token stop) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* addresses = nullptr;
    const std::string host_text(host);
    const std::string port_text = std::to_string(port);
    const int resolved = ::getaddrinfo(host_text.c_str(), port_text.c_str(), &hints, &addresses);
    if (resolved != 0) return WindowsSocketErrorFromResolver(resolved).value_or(CodeOf(SocketError::kHostNotFound));
    std::optional<std::int32_t> last_error = kTimedOut;
    for (const addrinfo* address = addresses; address != nullptr; address = address->ai_next) {
        last_error = ConnectOne(*address, deadline, stop);
        if (!last_error || *last_error == kInterrupted || *last_error == kTimedOut) break;
    }
    ::freeaddrinfo(addresses);
    return last_error;
}

}  // namespace tallyvane::platform
