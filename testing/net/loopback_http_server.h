#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tallyvane::testing {

//! One HTTP request as the loopback server received it.
struct HttpExchange {
    std::string method;
    std::string target;
    std::map<std::string, std::string> headers;  //!< names in lower case
    std::string body;
};

//! The answer the test gives to one request.
struct HttpReply {
    int status = 200;
    std::string content_type = "application/octet-stream";
    std::string body;
    //! More header lines, each name with its value, sent as given.
    std::vector<std::pair<std::string, std::string>> headers;
};

//! A tiny HTTP/1.1 server on 127.0.0.1 and a free port, for tests of code that talks HTTP. Each
//! request is answered by the test's handler; a handler that returns none leaves the client waiting
//! (the connection stays open, unanswered, until the server is destroyed), which is how a test
//! plays a server that never answers. One connection is served at a time, one request per
//! connection.
class LoopbackHttpServer {
public:
    using Handler = std::function<std::optional<HttpReply>(const HttpExchange&)>;

    explicit LoopbackHttpServer(Handler handler);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    std::uint16_t Port() const { return port_; }
    //! "http://127.0.0.1:<port>" followed by `path`.
    std::string Url(const std::string& path = "/") const;
    //! How many requests arrived so far.
    int RequestCount() const { return requests_.load(); }

private:
    void Serve();
    void Answer(int connection);

    Handler handler_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};  //!< a pipe that stops the serving thread
    std::uint16_t port_ = 0;
    std::atomic<int> requests_{0};
    std::vector<int> held_;  //!< connections deliberately left unanswered
    std::thread thread_;
};

}  // namespace tallyvane::testing
