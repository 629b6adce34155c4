/*
 * Plays an SMTP server for tests on the loopback address, in the clear or under TLS, and keeps
 * what clients did. One thread accepts connections and holds one conversation at a time. Each
 * command is first recorded as an event and put to the script, and gets its normal handling only
 * when the script answers with the default. Events, logins and mails are shared with the test's
 * threads under one mutex. The waits for a client are cut into short ticks, so that the stop flag
 * set by the destructor is noticed soon.
 */
#include "testing/net/loopback_smtp_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <optional>
#include <stdexcept>

namespace tallyvane::testing {
namespace {

//! How long one wait for the client lasts before the server looks whether it should stop.
constexpr int kTickMs = 50;
//! A client silent this long has gone away.
constexpr int kIdleLimitMs = 30000;

// Lets commands and mechanism names match in whatever case the client writes them.
std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::string Base64Decode(const std::string& text) {
    static const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned value = 0;
    int bits = 0;
    for (const char c : text) {
        const auto at = kAlphabet.find(c);
        if (at == std::string::npos) continue;  // padding and blanks
        // Six bits enter per character and a byte leaves once eight are there. "TWFu": T is 19 and
        // W is 22, so value is 1238 with 12 bits, and 1238 >> 4 is 77, "M"; 4 bits wait for the
        // next character. Old high bits simply shift out of the unsigned value, and bits left at
        // the end are dropped.
        value = (value << 6) | static_cast<unsigned>(at);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((value >> bits) & 0xFF);
        }
    }
    return out;
}

//! The address between angle brackets of "FROM:<a@b> SIZE=1".
std::string AddressOf(const std::string& argument) {
    // In "FROM:<a@b> SIZE=1" the brackets are at 5 and 9, which gives the 3 characters from 6. The
    // empty sender "FROM:<>" gives an empty string, and an argument without both brackets comes
    // back whole.
    const auto open = argument.find('<');
    const auto close = argument.find('>', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || close == std::string::npos) return argument;
    return argument.substr(open + 1, close - open - 1);
}

}  // namespace

// Owns the TLS context, which stays null for a server that never offers TLS. As a member already
// built, it is also freed when the server's constructor throws.
struct LoopbackSmtpServer::Tls {
    SSL_CTX* context = nullptr;
    ~Tls() {
        if (context != nullptr) SSL_CTX_free(context);
    }
};

//! One client's connection, plain or encrypted.
struct LoopbackSmtpServer::Connection {
    // -1 once closed. Serve relies on this to tell a finished conversation from a silenced one.
    int fd = -1;
    // Null while the connection is plain; reads, writes and the offered extensions all depend on
    // it.
    SSL* ssl = nullptr;
    int number = 0;
    // Bytes received but not yet consumed; it can hold several lines when the client sends
    // commands in one go.
    std::string buffer;
    // The server's own flag, so the server must outlive the connection.
    const std::atomic<bool>* stopping = nullptr;

    ~Connection() { Close(); }

    // SSL_free does not close a descriptor given by SSL_set_fd, hence the separate close. Both
    // fields are reset, so the destructor may call this again after an explicit close.
    void Close() {
        if (ssl != nullptr) SSL_free(ssl);
        ssl = nullptr;
        if (fd >= 0) ::close(fd);
        fd = -1;
    }

    //! Waits for something to read; false when the server stops or the client stays silent too long.
    bool WaitReadable() {
        // Bytes already decrypted inside OpenSSL no longer show on the socket, so poll alone would
        // wait for data that is here.
        if (ssl != nullptr && SSL_pending(ssl) > 0) return true;
        // At 50 ms a tick, 30000 ms make 600 rounds, each starting with a look at the stop flag.
        for (int waited = 0; waited < kIdleLimitMs; waited += kTickMs) {
            if (stopping->load()) return false;
            pollfd ready{fd, POLLIN, 0};
            const int result = ::poll(&ready, 1, kTickMs);
            if (result > 0) return true;
            if (result < 0 && errno != EINTR) return false;
        }
        return false;
    }

    //! Reads some bytes into the buffer; false at the end of the connection.
    bool ReadMore() {
        if (!WaitReadable()) return false;
        char chunk[16384];
        if (ssl != nullptr) {
            const int count = SSL_read(ssl, chunk, sizeof chunk);
            if (count <= 0) {
                const int error = SSL_get_error(ssl, count);
                // True without new bytes: TLS needs more from the socket before it can give any,
                // so the caller's loop waits again.
                return error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE;
            }
            buffer.append(chunk, static_cast<std::size_t>(count));
            return true;
        }
        const ssize_t count = ::recv(fd, chunk, sizeof chunk, 0);
        if (count <= 0) return false;
        buffer.append(chunk, static_cast<std::size_t>(count));
        return true;
    }

    //! One line without its CR LF; none at the end of the connection.
    std::optional<std::string> ReadLine() {
        std::size_t end;
        while ((end = buffer.find("\r\n")) == std::string::npos) {
            if (!ReadMore()) return std::nullopt;
        }
        std::string line = buffer.substr(0, end);
        // Only the line and its CR LF go; a further command already received stays for the next
        // call.
        buffer.erase(0, end + 2);
        return line;
    }

    //! A message's data up to the line holding a single dot, dot-stuffing undone; none when the
    //! connection ends first.
    std::optional<std::string> ReadData() {
        std::string data;
        for (;;) {
            std::optional<std::string> line = ReadLine();
            if (!line) return std::nullopt;
            // Tested before the stuffing is undone, as a stuffed ".." also becomes "." and would
            // otherwise end the message early.
            if (*line == ".") return data;
            if (!line->empty() && line->front() == '.') line->erase(0, 1);
            data += *line + "\r\n";
        }
    }

    void Write(const std::string& text) {
        // Callers leave off the final CR LF; replies of several lines carry only the ones in
        // between.
        const std::string bytes = text + "\r\n";
        if (ssl != nullptr) {
            SSL_write(ssl, bytes.data(), static_cast<int>(bytes.size()));
            return;
        }
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t count = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (count <= 0) return;
            sent += static_cast<std::size_t>(count);
        }
    }

    //! The TLS handshake as the server; false when it fails.
    bool StartTls(SSL_CTX* context) {
        // Whatever was read in the clear must not be taken for commands sent under TLS.
        buffer.clear();
        ssl = SSL_new(context);
        SSL_set_fd(ssl, fd);
        // A handshake that needs more from the client is tried again after each tick. On failure
        // ssl stays set, and the callers free it through Close.
        for (int waited = 0; waited < kIdleLimitMs; waited += kTickMs) {
            const int result = SSL_accept(ssl);
            if (result == 1) return true;
            const int error = SSL_get_error(ssl, result);
            if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) return false;
            if (stopping->load()) return false;
            pollfd ready{fd, POLLIN, 0};
            ::poll(&ready, 1, kTickMs);
        }
        return false;
    }
};

LoopbackSmtpServer::LoopbackSmtpServer(LoopbackSmtpOptions options)
    : options_(std::move(options)), tls_(std::make_unique<Tls>()) {
    // Done before the socket is opened, so a certificate that fails to load leaves no descriptor
    // behind.
    if (options_.security != SmtpServerSecurity::PlainWithoutStartTls) {
        tls_->context = SSL_CTX_new(TLS_server_method());
        if (tls_->context == nullptr ||
            SSL_CTX_use_certificate_chain_file(tls_->context, options_.identity.certificate_pem.c_str()) != 1 ||
            SSL_CTX_use_PrivateKey_file(tls_->context, options_.identity.key_pem.c_str(), SSL_FILETYPE_PEM) != 1) {
            throw std::runtime_error("the loopback SMTP server cannot load its certificate");
        }
    }
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) throw std::runtime_error("socket() failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // The port in address is still 0, so the system picks a free one and getsockname tells which.
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        ::close(listener_);
        throw std::runtime_error("cannot listen on the loopback address");
    }
    port_ = ntohs(address.sin_port);
    // Comes last, because Serve uses the listener and the TLS context without further checks.
    thread_ = std::thread([this] { Serve(); });
}

LoopbackSmtpServer::~LoopbackSmtpServer() {
    // Serve and WaitReadable see the flag within about one tick, and Converse then closes its
    // connection. The join comes before held_ is cleared, as the serving thread fills that list
    // without a lock.
    stopping_ = true;
    thread_.join();
    held_.clear();
    ::close(listener_);
}

std::vector<ReceivedMail> LoopbackSmtpServer::Mails() const {
    // The returned copy is made while the lock is held, so the test can go through it while the
    // server carries on.
    const std::lock_guard lock(mutex_);
    return mails_;
}

std::vector<SmtpServerEvent> LoopbackSmtpServer::Events() const {
    const std::lock_guard lock(mutex_);
    return events_;
}

std::vector<std::pair<std::string, std::string>> LoopbackSmtpServer::Logins() const {
    const std::lock_guard lock(mutex_);
    return logins_;
}

// Joins the verbs of all connections in order, without arguments. One mail sent in the clear may
// read "EHLO MAIL RCPT DATA . QUIT", where the dot is the end of the message data.
std::string LoopbackSmtpServer::Dialogue() const {
    const std::lock_guard lock(mutex_);
    std::string text;
    for (const SmtpServerEvent& event : events_) {
        if (event.verb == "CONNECT") continue;
        if (!text.empty()) text += ' ';
        text += event.verb;
    }
    return text;
}

void LoopbackSmtpServer::Record(const SmtpServerEvent& event) {
    const std::lock_guard lock(mutex_);
    events_.push_back(event);
}

// The event is recorded first, so it is kept even when the script drops the connection. The lock
// is released before the script runs, so a script may itself call Events or Mails. It runs on the
// serving thread.
SmtpServerAction LoopbackSmtpServer::Ask(const SmtpServerEvent& event) {
    Record(event);
    return options_.script ? options_.script(event) : SmtpServerAction::Default();
}

void LoopbackSmtpServer::Serve() {
    // TLS writes to a client that has gone raise SIGPIPE; on this thread it stays blocked.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    while (!stopping_.load()) {
        pollfd ready{listener_, POLLIN, 0};
        if (::poll(&ready, 1, kTickMs) <= 0) continue;
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        auto connection = std::make_unique<Connection>();
        connection->fd = fd;
        connection->number = ++connections_;
        connection->stopping = &stopping_;
        // Returns when the client quits or goes, or when the script drops or silences it; until
        // then other clients wait in the listen queue.
        Converse(*connection);
        // A connection the script silenced stays open, unanswered, until the server goes.
        if (connection->fd >= 0) held_.push_back(std::move(connection));
    }
}

void LoopbackSmtpServer::Converse(Connection& connection) {
    // Leaves the connection open only when the script asked for silence.
    const auto answer = [&](const SmtpServerAction& action, const std::string& normal) -> bool {
        // The result says whether the conversation goes on. Silence returns false without closing,
        // which leaves fd set for Serve to keep.
        switch (action.kind) {
            case SmtpServerAction::Kind::Default: connection.Write(normal); return true;
            case SmtpServerAction::Kind::Reply: connection.Write(action.reply); return true;
            case SmtpServerAction::Kind::Drop: connection.Close(); return false;
            case SmtpServerAction::Kind::Silence: return false;
        }
        return false;
    };
    const auto event = [&](std::string verb, std::string argument) {
        return SmtpServerEvent{connection.number, std::move(verb), std::move(argument), messages_};
    };

    // Under implicit TLS the handshake comes before the greeting, so a client that fails it leaves
    // no CONNECT event.
    if (options_.security == SmtpServerSecurity::ImplicitTls && !connection.StartTls(tls_->context)) {
        connection.Close();
        return;
    }
    if (!answer(Ask(event("CONNECT", {})), "220 loopback.test ESMTP ready")) return;

    std::string from;
    std::vector<std::string> to;
    bool authenticated = false;
    for (;;) {
        const std::optional<std::string> line = connection.ReadLine();
        if (!line) {
            connection.Close();
            return;
        }
        const auto space = line->find(' ');
        const std::string verb = Upper(line->substr(0, space));
        const std::string argument = space == std::string::npos ? std::string() : line->substr(space + 1);
        // Counted before the event is made, so the event of MAIL already carries its own message's
        // number. A MAIL that the script refuses counts too.
        if (verb == "MAIL") ++messages_;
        const SmtpServerAction action = Ask(event(verb, argument));
        // A scripted reply replaces the normal handling altogether: a RCPT answered by the script
        // adds no recipient, and a DATA answered by it reads no message data.
        if (action.kind != SmtpServerAction::Kind::Default) {
            if (!answer(action, {})) return;
            continue;
        }
        const bool encrypted = connection.ssl != nullptr;
        if (verb == "EHLO" || verb == "HELO") {
            // "250-" marks a line with more to follow and "250 " the last one, so the optional
            // extensions have to stand between the two. STARTTLS is offered only before encryption
            // and AUTH only after it.
            std::string reply = "250-loopback.test\r\n250-8BITMIME\r\n";
            if (options_.security == SmtpServerSecurity::StartTls && !encrypted) reply += "250-STARTTLS\r\n";
            if (!options_.user_name.empty() && encrypted) reply += "250-AUTH PLAIN LOGIN\r\n";
            if (options_.smtputf8) reply += "250-SMTPUTF8\r\n";
            connection.Write(reply + "250 HELP");
        } else if (verb == "STARTTLS" && options_.security == SmtpServerSecurity::StartTls && !encrypted) {
            // Must go out before StartTls sets ssl, since Write would encrypt it from then on.
            connection.Write("220 2.0.0 Ready to start TLS");
            if (!connection.StartTls(tls_->context)) {
                connection.Close();
                return;
            }
        } else if (verb == "AUTH" && !options_.user_name.empty() && encrypted && !authenticated) {
            const auto blank = argument.find(' ');
            const std::string mechanism = Upper(argument.substr(0, blank));
            std::string user;
            std::string password;
            if (mechanism == "PLAIN") {
                // The client may send its response along with the command; if not, an empty
                // challenge asks for it on the next line.
                std::string response = blank == std::string::npos ? std::string() : argument.substr(blank + 1);
                if (response.empty()) {
                    connection.Write("334 ");
                    const auto next = connection.ReadLine();
                    if (!next) return connection.Close();
                    response = *next;
                }
                const std::string decoded = Base64Decode(response);
                // The response holds an identity, the user and the password, parted by zero bytes.
                // For "\0ann\0pw" the zeros are at 0 and 4, so the user is the 3 characters from 1
                // and the password starts at 5. With fewer than two zeros both stay empty, and the
                // login fails because user_name is not empty here.
                const auto first = decoded.find('\0');
                const auto second = decoded.find('\0', first + 1);
                if (first != std::string::npos && second != std::string::npos) {
                    user = decoded.substr(first + 1, second - first - 1);
                    password = decoded.substr(second + 1);
                }
            } else if (mechanism == "LOGIN") {
                // The user name may come with the command, and then only the password is asked
                // for.
                if (blank != std::string::npos) {
                    user = Base64Decode(argument.substr(blank + 1));
                } else {
                    connection.Write("334 VXNlcm5hbWU6");
                    const auto name = connection.ReadLine();
                    if (!name) return connection.Close();
                    user = Base64Decode(*name);
                }
                connection.Write("334 UGFzc3dvcmQ6");
                const auto secret = connection.ReadLine();
                if (!secret) return connection.Close();
                password = Base64Decode(*secret);
            } else {
                connection.Write("504 5.5.4 Unrecognized authentication type");
                continue;
            }
            {
                // Recorded before the check, so refused logins show up in Logins as well. The
                // block ends the lock before the reply is written.
                const std::lock_guard lock(mutex_);
                logins_.emplace_back(user, password);
            }
            // After a failure the client may try again on the same connection; after a success a
            // further AUTH falls through to the 502 reply.
            authenticated = user == options_.user_name && password == options_.password;
            connection.Write(authenticated ? "235 2.7.0 Authentication successful"
                                           : "535 5.7.8 Authentication credentials invalid");
        } else if (verb == "MAIL") {
            from = AddressOf(argument);
            // Recipients belong to one message, so a new MAIL starts with none.
            to.clear();
            connection.Write("250 2.1.0 Ok");
        } else if (verb == "RCPT") {
            to.push_back(AddressOf(argument));
            connection.Write("250 2.1.5 Ok");
        } else if (verb == "DATA") {
            connection.Write("354 End data with <CR><LF>.<CR><LF>");
            std::optional<std::string> data = connection.ReadData();
            if (!data) return connection.Close();
            // The end of the data is an event of its own, so a script can let DATA pass and still
            // refuse the message once it has been sent.
            const SmtpServerAction after = Ask(event(".", {}));
            // Only a message the script leaves to the server is kept; a scripted reply, even one
            // that accepts, stores nothing. It is stored before the reply goes out, so a client
            // that has seen the 250 finds it in Mails.
            if (after.kind == SmtpServerAction::Kind::Default) {
                const std::lock_guard lock(mutex_);
                mails_.push_back(ReceivedMail{connection.number, from, to, std::move(*data)});
            }
            if (!answer(after, "250 2.0.0 Ok: queued as " + std::to_string(messages_))) return;
            to.clear();
        } else if (verb == "RSET" || verb == "NOOP") {
            connection.Write("250 2.0.0 Ok");
        } else if (verb == "QUIT") {
            connection.Write("221 2.0.0 Bye");
            // Closing here leaves fd at -1, so Serve lets the connection go instead of keeping it.
            connection.Close();
            return;
        } else {
            // Also reached by known commands that do not apply now, such as STARTTLS when already
            // encrypted or AUTH in the clear.
            connection.Write("502 5.5.2 Error: command not recognized");
        }
    }
}

}  // namespace tallyvane::testing
