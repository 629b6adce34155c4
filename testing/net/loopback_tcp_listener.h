#pragma once

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace tallyvane::testing {

//! A TCP listener on 127.0.0.1 and a free port, for tests of code that
//! connects to a server that misbehaves: one that accepts every connection and
//! never answers (the connections stay open, silent, until the listener goes),
//! or one that closes every connection as soon as it is accepted.
class LoopbackTcpListener {
public:
    enum class Behaviour { Silent, CloseAtOnce };

    explicit LoopbackTcpListener(Behaviour behaviour);
    ~LoopbackTcpListener();
    LoopbackTcpListener(const LoopbackTcpListener&) = delete;
    LoopbackTcpListener& operator=(const LoopbackTcpListener&) = delete;

    std::uint16_t Port() const { return port_; }
    //! Connections accepted so far.
    int AcceptedCount() const { return accepted_.load(); }

    //! A port on 127.0.0.1 where nothing listens, so that a connection to it
    //! is refused (it was free a moment ago and is not listened on by this process).
    static std::uint16_t RefusingPort();

private:
    void Serve();

    Behaviour behaviour_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};  //!< a pipe that stops the serving thread
    std::uint16_t port_ = 0;
    std::atomic<int> accepted_{0};
    std::vector<int> held_;  //!< silent connections, closed with the listener
    std::thread thread_;
};

}  // namespace tallyvane::testing
