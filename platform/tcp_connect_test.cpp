#include "platform/tcp_connect.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <netdb.h>
#include <cerrno>

#include "platform/socket_exception.h"

namespace tallyvane::platform {
namespace {

//! A listening socket on a free loopback port; closing it leaves the port refused.
class LoopbackListener {
public:
    LoopbackListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd_, 4);
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~LoopbackListener() { Close(); }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int Port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

TEST(TryTcpConnect, ReportsWhyAConnectionFailed) {
    LoopbackListener listener;
    EXPECT_EQ(TryTcpConnect("127.0.0.1", listener.Port(), std::chrono::seconds(2)), std::nullopt);
    listener.Close();
    EXPECT_EQ(TryTcpConnect("127.0.0.1", listener.Port(), std::chrono::seconds(2)), 10061);
    EXPECT_EQ(TryTcpConnect("no-such-host.invalid", 3050, std::chrono::seconds(2)), 11001);
}

TEST(SocketErrorTable, PosixAndResolverErrorsMapToWindowsNumbers) {
    EXPECT_EQ(WindowsSocketErrorFromErrno(ECONNREFUSED), 10061);
    EXPECT_EQ(WindowsSocketErrorFromErrno(EADDRINUSE), 10048);
    EXPECT_EQ(WindowsSocketErrorFromErrno(ENOBUFS), 10055);
    EXPECT_EQ(WindowsSocketErrorFromErrno(ETIMEDOUT), 10060);
    EXPECT_EQ(WindowsSocketErrorFromErrno(EHOSTUNREACH), 10065);
    EXPECT_EQ(WindowsSocketErrorFromErrno(ENETUNREACH), 10051);
    EXPECT_EQ(WindowsSocketErrorFromErrno(ECONNRESET), 10054);
    EXPECT_EQ(WindowsSocketErrorFromErrno(ENOENT), std::nullopt);
    EXPECT_EQ(WindowsSocketErrorFromResolver(EAI_NONAME), 11001);
    EXPECT_EQ(WindowsSocketErrorFromResolver(EAI_AGAIN), 11002);
    EXPECT_EQ(WindowsSocketErrorFromResolver(0), std::nullopt);
}

}  // namespace
}  // namespace tallyvane::platform
