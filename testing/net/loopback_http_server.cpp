/*
 * Plays an HTTP server for tests on the loopback address, with real sockets and a thread of its
 * own. The constructor binds a port and starts the thread; Serve accepts a connection, and Answer
 * reads one request, hands it to the handler, then writes the reply or keeps the connection open.
 * Connections are taken one after another, so a slow client or handler delays the next. The
 * handler runs on the serving thread, so state it shares with the test needs its own
 * synchronization.
 */
#include "testing/net/loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <stdexcept>

namespace tallyvane::testing {
namespace {

// The limit holds for one wait, not for a whole request: each chunk that arrives starts a new five
// seconds.
constexpr int kReadTimeoutMs = 5000;

//! Reads until `done` is satisfied, the peer closes, or nothing arrives for a while.
bool ReadMore(int connection, std::string& buffer) {
    pollfd ready{connection, POLLIN, 0};
    if (poll(&ready, 1, kReadTimeoutMs) <= 0) return false;
    char chunk[4096];
    const ssize_t count = recv(connection, chunk, sizeof chunk, 0);
    if (count <= 0) return false;
    buffer.append(chunk, static_cast<std::size_t>(count));
    return true;
}

std::string Lower(std::string text) {
    // The unsigned char parameter keeps std::tolower defined for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

std::optional<HttpExchange> ReadRequest(int connection) {
    std::string buffer;
    std::size_t header_end;
    // The head may come in pieces, so the search is repeated after each read. Bytes past the blank
    // line stay in the buffer as the start of the body.
    while ((header_end = buffer.find("\r\n\r\n")) == std::string::npos) {
        if (!ReadMore(connection, buffer)) return std::nullopt;
    }
    HttpExchange exchange;
    std::size_t line_start = 0;
    std::size_t line_end = buffer.find("\r\n");
    const std::string request_line = buffer.substr(0, line_end);
    const auto space1 = request_line.find(' ');
    const auto space2 = request_line.find(' ', space1 + 1);
    exchange.method = request_line.substr(0, space1);
    // In "GET /a HTTP/1.1" the spaces are at 3 and 6, so the target is the 2 characters from 4:
    // "/a".
    exchange.target = request_line.substr(space1 + 1, space2 - space1 - 1);
    line_start = line_end + 2;
    // The last header line ends at header_end itself. With no headers, line_start is already
    // header_end + 2 and the loop is skipped.
    while (line_start < header_end) {
        line_end = buffer.find("\r\n", line_start);
        const std::string line = buffer.substr(line_start, line_end - line_start);
        if (const auto colon = line.find(':'); colon != std::string::npos) {
            exchange.headers[Lower(line.substr(0, colon))] = Trim(line.substr(colon + 1));
        }
        line_start = line_end + 2;
    }
    std::size_t length = 0;
    if (auto found = exchange.headers.find("content-length"); found != exchange.headers.end()) {
        length = std::stoul(found->second);
    }
    const std::size_t body_start = header_end + 4;
    // Without a Content-Length the length is 0 and the body is empty; nothing more is read.
    while (buffer.size() < body_start + length) {
        if (!ReadMore(connection, buffer)) return std::nullopt;
    }
    exchange.body = buffer.substr(body_start, length);
    return exchange;
}

std::string ReasonPhrase(int status) {
    switch (status) {
        case 200: return "OK";
        case 400: return "Bad Request";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 429: return "Too Many Requests";
        case 500: return "Internal Server Error";
        case 503: return "Service Unavailable";
        default: return "Status";
    }
}

void SendAll(int connection, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a client that has gone into an error return instead of a
        // SIGPIPE that would end the test program.
        const ssize_t count = send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count <= 0) return;
        sent += static_cast<std::size_t>(count);
    }
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(Handler handler) : handler_(std::move(handler)) {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) throw std::runtime_error("socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname below reads back which one it was.
    address.sin_port = 0;
    socklen_t size = sizeof address;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener_, 16) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0 || pipe(wake_) != 0) {
        close(listener_);
        throw std::runtime_error("cannot listen on the loopback address");
    }
    port_ = ntohs(address.sin_port);
    // Started last, since Serve uses the listener and the pipe at once.
    thread_ = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // Serve looks at the pipe only between connections, so a request in progress is finished
    // first.
    const char stop = 1;
    (void)!write(wake_[1], &stop, 1);
    thread_.join();
    // Only after the join: the serving thread adds to held_ without a lock.
    for (int connection : held_) close(connection);
    close(listener_);
    close(wake_[0]);
    close(wake_[1]);
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackHttpServer::Serve() {
    while (true) {
        pollfd ready[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (poll(ready, 2, -1) < 0) continue;
        if (ready[1].revents != 0) return;
        if ((ready[0].revents & POLLIN) == 0) continue;
        const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0) Answer(connection);
    }
}

void LoopbackHttpServer::Answer(int connection) {
    std::optional<HttpExchange> exchange = ReadRequest(connection);
    if (!exchange) {
        close(connection);
        return;
    }
    // Counted before the handler runs, so a handler that reads the count finds its own request
    // included.
    ++requests_;
    std::optional<HttpReply> reply = handler_(*exchange);
    if (!reply) {
        held_.push_back(connection);
        return;
    }
    std::string response = "HTTP/1.1 " + std::to_string(reply->status) + " " + ReasonPhrase(reply->status) + "\r\n";
    response += "Content-Type: " + reply->content_type + "\r\n";
    response += "Content-Length: " + std::to_string(reply->body.size()) + "\r\n";
    for (const auto& [name, value] : reply->headers) response += name + ": " + value + "\r\n";
    response += "Connection: close\r\n\r\n";
    response += reply->body;
    SendAll(connection, response);
    shutdown(connection, SHUT_WR);
    close(connection);
}

}  // namespace tallyvane::testing
