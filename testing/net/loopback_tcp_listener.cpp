/*
 * Runs a loopback TCP endpoint on one background thread that accepts connections and either closes
 * them or keeps them open unread. The constructor opens the socket and the wake pipe before it
 * starts the thread; the destructor writes to the pipe, joins the thread and only then closes the
 * descriptors. Nothing locks held_, because the thread alone touches it until the join.
 */
#include "testing/net/loopback_tcp_listener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string>

namespace tallyvane::testing {

namespace {

//! A socket bound to 127.0.0.1 and a port the system picks; its port in `port`.
int BindLoopback(std::uint16_t& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket() failed: errno " + std::to_string(errno));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Port 0 in the zeroed address asks the system for a free port, and getsockname() writes the
    // chosen one back into address.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // close() may change errno, so it is kept first.
        const int error = errno;
        ::close(fd);
        throw std::runtime_error("binding a loopback port failed: errno " + std::to_string(error));
    }
    port = ntohs(address.sin_port);
    return fd;
}

}  // namespace

LoopbackTcpListener::LoopbackTcpListener(Behaviour behaviour) : behaviour_(behaviour) {
    listener_ = BindLoopback(port_);
    if (::listen(listener_, 64) != 0 || ::pipe2(wake_, O_CLOEXEC) != 0) {
        ::close(listener_);
        throw std::runtime_error("listen() failed: errno " + std::to_string(errno));
    }
    thread_ = std::thread([this] { Serve(); });
}

LoopbackTcpListener::~LoopbackTcpListener() {
    const char stop = 1;
    (void)!::write(wake_[1], &stop, 1);
    thread_.join();
    for (const int connection : held_) ::close(connection);
    ::close(listener_);
    ::close(wake_[0]);
    ::close(wake_[1]);
}

void LoopbackTcpListener::Serve() {
    for (;;) {
        pollfd watched[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // The pipe is looked at first, so a stop wins over a connection still waiting.
        if (watched[1].revents != 0) return;
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        // Counted before the close, so a client that sees its connection end finds it in
        // AcceptedCount().
        ++accepted_;
        if (behaviour_ == Behaviour::CloseAtOnce) {
            ::close(connection);
        } else {
            held_.push_back(connection);
        }
    }
}

std::uint16_t LoopbackTcpListener::RefusingPort() {
    std::uint16_t port = 0;
    ::close(BindLoopback(port));
    return port;
}

}  // namespace tallyvane::testing
